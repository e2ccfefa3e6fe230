#include "app/competitions/WinWatcher.h"

#include <optional>

#include "app/competitions/CompetitionTables.h"
#include "app/competitions/OpenCompetition.h"
#include "app/competitions/WinnerExchange.h"
#include "app/competitions/YouWonNotice.h"
#include "app/core/AppContext.h"
#include "app/core/LocalDatabase.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

void WinWatcher::Check(std::string id) { StartCoroutine(AskWhoWon(std::move(id))); }

engine::Routine<> WinWatcher::AskWhoWon(std::string id) {
  // The name is the catalogue's; a competition the phone has not synced yet is left to the
  // entered list, which learns of the win on a later visit.
  const std::optional<CompetitionRecord> competition = FindInCatalogue(context_, id);
  if (!competition) co_return;
  const WinnerReply reply = co_await AskForWinner(context_, id, competition->CompName);
  if (!IsPlayersWin(context_, reply)) co_return;
  std::shared_ptr<LocalDatabase> db = CompetitionDatabase(context_.DataDirectory());
  if (!db->IsConnected() && !db->Connect(kDatabaseFileName, false)) co_return;
  ShowYouWonOnce(context_, *db, id, competition->CompName);
}

void WatchForWins(AppContext& context) {
  engine::Application& app = context.Engine();
  engine::GameObject& object = app.CreateObject("WinWatcher");
  app.DontDestroyOnLoad(object);
  auto& watcher = object.AddComponent<WinWatcher>(context);
  context.Platform().push->arrived = [&watcher](const platform::PushNotification& notification) {
    if (!notification.competitionId.empty()) watcher.Check(notification.competitionId);
  };
}

}  // namespace brisk::app::competitions
