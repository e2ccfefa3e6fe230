/*
 * Slides the tab indicator and the page panel to the chosen tab, and shows a notice on the first
 * visit to the active or soon tab. Each choice starts two MoveOverTime coroutines, one per target,
 * from the resting values that RecordRest stored when the last moves ended. A settings flag per
 * notice remembers that it has been shown.
 */
#include "app/menus/MenuSelector.h"

#include <algorithm>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"

namespace brisk::app::menus {

void MenuSelector::Start() {
  if (SB) {
    SB->SetValue(kOpenIndicator);
    CurrentVal = SB->Value();
  }
  if (RT) RT->position = {0.0f, 0.0f};
  activeCompint = ReadFlag(keys::ActiveCompInt);
  soonCompint = ReadFlag(keys::SoonCompInt);
  if (ActiveCompNotice) ActiveCompNotice->SetActive(false);
  if (soonCompNotice) soonCompNotice->SetActive(false);
}

void MenuSelector::GoToActive() {
  activeCompint = ReadFlag(keys::ActiveCompInt);
  StartCoroutine(GoToActive1());
}

void MenuSelector::GoToOpen() { StartMoves(kOpenIndicator, kOpenPagePosition); }

void MenuSelector::GoToSoon() {
  soonCompint = ReadFlag(keys::SoonCompInt);
  StartCoroutine(GoToSoon1());
}

void MenuSelector::SetSeenOpen() { context_.Settings().SetInt(keys::ActiveCompInt, 1); }

void MenuSelector::SetSeenSoon() { context_.Settings().SetInt(keys::SoonCompInt, 1); }

engine::Routine<> MenuSelector::GoToActive1() {
  return VisitTabWithNotice(kActiveIndicator, kActivePagePosition, ActiveCompNotice, &activeCompint,
                            keys::ActiveCompInt);
}

engine::Routine<> MenuSelector::GoToSoon1() {
  return VisitTabWithNotice(kSoonIndicator, kSoonPagePosition, soonCompNotice, &soonCompint, keys::SoonCompInt);
}

// The first visit finds 0, shows the notice and stores 1; the next finds 1 and hides it. Without a
// notice object the flag stays as it was. The key is a view kept across the wait, so its
// characters must outlive the coroutine.
engine::Routine<> MenuSelector::VisitTabWithNotice(float indicator, float position, engine::GameObject* notice,
                                                   int* seenFlag, std::string_view key) {
  *seenFlag = ReadFlag(key);
  StartMoves(indicator, position);
  co_await engine::WaitForSeconds{0.1f};
  if (notice == nullptr) co_return;
  if (*seenFlag != 0) {
    notice->SetActive(false);
  } else {
    notice->SetActive(true);
    context_.Settings().SetInt(key, 1);
  }
}

void MenuSelector::StartMoves(float indicator, float position) {
  StartCoroutine(changeValueOverTime(CurrentVal, indicator, Speed));
  StartCoroutine(changeValueOverTime1(CurrentVal1, position, Speed));
}

engine::Routine<> MenuSelector::changeValueOverTime(float fromVal, float toVal, float duration) {
  return MoveOverTime(MoveTarget::Indicator, fromVal, toVal, duration);
}

engine::Routine<> MenuSelector::changeValueOverTime1(float fromVal, float toVal, float duration) {
  return MoveOverTime(MoveTarget::Panel, fromVal, toVal, duration);
}

// Moves in a straight line by elapsed time. From 0 to 100 over 0.25 s with frames of 0.1 s, t is
// 0.4, 0.8 and 1, which writes 40, 80 and 100. A duration of 0 writes nothing and never reaches
// the division.
engine::Routine<> MenuSelector::MoveOverTime(MoveTarget target, float fromVal, float toVal, float duration) {
  float counter = 0.0f;
  while (counter < duration) {
    counter += MoveDeltaTime();
    // Clamped, so the last value written is exactly `toVal`.
    const float t = std::clamp(counter / duration, 0.0f, 1.0f);
    Write(target, fromVal + (toVal - fromVal) * t);
    co_await engine::NextFrame{};
  }
  RecordRest(target);
}

void MenuSelector::Write(MoveTarget target, float value) {
  if (target == MoveTarget::Indicator && SB) SB->SetValue(value);
  if (target == MoveTarget::Panel && RT) RT->position = {value, 0.0f};
}

// Reads the value back from the control, so the next move starts from where it really rests.
void MenuSelector::RecordRest(MoveTarget target) {
  if (target == MoveTarget::Indicator && SB) CurrentVal = SB->Value();
  if (target == MoveTarget::Panel && RT) CurrentVal1 = RT->position.x;
}

int MenuSelector::ReadFlag(std::string_view key) const { return context_.Settings().GetInt(key); }

// At time scale 0 the scaled delta is 0 and MoveOverTime would never finish, so real time is used
// instead.
float MenuSelector::MoveDeltaTime() const {
  const engine::Time& time = App().GetTime();
  return time.TimeScale() == 0.0f ? time.UnscaledDeltaTime() : time.DeltaTime();
}

}  // namespace brisk::app::menus
