#pragma once
// A burst of particles (confetti): Play() throws `burstCount` pieces out from the centre of the
// object's rectangle; each flies, falls under `gravity`, spins, and fades out over the last part of
// its life. The pieces are drawn with the texture set at run time (SetTexture), tinted by one of
// `tints`, or as plain tinted squares without one; a headless run simulates them and draws nothing.
// When the last piece has died the burst has ended: its storage is released, and with
// `destroyWhenDone` the object destroys itself. Times are scaled seconds (frozen at time scale 0);
// lengths are canvas units. The effect takes no pointer input.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Graphic.h"
#include "platform/Image.h"

namespace brisk::engine {

class ParticleSystem : public Graphic {
 public:
  ParticleSystem() { raycastTarget = false; }

  int burstCount = 120;
  float lifetime = 1.8f;          // seconds each piece lives, before `lifetimeJitter`
  float lifetimeJitter = 0.4f;    // up to this many seconds shorter
  float speedMin = 700.0f;        // launch speed, canvas units per second
  float speedMax = 1700.0f;
  float direction = -90.0f;       // launch direction, degrees clockwise from the +x axis (-90 = up)
  float spread = 80.0f;           // pieces leave within this many degrees either side of `direction`
  Vec2 gravity{0.0f, 2400.0f};    // canvas units per second squared
  float drag = 1.2f;              // share of the velocity lost per second (air resistance)
  float spinMax = 720.0f;         // degrees per second, either way
  Vec2 sizeMin{28.0f, 18.0f};     // canvas units
  Vec2 sizeMax{46.0f, 30.0f};
  float fadeFrom = 0.6f;          // share of its life after which a piece fades to clear
  std::vector<Colour> tints{colours::kWhite};
  bool destroyWhenDone = false;

  // The picture every piece is drawn with; null draws tinted squares.
  void SetTexture(platform::ImagePtr texture) { texture_ = std::move(texture); }
  const platform::ImagePtr& Texture() const { return texture_; }
  // Seeds the random spread, for repeatable bursts.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  // Adds a burst of `burstCount` pieces (a burst still running goes on alongside).
  void Play();
  // Removes every piece at once.
  void Clear();
  bool IsPlaying() const { return !particles_.empty(); }
  std::size_t AliveCount() const { return particles_.size(); }
  // Room held for pieces; 0 once a burst has ended.
  std::size_t Capacity() const { return particles_.capacity(); }

  void Draw(const DrawContext& context) override;

 protected:
  void Update() override;

 private:
  struct Particle {
    Vec2 offset;    // from the object's centre
    Vec2 velocity;
    Vec2 size;
    float rotation = 0.0f;
    float spin = 0.0f;
    float age = 0.0f;
    float life = 1.0f;
    Colour tint;
  };

  float Random(float low, float high);
  Particle Launch();

  std::vector<Particle> particles_;
  platform::ImagePtr texture_;
  std::minstd_rand random_{20241224u};
};

}  // namespace brisk::engine
