#pragma once
// The board of the coin-drop game: the frame, the pegs the coin bounces off, and the row of five
// slots at the bottom, each a bin with a tagged trigger area ("Slot01" to "Slot05", left to
// right) and an anchor for the slot's visual. Laid out so that a coin dropped anywhere on its
// slide comes to rest in exactly one bin (the tests drop one from every reachable position).
//
// Positions are canvas units: x from the canvas's centre line, y from its top.

#include <array>

#include "engine/GameObject.h"

namespace brisk::app::wallet {

namespace board {
inline constexpr float kTop = 650.0f;             // the frame's top edge
inline constexpr float kSlideY = 780.0f;          // the sliding coin's centre line
inline constexpr float kCoinDiameter = 100.0f;
inline constexpr float kInnerHalfWidth = 500.0f;  // walls' inner faces at -500 and +500
inline constexpr float kBinTop = 1690.0f;         // the dividers' tops
inline constexpr float kFloorY = 1900.0f;         // the bins' floor
inline constexpr float kSlotWidth = 200.0f;
inline constexpr int kSlotCount = 5;
}  // namespace board

struct BoardParts {
  std::array<engine::GameObject*, board::kSlotCount> slotAnchors{};  // the slots' visuals go here
};

// Builds the board as children of `parent` (which fills the canvas). The parts stay owned by the tree.
BoardParts AddCoinDropBoard(engine::GameObject& parent);

}  // namespace brisk::app::wallet
