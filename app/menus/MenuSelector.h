#pragma once
// The main menu's three tabs. One sliding panel carries the pages side by side (Active, Open,
// Soon); a tab moves the panel and the tab indicator over `Speed` seconds, and the first visit to
// the Active or the Soon tab shows that tab's one-time notice, remembered in the settings store.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scrollbar.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// The panel's horizontal position that shows each page; the page width matches the distance.
inline constexpr float kActivePagePosition = 1150.0f;
inline constexpr float kOpenPagePosition = 0.0f;
inline constexpr float kSoonPagePosition = -1150.0f;
inline constexpr float kPageWidth = kActivePagePosition - kOpenPagePosition;
// The indicator value of each tab.
inline constexpr float kActiveIndicator = 0.0f;
inline constexpr float kOpenIndicator = 0.5f;
inline constexpr float kSoonIndicator = 1.0f;

class MenuSelector : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit MenuSelector(AppContext& context) : context_(context) {}

  // Wired by the screen. Non-owning.
  engine::Scrollbar* SB = nullptr;                // tab indicator: 0 Active, 0.5 Open, 1 Soon
  engine::RectTransform* RT = nullptr;            // the sliding panel
  engine::GameObject* ActiveCompNotice = nullptr;
  engine::GameObject* soonCompNotice = nullptr;
  // Seconds one move takes.
  float Speed = 1.0f;

  // Where the last finished move left the indicator and the panel: the start of the next move.
  float CurrentVal = 0.0f;
  float CurrentVal1 = 0.0f;
  // "ActiveCompInt" and "SoonCompInt" as read at the last visit of their tab.
  int activeCompint = 0;
  int soonCompint = 0;

  // The tab buttons.
  void GoToActive();
  void GoToOpen();
  void GoToSoon();
  // Record that a notice was seen (their dismiss buttons).
  void SetSeenOpen();
  void SetSeenSoon();

  // The indicator's and the panel's move routines: from `fromVal` to `toVal` over `duration`
  // seconds of frame time (real time while the time scale is 0).
  engine::Routine<> changeValueOverTime(float fromVal, float toVal, float duration);
  engine::Routine<> changeValueOverTime1(float fromVal, float toVal, float duration);

 protected:
  void Start() override;

 private:
  engine::Routine<> GoToActive1();
  engine::Routine<> GoToSoon1();
  // Slides to one tab, then after 0.1 s shows its notice once or hides it.
  engine::Routine<> VisitTabWithNotice(float indicator, float position, engine::GameObject* notice,
                                       int* seenFlag, std::string_view key);
  void StartMoves(float indicator, float position);
  enum class MoveTarget { Indicator, Panel };
  engine::Routine<> MoveOverTime(MoveTarget target, float fromVal, float toVal, float duration);
  void Write(MoveTarget target, float value);
  // Records where a finished move left its target.
  void RecordRest(MoveTarget target);
  int ReadFlag(std::string_view key) const;
  // The frame time a move advances by.
  float MoveDeltaTime() const;

  AppContext& context_;
};

}  // namespace brisk::app::menus
