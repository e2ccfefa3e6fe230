#include "app/competitions/EndedCompManager.h"

#include <string>
#include <utility>

#include "app/competitions/CardPicture.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompetitionTables.h"
#include "app/competitions/EndedCompCardGB.h"
#include "app/competitions/WinnerExchange.h"
#include "app/core/AppContext.h"
#include "app/core/DatabaseReader.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"
#include "engine/VerticalList.h"

namespace brisk::app::competitions {

void EndedCompManager::OnEnable() {
  dbErrors_ = LogDatabaseErrors(context_.Log());
}

void EndedCompManager::OnDisable() { dbErrors_.Reset(); }

void EndedCompManager::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  focus_ = std::exchange(context_.WinnersFocus(), std::string());
  db = CompetitionDatabase(context_.DataDirectory());
  ConnectToDB();
}

void EndedCompManager::ConnectToDB() {
  db->Connect(kDatabaseFileName, false);
  StartCoroutine(GetLocalData());
}

engine::Routine<> EndedCompManager::GetLocalData() {
  auto rows = db->GetAllData(kCompetitionInfo);
  while (rows != nullptr && rows->NextRow()) {
    row = CompetitionRecord::FromRow(*rows);
    row.NumEntries.clear();
    co_await GetWinner(row.ID, row.CompName);
  }
  listBuilt_ = true;
  // Every card is made, so the content is as tall as it will be and the scroll is not cut short.
  auto* list = ActiveCompContentGB != nullptr ? ActiveCompContentGB->GetComponent<engine::VerticalList>() : nullptr;
  if (list != nullptr && focusCard_) list->ScrollToRow(*focusCard_);
  if (EmptyText != nullptr) EmptyText->SetActive(cards_ == 0);
  if (LoadingScreen != nullptr) {
    LoadingScreen->IsActiveCompReady = true;
    LoadingScreen->IsOpenCompReady = true;
  }
}

engine::Routine<> EndedCompManager::GetWinner(std::string Compid, std::string Compname) {
  const WinnerReply reply = co_await AskForWinner(context_, std::move(Compid), std::move(Compname));
  // A row whose winner could not be asked for is left out on this visit.
  if (!reply.answered) co_return;
  wwwText = reply.text;
  CompWinner = WinnerText(reply);
  const bool isYou = IsPlayersWin(context_, reply);
  // A drawn competition has ended, whatever the phone's clock says: a phone whose clock runs
  // behind still lists its winner.
  if (reply.winner) row.CompEnded = "true";
  // The card is made at once; its picture loads beside the next rows' requests.
  StartCoroutine(LoadUIInScene(row, CompWinner, isYou));
}

engine::Routine<> EndedCompManager::LoadUIInScene(CompetitionRecord record, std::string Winner, bool isYou) {
  if (record.CompEnded != "true") co_return;
  engine::GameObject& card = App().Instantiate(ActiveCompUIGB, ActiveCompContentGB);
  card.Rect().SetScale(kCardScale);
  ++cards_;
  if (!focus_.empty() && record.ID == focus_) focusCard_ = engine::ObjectHandle(card);
  auto* script = card.GetComponent<EndedCompCardGB>();
  if (script == nullptr) co_return;
  script->Fill(record);
  script->Winner = std::move(Winner);
  script->IsYou = isYou;
  script->iscompfinished = true;
  std::string address = "file://" + record.UILocation;
  co_await ShowCachedPicture(context_, script->UIImage, std::move(address), kCardPictureAspect);
}

}  // namespace brisk::app::competitions
