#pragma once
// The coin-drop board as data, one layout per version: what a drop costs, what each of the five
// slots pays, where the coin slides, and the shapes the falling coin meets. The app draws its
// board from this and drops its coin through it (CoinDropSimulation.h); the server charges, checks
// and pays by the same numbers. A board that changes gets a new version, so a drop started on one
// board is always replayed on it.
//
// Board units are the app's canvas units: x from the board's centre line (right is positive), y
// from the top of the canvas (down is positive). Each board says how many of its units make the
// simulation's metre, and its gravity in metres: together they set how fast the coin falls.

#include <array>
#include <cstdint>
#include <vector>

namespace brisk::rules {

// The version of the board the app plays and the server starts new drops on.
inline constexpr int kCoinDropBoardVersion = 2;
inline constexpr int kCoinDropSlotCount = 5;

// What a slot pays: nothing, coins or tickets.
enum class RewardKind { None = 0, Gold = 1, Money = 2 };

struct SlotReward {
  RewardKind kind = RewardKind::None;
  std::int32_t amount = 0;
};

// How a shape meets the coin.
struct Material {
  float friction = 0.2f;
  float restitution = 0.0f;  // bounciness, 0..1
};

// A round shape (a peg, a divider's cap) by its centre and radius, in board units.
struct Circle {
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
};

// An upright rectangle (a wall, a divider, the floor) by its centre and half sizes, in board units.
struct Rectangle {
  float x = 0.0f;
  float y = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
};

struct CoinDropBoard {
  int version = 0;
  std::int32_t dropCost = 0;  // coins one drop costs
  std::array<SlotReward, kCoinDropSlotCount> slots{};  // left to right

  // The slide: the coin starts at x 0 and moves slideStep units at a time between the limits, so
  // it stands only at multiples of slideStep from slideMin to slideMax.
  std::int32_t slideMin = 0;
  std::int32_t slideMax = 0;
  std::int32_t slideStep = 0;
  float slideY = 0.0f;  // the sliding coin's centre line

  float coinRadius = 0.0f;
  float top = 0.0f;             // the frame's top edge
  float innerHalfWidth = 0.0f;  // the walls' inner faces at -innerHalfWidth and +innerHalfWidth
  float binTop = 0.0f;          // the dividers' tops
  float floorY = 0.0f;          // the bins' floor
  float slotWidth = 0.0f;       // each bin's width, divider centre to divider centre
  // A coin whose centre is this far down is inside a bin for good: its top is below the dividers.
  float landedY = 0.0f;
  float unitsPerMetre = 0.0f;  // board units in one metre of the simulation
  float gravity = 0.0f;        // metres per second squared, downward

  Material coinMaterial;
  Material pegMaterial;
  Material solidMaterial;
  std::vector<Circle> pegs;        // the peg field, then the dividers' round caps
  std::vector<Rectangle> solids;   // the walls, the floor and the dividers
};

// The board of `version`, or null for a version this build does not know. Lives for the program.
const CoinDropBoard* FindCoinDropBoard(int version);
// The board of kCoinDropBoardVersion.
const CoinDropBoard& CurrentCoinDropBoard();

// True when the sliding coin can stand at `releaseX` (whole board units from the centre line) on
// the board of `boardVersion`; false for an unknown version.
bool IsOnSlide(int boardVersion, std::int32_t releaseX);

// The slot (0 to 4, left to right) whose bin spans `x` on `board`; the outer bins take what lies
// beyond the walls.
int SlotAt(const CoinDropBoard& board, float x);

}  // namespace brisk::rules
