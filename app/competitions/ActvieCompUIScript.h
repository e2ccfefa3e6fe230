#pragma once
// The entered-competitions list of the main menu, on the object "Manager" beside
// MainManagerScript. Each visit it builds one card per row of EnteredCompetition, in table order,
// each after its picture has loaded, showing how often the player entered; rows marked ended give
// ended cards that ask the server for their winner. It removes a competition's rows when the
// player follows an ended card to the ended competitions. It never holds the loading screen.

#include <memory>
#include <string>

#include "app/competitions/CompetitionRecord.h"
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
  // The row being read.
  CompetitionRecord row;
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

  // True once every row has its card (or there were none).
  bool IsListBuilt() const { return listBuilt_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine<> GetLocalData();
  engine::Routine<> LoadUIInScene(CompetitionRecord record);
  void MarkReady();

  AppContext& context_;
  std::shared_ptr<LocalDatabase> db;
  DatabaseErrorEvent::Subscription dbErrors_;
  bool listBuilt_ = false;
};

}  // namespace brisk::app::competitions
