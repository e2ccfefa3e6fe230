#pragma once
// The board of the coin-drop game as the player sees it, drawn from the board's rules
// (rules/CoinDropBoard.h): the frame, the pegs the coin bounces off, and the row of five bins at
// the bottom ("Slot01Bin" to "Slot05Bin", left to right), each with an anchor for the slot's
// visual. The coin's fall is the rules' simulation; nothing here takes part in it.
//
// Positions are canvas units: x from the canvas's centre line, y from its top, as board units are.

#include <array>

#include "engine/GameObject.h"
#include "rules/CoinDropBoard.h"

namespace brisk::app::wallet {

struct BoardParts {
  std::array<engine::GameObject*, rules::kCoinDropSlotCount> slotAnchors{};  // the slots' visuals go here
};

// Draws `board` as children of `parent` (which fills the canvas). The parts stay owned by the tree.
BoardParts AddCoinDropBoard(engine::GameObject& parent, const rules::CoinDropBoard& board);

}  // namespace brisk::app::wallet
