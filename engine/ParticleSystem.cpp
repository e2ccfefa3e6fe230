/*
 * Simulates bursts of pieces around the centre of the object's rectangle. Play appends launched
 * pieces, Update ages and moves them and drops the expired, and Draw adds each offset to the
 * current centre, so live pieces follow the object.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace brisk::engine {

float ParticleSystem::Random(float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random_);
}

ParticleSystem::Particle ParticleSystem::Launch() {
  Particle piece;
  // Degrees, with y growing downward: 0 points right, 90 down, -90 up.
  const float angle = (direction + Random(-spread, spread)) * std::numbers::pi_v<float> / 180.0f;
  const float speed = Random(speedMin, speedMax);
  piece.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  piece.size = {Random(sizeMin.x, sizeMax.x), Random(sizeMin.y, sizeMax.y)};
  piece.rotation = Random(0.0f, 360.0f);
  piece.spin = Random(-spinMax, spinMax);
  // The floor keeps life above zero, which Draw divides by.
  piece.life = std::max(0.05f, lifetime - Random(0.0f, lifetimeJitter));
  const auto tint = static_cast<std::size_t>(Random(0.0f, static_cast<float>(tints.size())));
  // The index is clamped because rounding in the random draw could yield the upper bound itself.
  piece.tint = tints.empty() ? colours::kWhite : tints[std::min(tint, tints.size() - 1)];
  return piece;
}

void ParticleSystem::Play() {
  particles_.reserve(particles_.size() + static_cast<std::size_t>(std::max(0, burstCount)));
  for (int i = 0; i < burstCount; ++i) particles_.push_back(Launch());
}

void ParticleSystem::Clear() { std::vector<Particle>().swap(particles_); }

void ParticleSystem::Update() {
  // A system that has not played stops here, so destroyWhenDone does not remove it before its
  // first burst.
  if (particles_.empty()) return;
  const float dt = App().GetTime().DeltaTime();
  // The share of speed kept this frame: drag 2 and dt 0.1 keep 0.8. The clamp stops a long frame
  // from reversing the motion.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& piece : particles_) {
    piece.age += dt;
    piece.velocity = (piece.velocity + gravity * dt) * keep;
    piece.offset = piece.offset + piece.velocity * dt;
    piece.rotation += piece.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& piece) { return piece.age >= piece.life; });
  if (!particles_.empty()) return;
  Clear();
  if (destroyWhenDone) App().Destroy(Object());
}

void ParticleSystem::Draw(const DrawContext& context) {
  const Vec2 centre = context.rect.Centre();
  const Vec2 scale = context.transform.scale;
  for (const Particle& piece : particles_) {
    const float lived = piece.age / piece.life;
    // With fadeFrom 0.6, a piece at 0.8 of its life gets 1 - 0.2 / 0.4 = 0.5.
    const float fade = lived <= fadeFrom ? 1.0f : 1.0f - (lived - fadeFrom) / std::max(0.001f, 1.0f - fadeFrom);
    const Colour tint = piece.tint.Faded(fade * context.alpha);
    const Vec2 size = piece.size * scale;
    const Vec2 at = centre + piece.offset * scale;
    const RectF rect{at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
    if (texture_) {
      context.renderer.DrawImage(texture_, rect, tint, piece.rotation);
    } else {
      context.renderer.FillRect(rect, tint, 0.0f, piece.rotation);
    }
  }
}

}  // namespace brisk::engine
