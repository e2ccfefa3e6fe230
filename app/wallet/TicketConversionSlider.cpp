/*
 * Each switch starts two coroutines of equal length, one for the scrollbar and one for the
 * content, which advance once a frame and record where they stopped for the next switch to start
 * from.
 */
#include "app/wallet/TicketConversionSlider.h"

#include <algorithm>

#include "engine/Application.h"

namespace brisk::app::wallet {
namespace {

float Interpolate(float from, float to, float elapsed, float duration) {
  // The cap at 1 makes a long last frame land on the target: 1.1 of 1 second still gives `to`.
  // Callers pass a duration above 0, as their loops do not run otherwise.
  return from + (to - from) * std::min(elapsed / duration, 1.0f);
}

}  // namespace

void TicketConversionSlider::Start() {
  if (SB != nullptr) {
    SB->SetValue(0.0f);
    CurrentVal = SB->Value();
  }
  // CurrentVal1 is not set here; its default of 0 already equals kTicketViewX.
  PlaceContent(kTicketViewX);
}

void TicketConversionSlider::GoToCoin() { SwitchTo(1.0f, kCoinViewX); }

void TicketConversionSlider::GoToTicket() { SwitchTo(0.0f, kTicketViewX); }

void TicketConversionSlider::SwitchTo(float value, float x) {
  StartCoroutine(changeValueOverTime(CurrentVal, value, Speed));
  StartCoroutine(changeValueOverTime1(CurrentVal1, x, Speed));
}

float TicketConversionSlider::FrameTime() const {
  const engine::Time& time = App().GetTime();
  return time.TimeScale() == 0.0f ? time.UnscaledDeltaTime() : time.DeltaTime();
}

void TicketConversionSlider::PlaceContent(float x) {
  if (RT != nullptr) RT->Rect().position = {x, kContentY};
}

engine::Routine<> TicketConversionSlider::changeValueOverTime(float fromVal, float toVal, float duration) {
  for (float elapsed = 0.0f; elapsed < duration;) {
    elapsed += FrameTime();
    if (SB != nullptr) SB->SetValue(Interpolate(fromVal, toVal, elapsed, duration));
    co_await engine::NextFrame{};
  }
  // Read back from the scrollbar, so with a duration of 0 the record stays at the real position
  // and not at the target that was never reached.
  if (SB != nullptr) CurrentVal = SB->Value();
}

engine::Routine<> TicketConversionSlider::changeValueOverTime1(float fromVal, float toVal, float duration) {
  for (float elapsed = 0.0f; elapsed < duration;) {
    elapsed += FrameTime();
    PlaceContent(Interpolate(fromVal, toVal, elapsed, duration));
    co_await engine::NextFrame{};
  }
  if (RT != nullptr) CurrentVal1 = RT->Rect().position.x;
}

}  // namespace brisk::app::wallet
