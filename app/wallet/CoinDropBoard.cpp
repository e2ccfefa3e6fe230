/*
 * Turns the rules' board geometry into plain shapes under one parent: frame and slide rail first,
 * then bins, pegs and solids, so that later parts lie over earlier ones. Board coordinates are
 * used unscaled, because PlaceAt measures from the parent's top centre just as the rules do. The
 * only result handed back is the list of slot anchors, which the screen fills with reward visuals.
 */
#include "app/wallet/CoinDropBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr engine::Colour kFrame{30, 48, 90, 255};
constexpr engine::Colour kPeg{120, 214, 222, 255};
constexpr engine::Colour kPegGlow{63, 193, 201, 60};
constexpr engine::Colour kSolid{72, 96, 150, 255};
constexpr float kFrameMargin = 8.0f;

// Places a rectangle by its centre, so the rules' centre points and doubled half sizes can be
// passed without any shift.
void PlaceAt(engine::RectTransform& rect, Vec2 centre, Vec2 size) {
  rect.Place(anchors::kTop, anchors::kCentre, centre, size);
}

void AddPeg(GameObject& parent, std::size_t index, const rules::Circle& peg) {
  const Vec2 centre{peg.x, peg.y};
  // The glow is added before its peg so that it lies behind it. A peg of radius 10 is 20 units
  // across and its glow 36.
  engine::Panel& glow = widgets::AddShape(parent, "PegGlow" + std::to_string(index), kPegGlow, peg.radius * 1.8f);
  PlaceAt(glow.Rect(), centre, {peg.radius * 3.6f, peg.radius * 3.6f});
  engine::Panel& shape = widgets::AddShape(parent, "Peg" + std::to_string(index), kPeg, peg.radius);
  PlaceAt(shape.Rect(), centre, {peg.radius * 2.0f, peg.radius * 2.0f});
}

// A wall, a divider or the floor, its corners rounded by up to half its thickness.
void AddSolid(GameObject& parent, std::size_t index, const rules::Rectangle& solid) {
  // A solid with half sizes 8 and 200 gets radius 8; one with 20 and 200 is capped at 12.
  const float radius = std::min({solid.halfWidth, solid.halfHeight, 12.0f});
  engine::Panel& shape = widgets::AddShape(parent, "Solid" + std::to_string(index), kSolid, radius);
  PlaceAt(shape.Rect(), {solid.x, solid.y}, {solid.halfWidth * 2.0f, solid.halfHeight * 2.0f});
}

// The five bins: a glow on each bin's floor, and the anchor for the slot's visual below it.
BoardParts AddBins(GameObject& parent, const rules::CoinDropBoard& board) {
  BoardParts parts;
  const float binHeight = board.floorY - board.binTop;
  for (int slot = 0; slot < rules::kCoinDropSlotCount; ++slot) {
    // Centre of the slot, counted from the left inner wall. With an inner half width of 500 and
    // slots 200 wide, the centres run from -400 to 400.
    const float x = -board.innerHalfWidth + board.slotWidth * (static_cast<float>(slot) + 0.5f);
    const std::string name = "Slot0" + std::to_string(slot + 1);
    engine::Panel& bin = widgets::AddShape(parent, name + "Bin", theme::kBackgroundGlow.Faded(0.55f), 26.0f);
    // The 20-unit shift and the 40 units off the height cancel at the bottom: the bin starts 40
    // below binTop and ends exactly on floorY.
    PlaceAt(bin.Rect(), {x, board.binTop + binHeight * 0.5f + 20.0f}, {board.slotWidth - 30.0f, binHeight - 40.0f});

    GameObject& anchor = parent.AddChild("RewardSpawnPosition" + std::to_string(slot + 1));
    PlaceAt(anchor.Rect(), {x, board.floorY + 100.0f}, {board.slotWidth - 24.0f, 120.0f});
    parts.slotAnchors[static_cast<std::size_t>(slot)] = &anchor;
  }
  return parts;
}

}  // namespace

BoardParts AddCoinDropBoard(GameObject& parent, const rules::CoinDropBoard& board) {
  // The frame starts from the playing area and grows to take in walls and floor that reach further
  // out. A wall centred at x = -510 with half width 10 widens the half width to 520.
  float bottom = board.floorY;
  float halfWidth = board.innerHalfWidth;
  for (const rules::Rectangle& solid : board.solids) {
    bottom = std::max(bottom, solid.y + solid.halfHeight);
    halfWidth = std::max(halfWidth, std::abs(solid.x) + solid.halfWidth);
  }
  const float height = bottom - board.top;
  engine::Panel& frame = widgets::AddShape(parent, "BoardFrame", kFrame, 56.0f);
  PlaceAt(frame.Rect(), {0.0f, board.top + height * 0.5f},
          {halfWidth * 2.0f + kFrameMargin * 2.0f, height + kFrameMargin * 2.0f});
  engine::Panel& rail = widgets::AddShape(parent, "SlideRail", theme::kBackgroundGlow, 8.0f);
  // The rail's centre is 14 units below the coin's lower edge and the rail is 10 thick, which
  // leaves a gap of 9.
  PlaceAt(rail.Rect(), {0.0f, board.slideY + board.coinRadius + 14.0f}, {board.innerHalfWidth * 2.0f - 60.0f, 10.0f});

  BoardParts parts = AddBins(parent, board);
  for (std::size_t i = 0; i < board.pegs.size(); ++i) AddPeg(parent, i, board.pegs[i]);
  for (std::size_t i = 0; i < board.solids.size(); ++i) AddSolid(parent, i, board.solids[i]);
  return parts;
}

}  // namespace brisk::app::wallet
