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

#include <string>

#include "app/competitions/CompetitionRecord.h"
#include "app/competitions/CompetitionTile.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
class LoadScene;
}  // namespace brisk::app

namespace brisk::app::competitions {

class MainManagerScript;

class CompUIScript : public CompetitionTile {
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

  // The competition's question and answer, beside what every tile holds; an open card keeps the
  // template's entries text, as NumEntries is filled by the entered list only.
  std::string CompQuestion, CompAnswer;

  // Display elements, wired by the template. Non-owning.
  engine::ImageView* UIImage = nullptr;
  engine::Label* CompNameTxt = nullptr;  // shows CompName; set once at set-up
  engine::Label* TickectTxt = nullptr;
  engine::Label* EntriesTxt = nullptr;
  engine::Button* EnterButton = nullptr;
  engine::GameObject* ViewWinner = nullptr;
  engine::GameObject* EnterButtonGB = nullptr;

  // The last reply of the winner exchange, and "@" + the winner once the server named one.
  std::string wwwText;
  std::string CompWinner;
  // The ended flag: once true it never returns to false.
  bool iscompfinished = false;
  // 1 once the ended handling has run; 0 on every counting frame.
  int doonce = 0;

  // Takes the competition of `record`, its question and entry count included; the list sets
  // iscompfinished.
  void Fill(const CompetitionRecord& record);

  // The enter button's action: hands the competition to the competition screen through the
  // settings store, closes the main menu's database and fades to "CompInfo".
  void GoToCompInfo();
  // The view-winner control's action: removes the competition from the entered list, then fades
  // to "EndedCompetition".
  void GotoEndedCompScene();


  // The winner exchange with the server; runs once per card when an entered card has ended.
  engine::Routine<> GetWinner(std::string Compid, std::string Compname);
  // Removes the card's competition from the entered list, then opens "EndedCompetition".
  engine::Routine<> RemoveCompCard();


 protected:
  void Start() override;
  void Update() override;

 private:
  void RunEndedHandling();

  AppContext& context_;
};

}  // namespace brisk::app::competitions
