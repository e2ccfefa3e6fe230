#include "rules/CoinDropBoard.h"

#include <algorithm>
#include <cmath>

namespace brisk::rules {
namespace {

// Six rows of pegs over five bins, paying 2, 5, 10 and 3 coins and 1 ticket: the layout of every
// version so far, which differ in how fast the coin falls through it.
CoinDropBoard MakeSixRowBoard(int version, float unitsPerMetre, float gravity) {
  CoinDropBoard board;
  board.version = version;
  board.unitsPerMetre = unitsPerMetre;
  board.gravity = gravity;
  board.dropCost = 5;
  board.slots = {{{RewardKind::Gold, 2},
                  {RewardKind::Gold, 5},
                  {RewardKind::Gold, 10},
                  {RewardKind::Gold, 3},
                  {RewardKind::Money, 1}}};
  board.slideMin = -400;
  board.slideMax = 400;
  board.slideStep = 10;
  board.slideY = 780.0f;
  board.coinRadius = 50.0f;
  board.top = 650.0f;
  board.innerHalfWidth = 500.0f;
  board.binTop = 1690.0f;
  board.floorY = 1900.0f;
  board.slotWidth = 200.0f;
  board.landedY = board.binTop + 60.0f;
  board.coinMaterial = {.friction = 0.1f, .restitution = 0.3f};
  // Without friction a coin landing almost on top of a peg slides off instead of resting there.
  board.pegMaterial = {.friction = 0.0f, .restitution = 0.35f};
  board.solidMaterial = {.friction = 0.1f, .restitution = 0.0f};

  constexpr float kPegRadius = 20.0f;
  constexpr float kFirstPegRow = 930.0f;
  constexpr float kPegRowGap = 120.0f;
  constexpr int kPegRows = 6;
  constexpr float kPegSpacing = 180.0f;
  // Pegs sit a little off the 10-unit grid the coin slides on, so no coin falls dead centre on one.
  constexpr float kPegSkew = 4.0f;
  for (int row = 0; row < kPegRows; ++row) {
    const bool even = row % 2 == 0;
    const int count = even ? 4 : 5;
    const float first = even ? -1.5f * kPegSpacing : -2.0f * kPegSpacing;
    for (int i = 0; i < count; ++i) {
      board.pegs.push_back({first + kPegSpacing * static_cast<float>(i) + kPegSkew,
                            kFirstPegRow + kPegRowGap * static_cast<float>(row), kPegRadius});
    }
  }

  constexpr float kWallThickness = 24.0f;
  constexpr float kDividerThickness = 14.0f;
  constexpr float kFloorThickness = 30.0f;
  const float frameHeight = board.floorY + kFloorThickness - board.top;
  const float wallX = board.innerHalfWidth + kWallThickness * 0.5f;
  const float frameCentreY = board.top + frameHeight * 0.5f;
  board.solids.push_back({-wallX, frameCentreY, kWallThickness * 0.5f, frameHeight * 0.5f});
  board.solids.push_back({wallX, frameCentreY, kWallThickness * 0.5f, frameHeight * 0.5f});
  board.solids.push_back({0.0f, board.floorY + kFloorThickness * 0.5f, board.innerHalfWidth + kWallThickness,
                          kFloorThickness * 0.5f});
  // The dividers, capped with a round top so that no coin rests on one.
  const float binHeight = board.floorY - board.binTop;
  for (int divider = 1; divider < kCoinDropSlotCount; ++divider) {
    const float x = -board.innerHalfWidth + board.slotWidth * static_cast<float>(divider);
    board.solids.push_back({x, board.binTop + binHeight * 0.5f, kDividerThickness * 0.5f, binHeight * 0.5f});
    board.pegs.push_back({x, board.binTop, kDividerThickness * 0.5f + 4.0f});
  }
  return board;
}

}  // namespace

const CoinDropBoard* FindCoinDropBoard(int version) {
  // On version 1 a coin took two and a half seconds from the slide to the bins, which read as slow
  // motion. Version 2 makes the coin 20 cm across and pulls it down harder, so that it gets there
  // in about 1.2 s; smaller than that, Box2D's contact slop lets a coin balance on a peg for good.
  static const CoinDropBoard kBoardOne = MakeSixRowBoard(1, 100.0f, 20.0f);
  static const CoinDropBoard kBoardTwo = MakeSixRowBoard(2, 500.0f, 17.0f);
  switch (version) {
    case 1:
      return &kBoardOne;
    case 2:
      return &kBoardTwo;
    default:
      return nullptr;
  }
}

const CoinDropBoard& CurrentCoinDropBoard() { return *FindCoinDropBoard(kCoinDropBoardVersion); }

bool IsOnSlide(int boardVersion, std::int32_t releaseX) {
  const CoinDropBoard* board = FindCoinDropBoard(boardVersion);
  if (board == nullptr) return false;
  return releaseX >= board->slideMin && releaseX <= board->slideMax && releaseX % board->slideStep == 0;
}

int SlotAt(const CoinDropBoard& board, float x) {
  const float fromLeft = (x + board.innerHalfWidth) / board.slotWidth;
  if (!std::isfinite(fromLeft)) return 0;
  const float clamped = std::clamp(fromLeft, 0.0f, static_cast<float>(kCoinDropSlotCount));
  const int slot = static_cast<int>(std::floor(clamped));
  return std::clamp(slot, 0, kCoinDropSlotCount - 1);
}

}  // namespace brisk::rules
