#pragma once
// An ended card: one tile of the ended-competitions screen. It shows the competition with its
// winner ("@" and the winner's handle, or "Winner Coming Soon") and the ended display; made
// ended, it never counts down.

#include <string>

#include "app/competitions/CompetitionTile.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Panel.h"

namespace brisk::app {
class AppContext;
class LoadScene;
}  // namespace brisk::app

namespace brisk::app::competitions {

class EndedCompCardGB : public CompetitionTile {
 public:
  // `context` outlives the card.
  explicit EndedCompCardGB(AppContext& context) : context_(context) {}

  // The winner text, filled by the manager before set-up with the competition (NumEntries stays
  // empty on this screen).
  std::string Winner;
  // The winner is the logged-in player: the badge says so and stands out. Filled with Winner.
  bool IsYou = false;
  // Wired by the template. Non-owning.
  engine::Label* WinnerCaption = nullptr;  // "WINNER", or "YOU WON" for the player's own win
  engine::Panel* WinnerGB = nullptr;       // the badge
  engine::Label* CompNameTxt = nullptr;  // shows CompName; set once at set-up
  engine::Label* WinnerTxt = nullptr;
  engine::ImageView* UIImage = nullptr;
  engine::Label* TickectTxt = nullptr;
  engine::Label* EntriesTxt = nullptr;
  // The switcher of "SceneManager", found at set-up. Non-owning.
  LoadScene* SL = nullptr;
  bool iscompfinished = false;
  int doonce = 0;

  // Hands the competition to the competition screen (without its question and answer, which keep
  // the last hand-over's) and fades to "CompInfo".
  void GoToCompInfo();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowOwnWin();

  AppContext& context_;
};

}  // namespace brisk::app::competitions
