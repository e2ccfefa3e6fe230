#pragma once
// What every competition tile shares: its competition, the hand-over to the competition screen,
// the countdown display (the days label on its panel, or hours, minutes and seconds on theirs),
// the ended display, and the countdown operations against the phone's local time of the current
// frame. The competition card (CompUIScript) and the ended card (EndedCompCardGB) are both one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/competitions/CompetitionRecord.h"
#include "app/competitions/Countdown.h"
#include "app/competitions/EndDate.h"
#include "app/competitions/FrameClock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "platform/SettingsStore.h"

namespace brisk::app::competitions {

class CompetitionTile : public engine::Component {
 public:
  // The competition, filled by the list that makes the tile before its set-up.
  std::string ID, CompName, CompEndDate, TicketAmount, CompDescription, CompRules, UILocation;
  // The player's number of entries; filled by the entered list only.
  std::string NumEntries;

  // Takes the competition of `record`, its entry count included.
  void Fill(const CompetitionRecord& record);

  // The end date split at "-", made at set-up.
  std::vector<std::string> datetimestring;
  // The countdown parts last shown ("05", "23", ...).
  std::string days, hour, min, sec;
  // The countdown display, wired by the template. Non-owning.
  engine::GameObject* DateGB = nullptr;   // holds DaysTxt
  engine::GameObject* HoursGB = nullptr;  // holds HourTxt, MinTxt, SecTxt
  engine::Label* DaysTxt = nullptr;
  engine::Label* HourTxt = nullptr;
  engine::Label* MinTxt = nullptr;
  engine::Label* SecTxt = nullptr;

  // The countdown against the phone's local time of this frame, for the six parts of an end date:
  // CheckDate gives 1 when now is later, 0 when equal, -1 when earlier; the others give one
  // countdown part as the labels show it. An invalid date gives 0 and empty texts.
  int CheckDate(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getdaysLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getHoursLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getMinsLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getSecsLeft(int year, int month, int day, int hours, int minutes, int seconds);

  // The end moment parsed at set-up; nullopt for a malformed end date (the card never counts).
  const std::optional<LocalMoment>& EndMoment() const { return endMoment_; }

 protected:
  // Writes the competition under the hand-over keys the competition screen reads, in their order;
  // `questionAndAnswer` go after the description when given (the other keys keep what they hold).
  void WriteHandOver(platform::SettingsStore& settings,
                     const std::optional<std::pair<std::string, std::string>>& questionAndAnswer) const;
  // Set-up: splits and parses `endDate`; `clock` is the screen's shared frame clock (null: the
  // card reads the wall clock itself). `clock` outlives the card.
  void ReadEndDate(const std::string& endDate, FrameClock* clock);
  LocalMoment FrameNow();
  // Shows `countdown`, setting only the labels whose text changes.
  void ShowCountdown(const Countdown& countdown);
  // Shows the days panel with "Ended".
  void ShowEnded();

 private:
  std::optional<Countdown> CountdownTo(int year, int month, int day, int hours, int minutes, int seconds);

  FrameClock* clock_ = nullptr;
  FrameClock ownClock_;
  std::optional<LocalMoment> endMoment_;
  std::optional<Countdown> shown_;  // what the labels show now; nullopt before the first count
};

}  // namespace brisk::app::competitions
