/*
 * Builds each icon as an empty object with flat shapes layered inside it, placed by anchor
 * fractions so that one recipe fits different box sizes. The order of the calls matters: later
 * shapes cover earlier ones, which is what makes the ticket's notches and the coin's rim appear.
 */
#include "app/core/Icons.h"

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"

namespace brisk::app::widgets {
namespace {

using engine::Vec2;
namespace anchors = engine::anchors;

// A shape placed by fractions of its parent's rectangle, so the icon scales with its box.
engine::Panel& AddFractionShape(engine::GameObject& parent, std::string name, engine::Colour colour, Vec2 min,
                                Vec2 max, float radius) {
  engine::Panel& shape = widgets::AddShape(parent, std::move(name), colour, radius);
  shape.raycastTarget = false;
  shape.Rect().anchorMin = min;
  shape.Rect().anchorMax = max;
  shape.Rect().size = {0.0f, 0.0f};
  return shape;
}

}  // namespace

engine::GameObject& AddTicketIcon(engine::GameObject& parent, engine::Colour surface, std::string name) {
  engine::GameObject& icon = parent.AddChild(std::move(name));
  AddFractionShape(icon, "Body", theme::kGold, {0.0f, 0.0f}, {1.0f, 1.0f}, 8.0f);
  AddFractionShape(icon, "Stub", theme::kGoldDeep, {0.66f, 0.12f}, {0.70f, 0.88f}, 0.0f);
  // The notches lie half outside the body, from -0.08 to 0.08 of the width on this side: on a
  // ticket 100 wide each cuts 8 into the gold.
  AddFractionShape(icon, "NotchLeft", surface, {-0.08f, 0.36f}, {0.08f, 0.64f}, 10.0f);
  AddFractionShape(icon, "NotchRight", surface, {0.92f, 0.36f}, {1.08f, 0.64f}, 10.0f);
  return icon;
}

engine::GameObject& AddCoinIcon(engine::GameObject& parent, std::string name) {
  engine::GameObject& icon = parent.AddChild(std::move(name));
  AddFractionShape(icon, "Rim", theme::kGoldDeep, {0.0f, 0.0f}, {1.0f, 1.0f}, 999.0f);
  // Inset by 12% on each side, so a coin 100 wide shows a rim of 12.
  AddFractionShape(icon, "Face", theme::kGold, {0.12f, 0.12f}, {0.88f, 0.88f}, 999.0f);
  AddFractionShape(icon, "Mark", theme::kGoldDeep, {0.42f, 0.28f}, {0.58f, 0.72f}, 4.0f);
  return icon;
}

engine::GameObject& AddClockIcon(engine::GameObject& parent, engine::Colour colour, std::string name) {
  engine::GameObject& icon = parent.AddChild(std::move(name));
  engine::Panel& face = AddFractionShape(icon, "Face", engine::colours::kClear, {0.0f, 0.0f}, {1.0f, 1.0f}, 999.0f);
  face.outlineColour = colour;
  face.outlineWidth = 6.0f;
  // The two hands overlap in the middle, between 0.46 and 0.54 on both axes, so they look joined
  // there.
  AddFractionShape(icon, "HourHand", colour, {0.46f, 0.24f}, {0.54f, 0.54f}, 3.0f);
  AddFractionShape(icon, "MinuteHand", colour, {0.46f, 0.46f}, {0.74f, 0.54f}, 3.0f);
  return icon;
}

}  // namespace brisk::app::widgets
