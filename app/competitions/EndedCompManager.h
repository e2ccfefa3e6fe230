#pragma once
// The ended-competitions screen's controller ("EndedCompetition"): each visit it asks the server
// for the winner of every competition of the local catalogue, one after another, and adds an
// ended card for each one marked ended, in table order. Its loading screen lifts once every
// request has been answered or has failed, scrolled to the card of the competition it was opened
// for (the context's winners focus) when there is one.

#include <memory>
#include <string>

#include "app/competitions/CompetitionRecord.h"
#include "app/core/DatabaseErrorEvent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"
#include "engine/Template.h"

namespace brisk::app {
class AppContext;
class FadeScreenScript;
class LocalDatabase;
}  // namespace brisk::app

namespace brisk::app::competitions {

class EndedCompManager : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit EndedCompManager(AppContext& context) : context_(context) {}

  // The logged-in player, read at set-up.
  std::string UserID, Name, Surname, Email;
  // The last winner reply and its winner text.
  std::string wwwText;
  std::string CompWinner;
  // The catalogue row being handled; its NumEntries is always empty here.
  CompetitionRecord row;
  // Wired by the screen. Non-owning.
  engine::Template ActiveCompUIGB;  // the ended card
  engine::GameObject* ActiveCompContentGB = nullptr;
  FadeScreenScript* LoadingScreen = nullptr;
  // Shown when the list is built and holds no card; may be null. Non-owning.
  engine::GameObject* EmptyText = nullptr;

  // Opens the database and starts the list load; run by the set-up step.
  void ConnectToDB();

  // True once every catalogue row has been handled.
  bool IsListBuilt() const { return listBuilt_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine<> GetLocalData();
  engine::Routine<> GetWinner(std::string Compid, std::string Compname);
  // `isYou`: the winner is the logged-in player.
  engine::Routine<> LoadUIInScene(CompetitionRecord record, std::string Winner, bool isYou);

  AppContext& context_;
  std::shared_ptr<LocalDatabase> db;
  DatabaseErrorEvent::Subscription dbErrors_;
  // The competition the screen opens at, taken from the context at set-up, and its card once made.
  std::string focus_;
  engine::ObjectHandle focusCard_;
  int cards_ = 0;
  bool listBuilt_ = false;
};

}  // namespace brisk::app::competitions
