/*
 * Turns the rows of the entered-competitions table into cards, strictly one after another.
 * ConnectToDB opens the database and starts GetLocalData, which copies a row into `row` and awaits
 * LoadUIInScene before it reads the next, so a slow picture delays the cards after it.
 * RemoveActiveComp works apart from that flow: it deletes rows and leaves the cards already built
 * as they are.
 */
#include "app/competitions/ActvieCompUIScript.h"

#include "app/competitions/CardPicture.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/DatabaseReader.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

void ActvieCompUIScript::OnEnable() {
  dbErrors_ = LogDatabaseErrors(context_.Log());
}

void ActvieCompUIScript::OnDisable() { dbErrors_.Reset(); }

void ActvieCompUIScript::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  db = CompetitionDatabase(context_.DataDirectory());
  // Set before a row has been read, so the loading screen need not wait for the cards or their
  // pictures.
  MarkReady();
}

void ActvieCompUIScript::ConnectToDB() {
  // The main menu may have disposed the shared object since set-up; take the current one.
  db = CompetitionDatabase(context_.DataDirectory());
  db->Connect(kDatabaseFileName, false);
  StartCoroutine(GetLocalData());
}

engine::Routine<> ActvieCompUIScript::GetLocalData() {
  // The whole result is read when the query runs, so the cards' waits cannot disturb it.
  auto rows = db->GetAllData(kEnteredCompetition);
  while (rows != nullptr && rows->NextRow()) {
    row = CompetitionRecord::FromRow(*rows);
    co_await LoadUIInScene(row);
  }
  // Reached also when the query gives null or no rows, so an empty list counts as built.
  listBuilt_ = true;
  MarkReady();
}

engine::Routine<> ActvieCompUIScript::LoadUIInScene(CompetitionRecord record) {
  engine::GameObject& card = App().Instantiate(ActiveCompUIGB, ActiveCompContentGB);
  card.Rect().SetScale(kCardScale);
  auto* script = card.GetComponent<CompUIScript>();
  if (script == nullptr) co_return;
  script->Fill(record);
  // Only the exact text "false" leaves a competition running; an empty field or "False" gives an
  // ended card.
  script->iscompfinished = record.CompEnded != "false";

  const std::string& newloc = record.UILocation;
  // Without a file the card stays in the list with no picture, and the loop goes on to the next
  // row.
  if (newloc.empty() || !context_.Files().Exists(newloc)) {
    context_.Log().Log("File Does Not Exists");
    co_return;
  }
  context_.Log().Log("File Is There");
  std::string address = "file://" + newloc;
  co_await ShowCachedPicture(context_, script->UIImage, std::move(address), kCardPictureAspect);
}

engine::Routine<> ActvieCompUIScript::RemoveActiveComp(std::string /*ID*/, std::string CompName) {
  db = CompetitionDatabase(context_.DataDirectory());
  if (!db->IsConnected()) db->Connect(kDatabaseFileName, false);
  const int deleted = db->DeleteRow(kEnteredCompetition, Condition{"CompName", std::move(CompName), Comparison::EqualTo});
  if (deleted >= 1) co_await engine::NextFrame{};
}

void ActvieCompUIScript::MarkReady() {
  if (LoadingScreen != nullptr) LoadingScreen->IsActiveCompReady = true;
}

}  // namespace brisk::app::competitions
