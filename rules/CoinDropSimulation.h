#pragma once
// One coin drop on the board, simulated the same way wherever it runs: a fresh Box2D world built in
// a fixed order for every drop, stepped at a fixed step with fixed iterations, from the board's
// version, the drop's seed and the point on the slide where the coin was let go. The seed moves the
// release a little (between 0.5 and 2.5 board units, either way), so the slot a drop reaches is not
// a function of the release point alone. The app steps one simulation per drop as its frames go
// by; the server replays the whole drop at once (ReplayCoinDrop) and pays the slot it reaches.

#include <cstdint>
#include <memory>
#include <optional>

#include "rules/CoinDropBoard.h"

namespace brisk::rules {

// A point in board units.
struct BoardPoint {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const BoardPoint&) const = default;
};

class CoinDropSimulation {
 public:
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // A coin that has not reached a bin after this many steps (20 s) never lands.
  static constexpr int kMaxSteps = 1200;

  // A drop from `releaseX` on the board of `boardVersion` with `seed`'s small perturbation, the
  // coin at rest on the slide; nullopt for an unknown version or a release off the slide.
  static std::optional<CoinDropSimulation> Start(int boardVersion, std::uint32_t seed, std::int32_t releaseX);

  CoinDropSimulation(CoinDropSimulation&&) noexcept;
  CoinDropSimulation& operator=(CoinDropSimulation&&) noexcept;
  ~CoinDropSimulation();

  // Advances the drop by one fixed step; the coin goes on falling and rolling after it landed
  // (the slot stays the one it landed in) until it rests. Does nothing once the coin rests or
  // kMaxSteps went by.
  void Step();
  // Steps until the drop is over; the slot it landed in, or nullopt.
  std::optional<int> RunToEnd();

  // The coin's centre now, in board units.
  BoardPoint CoinCentre() const;
  // The slot (0 to 4) the coin fell into for good, once it has.
  std::optional<int> LandedSlot() const { return landedSlot_; }
  // True once the coin landed or kMaxSteps went by without it landing.
  bool Over() const { return landedSlot_.has_value() || steps_ >= kMaxSteps; }
  // True once the landed coin has come to rest in its bin.
  bool Resting() const;
  int StepsTaken() const { return steps_; }
  // How many times the coin has struck the board (a peg, a wall, a divider, the floor) so far.
  int Hits() const;

 private:
  struct World;
  CoinDropSimulation(const CoinDropBoard& board, float releaseX);

  const CoinDropBoard* board_;
  std::unique_ptr<World> world_;
  int steps_ = 0;
  std::optional<int> landedSlot_;
};

// The whole drop at once: the slot (0 to 4) that a coin released at `releaseX` with `seed` reaches
// on the board of `boardVersion`; nullopt for an unknown version, a release off the slide, or a
// coin that never lands within CoinDropSimulation::kMaxSteps.
std::optional<int> ReplayCoinDrop(int boardVersion, std::uint32_t seed, std::int32_t releaseX);

// The seed's horizontal shift of the release, in board units: 0.5 to 2.5 either way, so the coin
// never falls dead centre on a peg or a divider's cap that sits on the slide's grid.
float ReleasePerturbation(std::uint32_t seed);

}  // namespace brisk::rules
