#pragma once
// A competition card: one tile of the open or the entered competitions list on the main menu. It
// counts down to the competition's end every frame, switches to its ended state once the phone's
// local clock has passed the end, and opens the competition screen (or, for an ended entered
// competition, the ended-competitions screen).
//
// The list that makes the card fills the competition fields and `iscompfinished` before the
// card's set-up; the template wires the display elements. Each frame the card costs one integer
// comparison and subtraction: the end date is parsed once at set-up, the local time is read once
// per frame for all cards (FrameClock on the main menu's controller), and a label's text is set
// only when the text it shows changes.

#include <optional>
#include <string>
#include <vector>

#include "app/competitions/Countdown.h"
#include "app/competitions/EndDate.h"
#include "app/competitions/FrameClock.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
class LoadScene;
}  // namespace brisk::app

namespace brisk::app::competitions {

class MainManagerScript;

class CompUIScript : public engine::Component {
 public:
  // `context` outlives the card.
  explicit CompUIScript(AppContext& context) : context_(context) {}

  // True on the open list's template, false on the entered list's; fixed in the template.
  bool IsMainCompUI = true;
  // Found at set-up: the object "Manager", its MainManagerScript, and the LoadScene of
  // "SceneManager" (both switcher fields name the same one). Non-owning; null when missing.
  engine::GameObject* MMGB = nullptr;
  MainManagerScript* MMS = nullptr;
  LoadScene* SceneManager = nullptr;
  LoadScene* SL = nullptr;

  // The competition.
  std::string ID, CompName, CompEndDate, TicketAmount, CompDescription, CompQuestion, CompAnswer, CompRules,
      UILocation;
  // Filled by the entered list only; an open card keeps the template's text.
  std::string NumEntries;

  // Display elements, wired by the template. Non-owning.
  engine::ImageView* UIImage = nullptr;
  engine::Label* CompNameTxt = nullptr;  // shows CompName; set once at set-up
  engine::Label* TickectTxt = nullptr;
  engine::Label* EntriesTxt = nullptr;
  engine::GameObject* DateGB = nullptr;   // holds DaysTxt
  engine::GameObject* HoursGB = nullptr;  // holds HourTxt, MinTxt, SecTxt
  engine::Label* DaysTxt = nullptr;
  engine::Label* HourTxt = nullptr;
  engine::Label* MinTxt = nullptr;
  engine::Label* SecTxt = nullptr;
  engine::Button* EnterButton = nullptr;
  engine::GameObject* ViewWinner = nullptr;
  engine::GameObject* EnterButtonGB = nullptr;

  // The last reply of the winner exchange, and "@" + the winner once the server named one.
  std::string wwwText;
  std::string CompWinner;
  // CompEndDate split at "-", made at set-up.
  std::vector<std::string> datetimestring;
  // The countdown parts last shown ("05", "23", ...).
  std::string days, hour, min, sec;
  // The ended flag: once true it never returns to false.
  bool iscompfinished = false;
  // 1 once the ended handling has run; 0 on every counting frame.
  int doonce = 0;

  // The enter button's action: hands the competition to the competition screen through the
  // settings store, closes the main menu's database and fades to "CompInfo".
  void GoToCompInfo();
  // The view-winner control's action: removes the competition from the entered list, then fades
  // to "EndedCompetition".
  void GotoEndedCompScene();

  // The countdown against the phone's local time of this frame, for the six parts of an end date:
  // CheckDate gives 1 when now is later, 0 when equal, -1 when earlier; the others give one
  // countdown part as the labels show it. An invalid date gives 0 and empty texts.
  int CheckDate(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getdaysLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getHoursLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getMinsLeft(int year, int month, int day, int hours, int minutes, int seconds);
  std::string getSecsLeft(int year, int month, int day, int hours, int minutes, int seconds);

  // The winner exchange with the server; runs once per card when an entered card has ended.
  engine::Routine<> GetWinner(std::string Compid, std::string Compname);
  // Removes the card's competition from the entered list, then opens "EndedCompetition".
  engine::Routine<> RemoveCompCard();

  // The end moment parsed at set-up; nullopt for a malformed end date (the card never counts).
  const std::optional<LocalMoment>& EndMoment() const { return endMoment_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  LocalMoment FrameNow();
  std::optional<Countdown> CountdownTo(int year, int month, int day, int hours, int minutes, int seconds);
  void ShowCountdown(const Countdown& countdown);
  void ShowEnded();
  void RunEndedHandling();

  AppContext& context_;
  FrameClock* clock_ = nullptr;  // the main menu's, or ownClock_ without one
  FrameClock ownClock_;
  std::optional<LocalMoment> endMoment_;
  std::optional<Countdown> shown_;  // what the labels show now; nullopt before the first count
};

}  // namespace brisk::app::competitions
