#pragma once
// The ticket, coin and clock icons, drawn from themed shapes so they need no picture files. Each fills
// its parent until placed and takes no pointer input.

#include <string>

#include "engine/GameObject.h"

namespace brisk::app::widgets {

// A gold ticket with a notch on each side cut in `surface` (the colour it sits on); looks right at
// about 7:5 (width:height).
engine::GameObject& AddTicketIcon(engine::GameObject& parent, engine::Colour surface, std::string name = "TicketIcon");
// A gold coin with a rim; give it a square rectangle.
engine::GameObject& AddCoinIcon(engine::GameObject& parent, std::string name = "CoinIcon");
// A small clock face for countdowns, in `colour`; give it a square rectangle.
engine::GameObject& AddClockIcon(engine::GameObject& parent, engine::Colour colour, std::string name = "ClockIcon");

}  // namespace brisk::app::widgets
