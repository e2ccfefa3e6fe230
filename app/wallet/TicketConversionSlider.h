#pragma once
// Switches the exchange screen between its ticket view and its coin view: the scrollbar `SB` marks
// the view (0 tickets, 1 coins) and the sliding content `RT` moves sideways (0 shows the ticket
// view, -1125 the coin view), both over `Speed` seconds. The switch runs on real time while the
// time scale is 0, so that the screen still answers under the no-internet overlay.
//
// A switch starts from the values recorded when the last switch finished. A switch started while
// another is still moving therefore runs alongside it from those older values, and the one that
// ends last decides where the view stops.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scrollbar.h"

namespace brisk::app::wallet {

class TicketConversionSlider : public engine::Component {
 public:
  // The content's horizontal positions of the two views, and its fixed vertical position.
  static constexpr float kTicketViewX = 0.0f;
  static constexpr float kCoinViewX = -1125.0f;
  static constexpr float kContentY = -100.0f;

  // Wired by the screen. Non-owning.
  engine::Scrollbar* SB = nullptr;
  engine::GameObject* RT = nullptr;
  // The scrollbar value and the content's horizontal position when the last switch finished.
  float CurrentVal = 0.0f;
  float CurrentVal1 = 0.0f;
  // Seconds one switch takes; 0 or less moves nothing.
  float Speed = 1.0f;

  // The coin view: scrollbar to 1, content to kCoinViewX.
  void GoToCoin();
  // The ticket view: scrollbar to 0, content to kTicketViewX.
  void GoToTicket();

 protected:
  void Start() override;

 private:
  void SwitchTo(float value, float x);
  engine::Routine<> changeValueOverTime(float fromVal, float toVal, float duration);
  engine::Routine<> changeValueOverTime1(float fromVal, float toVal, float duration);
  // This frame's time in game seconds, or in real seconds while the time scale is 0.
  float FrameTime() const;
  void PlaceContent(float x);
};

}  // namespace brisk::app::wallet
