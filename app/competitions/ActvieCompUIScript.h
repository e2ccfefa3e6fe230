#pragma once
// The entered-competitions list of the main menu, on the object "Manager" beside
// MainManagerScript. This first form reports the list ready at once and removes entered rows for
// the cards; building the list's cards from EnteredCompetition joins it later without changing
// what the card or the menu call.

#include <memory>
#include <string>

#include "app/core/DatabaseErrorEvent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

namespace brisk::app {
class AppContext;
class FadeScreenScript;
class LocalDatabase;
}  // namespace brisk::app

namespace brisk::app::competitions {

class ActvieCompUIScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit ActvieCompUIScript(AppContext& context) : context_(context) {}

  // The logged-in player, read at set-up.
  std::string UserID, Name, Surname, Email;
  // The entered list's card and its container; wired by the screen. Non-owning.
  engine::Template ActiveCompUIGB;
  engine::GameObject* ActiveCompContentGB = nullptr;
  // The main menu's loading screen; this controller sets IsActiveCompReady. Non-owning.
  FadeScreenScript* LoadingScreen = nullptr;

  // Opens the database and loads the list; called by MainManagerScript once the open list is built.
  void ConnectToDB();
  // Deletes every EnteredCompetition row whose CompName is `CompName` (`ID` takes no part); waits
  // one frame when a row went.
  engine::Routine<> RemoveActiveComp(std::string ID, std::string CompName);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine<> GetLocalData();
  void MarkReady();

  AppContext& context_;
  std::shared_ptr<LocalDatabase> db;
  DatabaseErrorEvent::Subscription dbErrors_;
};

}  // namespace brisk::app::competitions
