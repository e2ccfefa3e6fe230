/*
 * Lays out the coin-drop board from fixed measurements and gives its solid parts colliders.
 * AddCoinDropBoard adds the frame and the rail as plain shapes, then the pegs, the bins, the walls
 * and the floor. Positions are centres measured from the top middle of the parent, so each step
 * turns edges into a centre and a size. The clearances depend on the coin's diameter of 100, so a
 * change to one spacing has to be checked against the others.
 */
#include "app/wallet/CoinDropBoard.h"

#include <string>

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Collider2D.h"
#include "engine/Panel.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace anchors = engine::anchors;
using namespace board;

constexpr float kPegRadius = 20.0f;
constexpr float kFirstPegRow = 930.0f;
constexpr float kPegRowGap = 120.0f;
constexpr int kPegRows = 6;
// Neighbours in a row leave 180 - 40 = 140 units between them. Between staggered rows the centres
// are 90 across and 120 down, 150 apart, which leaves 110: just enough for a coin of 100.
constexpr float kPegSpacing = 180.0f;
// Pegs sit a little off the 10-unit grid the coin slides on, so no coin ever lands dead centre on
// one and balances there.
constexpr float kPegSkew = 4.0f;
constexpr float kWallThickness = 24.0f;
constexpr float kDividerThickness = 14.0f;
constexpr float kFloorThickness = 30.0f;

constexpr engine::Colour kFrame{30, 48, 90, 255};
constexpr engine::Colour kPeg{120, 214, 222, 255};
constexpr engine::Colour kPegGlow{63, 193, 201, 60};
constexpr engine::Colour kDivider{72, 96, 150, 255};

void PlaceAt(engine::RectTransform& rect, Vec2 centre, Vec2 size) {
  rect.Place(anchors::kTop, anchors::kCentre, centre, size);
}

// A static box the coin cannot pass: a wall, a divider or the floor.
GameObject& AddSolid(GameObject& parent, std::string name, Vec2 centre, Vec2 size, engine::Colour colour, float radius) {
  engine::Panel& shape = widgets::AddShape(parent, std::move(name), colour, radius);
  PlaceAt(shape.Rect(), centre, size);
  auto& box = shape.Object().AddComponent<engine::BoxCollider2D>();
  box.friction = 0.1f;
  return shape.Object();
}

// Only the inner disc gets a collider. The glow is 1.8 times as wide and the coin passes through
// it.
void AddPeg(GameObject& parent, int index, Vec2 centre, float radius) {
  engine::Panel& glow = widgets::AddShape(parent, "PegGlow" + std::to_string(index), kPegGlow, radius * 1.8f);
  PlaceAt(glow.Rect(), centre, {radius * 3.6f, radius * 3.6f});
  engine::Panel& peg = widgets::AddShape(parent, "Peg" + std::to_string(index), kPeg, radius);
  PlaceAt(peg.Rect(), centre, {radius * 2.0f, radius * 2.0f});
  auto& circle = peg.Object().AddComponent<engine::CircleCollider2D>();
  circle.restitution = 0.35f;
  // Without friction a coin landing almost on top of a peg slides off instead of resting there.
  circle.friction = 0.0f;
}

void AddPegField(GameObject& parent) {
  int index = 0;
  for (int row = 0; row < kPegRows; ++row) {
    const bool even = row % 2 == 0;
    const int count = even ? 4 : 5;
    // Four pegs start at -270 and five at -360, so each row sits half a spacing, 90 units, off the
    // one before. With the skew, an even row stands at -266, -86, 94 and 274.
    const float first = even ? -1.5f * kPegSpacing : -2.0f * kPegSpacing;
    for (int i = 0; i < count; ++i) {
      const float x = first + kPegSpacing * static_cast<float>(i) + kPegSkew;
      AddPeg(parent, index++, {x, kFirstPegRow + kPegRowGap * static_cast<float>(row)}, kPegRadius);
    }
  }
}

