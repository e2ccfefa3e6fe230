#include "app/competitions/ActvieCompUIScript.h"

#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app::competitions {

void ActvieCompUIScript::OnEnable() {
  dbErrors_ = DatabaseErrors().Subscribe([this](const std::string& message) { context_.Log().Log(message); });
}

void ActvieCompUIScript::OnDisable() { dbErrors_.Reset(); }

void ActvieCompUIScript::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  db = CompetitionDatabase(context_.DataDirectory());
  MarkReady();
}

void ActvieCompUIScript::ConnectToDB() {
  // The main menu may have disposed the shared object since set-up; take the current one.
  db = CompetitionDatabase(context_.DataDirectory());
  db->Connect(kDatabaseFileName, false);
  StartCoroutine(GetLocalData());
}

engine::Routine<> ActvieCompUIScript::GetLocalData() {
  MarkReady();
  co_return;
}

engine::Routine<> ActvieCompUIScript::RemoveActiveComp(std::string /*ID*/, std::string CompName) {
  if (db == nullptr) co_return;
  const int deleted = db->DeleteRow(kEnteredCompetition, Condition{"CompName", std::move(CompName), Comparison::EqualTo});
  if (deleted >= 1) co_await engine::NextFrame{};
}

void ActvieCompUIScript::MarkReady() {
  if (LoadingScreen != nullptr) LoadingScreen->IsActiveCompReady = true;
}

}  // namespace brisk::app::competitions