// The five bins: dividers capped with a round top so no coin rests on them, a trigger area
// filling each bin, a glow on the bin's floor, and the anchor for the slot's visual.
BoardParts AddSlots(GameObject& parent) {
  BoardParts parts;
  const float binHeight = kFloorY - kBinTop;
  // Starts at 1 because the outer bins are closed by the side walls. Five slots need four
  // dividers, at x -300, -100, 100 and 300.
  for (int divider = 1; divider < kSlotCount; ++divider) {
    const float x = -kInnerHalfWidth + kSlotWidth * static_cast<float>(divider);
    const std::string name = "Divider" + std::to_string(divider);
    AddSolid(parent, name, {x, kBinTop + binHeight * 0.5f}, {kDividerThickness, binHeight}, kDivider, 7.0f);
    // The field's 27 pegs use the numbers 0 to 26, so counting from 101 keeps these names
    // distinct. The cap's radius of 11 is wider than the divider's half thickness of 7 and covers
    // its flat top.
    AddPeg(parent, 100 + divider, {x, kBinTop}, kDividerThickness * 0.5f + 4.0f);
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The half moves from the slot's left edge to its centre: slot 0 is at -400 and slot 4 at 400.
    const float x = -kInnerHalfWidth + kSlotWidth * (static_cast<float>(slot) + 0.5f);
    const std::string tag = "Slot0" + std::to_string(slot + 1);
    engine::Panel& bin = widgets::AddShape(parent, tag + "Bin", theme::kBackgroundGlow.Faded(0.55f), 26.0f);
    PlaceAt(bin.Rect(), {x, kBinTop + binHeight * 0.5f + 20.0f}, {kSlotWidth - kDividerThickness - 16.0f, binHeight - 40.0f});

    GameObject& area = parent.AddChild(tag);
    // The area runs from y 1751 to 1899 and stays 1 unit clear of the dividers and the floor. A
    // coin whose lower edge just reaches it has its centre at 1701, already below the dividers'
    // tops at 1690, so it is between two walls of one bin.
    PlaceAt(area.Rect(), {x, kBinTop + 60.0f + (binHeight - 60.0f) * 0.5f},
            {kSlotWidth - kDividerThickness - 2.0f, binHeight - 62.0f});
    auto& trigger = area.AddComponent<engine::BoxCollider2D>();
    trigger.isTrigger = true;
    trigger.tag = tag;

    // Centred at y 2000, the anchor lies below the floor, whose lower edge is at 1930, and out of
    // the coin's way.
    GameObject& anchor = parent.AddChild("RewardSpawnPosition" + std::to_string(slot + 1));
    PlaceAt(anchor.Rect(), {x, kFloorY + 100.0f}, {kSlotWidth - 24.0f, 120.0f});
    parts.slotAnchors[static_cast<std::size_t>(slot)] = &anchor;
  }
  return parts;
}

}  // namespace

BoardParts AddCoinDropBoard(GameObject& parent) {
  const float height = kFloorY + kFloorThickness - kTop;
  const float width = kInnerHalfWidth * 2.0f + kWallThickness * 2.0f;
  engine::Panel& frame = widgets::AddShape(parent, "BoardFrame", kFrame, 56.0f);
  PlaceAt(frame.Rect(), {0.0f, kTop + height * 0.5f}, {width + 16.0f, height + 16.0f});
  engine::Panel& rail = widgets::AddShape(parent, "SlideRail", theme::kBackgroundGlow, 8.0f);
  // The coin's lower edge is at 830 and the rail's upper edge at 839. The rail has no collider, so
  // a dropped coin falls past it.
  PlaceAt(rail.Rect(), {0.0f, kSlideY + kCoinDiameter * 0.5f + 14.0f}, {kInnerHalfWidth * 2.0f - 60.0f, 10.0f});

  AddPegField(parent);
  BoardParts parts = AddSlots(parent);
  // Half the thickness is added so that the inner face, not the centre, lands on 500: the centre
  // is at 512.
  const float wallX = kInnerHalfWidth + kWallThickness * 0.5f;
  AddSolid(parent, "LeftWall", {-wallX, kTop + height * 0.5f}, {kWallThickness, height}, kDivider, 12.0f);
  AddSolid(parent, "RightWall", {wallX, kTop + height * 0.5f}, {kWallThickness, height}, kDivider, 12.0f);
  AddSolid(parent, "Floor", {0.0f, kFloorY + kFloorThickness * 0.5f}, {width, kFloorThickness}, kDivider, 12.0f);
  return parts;
}

}  // namespace brisk::app::wallet
