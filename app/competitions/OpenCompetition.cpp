/*
 * Finds a competition by id in the phone's own catalogue and opens its screen. The record travels
 * through the settings store, so it is written there before the switch to "CompInfo" begins. The
 * lookup stands apart because the win watcher uses it too, to get a competition's name.
 */
#include "app/competitions/OpenCompetition.h"

#include <optional>

#include "app/competitions/CompetitionRecord.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/DatabaseReader.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"

namespace brisk::app::competitions {
namespace {

// Each key overwrites the value of the competition opened before. A field left out here would let
// the new screen show the old competition's text.
void WriteHandOver(platform::SettingsStore& settings, const CompetitionRecord& competition) {
  settings.SetText(keys::ID, competition.ID);
  settings.SetText(keys::CompName, competition.CompName);
  settings.SetText(keys::CompEndDate, competition.CompEndDate);
  settings.SetText(keys::TicketAmount, competition.TicketAmount);
  settings.SetText(keys::CompDescription, competition.CompDescription);
  settings.SetText(keys::CompQuestion, competition.CompQuestion);
  settings.SetText(keys::CompAnswer, competition.CompAnswer);
  settings.SetText(keys::CompRules, competition.CompRules);
  settings.SetText(keys::UILocation, competition.UILocation);
}

}  // namespace

std::optional<CompetitionRecord> FindInCatalogue(AppContext& context, const std::string& id) {
  std::shared_ptr<LocalDatabase> db = CompetitionDatabase(context.DataDirectory());
  if (!db->Exists()) return std::nullopt;
  // Reuses a connection that is already open. One opened here is not closed again by this
  // function.
  if (!db->IsConnected() && !db->Connect(kDatabaseFileName, false)) return std::nullopt;
  auto rows = db->Select(kCompetitionInfo, {"*"}, {"ID", id, Comparison::EqualTo});
  // Only the first matching row is read.
  if (rows == nullptr || !rows->NextRow()) return std::nullopt;
  return CompetitionRecord::FromRow(*rows);
}

bool OpenCompetition(AppContext& context, const std::string& id) {
  engine::GameObject* manager = context.Engine().Find("SceneManager");
  LoadScene* switcher = manager != nullptr ? manager->GetComponent<LoadScene>() : nullptr;
  // Without a switcher the lookup is skipped, and the empty result takes the same way out as an
  // unknown id, before any setting is written.
  const std::optional<CompetitionRecord> competition = switcher != nullptr ? FindInCatalogue(context, id) : std::nullopt;
  if (!competition) {
    context.Log().Log("The notification's competition " + id + " is not in the catalogue yet");
    return false;
  }
  WriteHandOver(context.Settings(), *competition);
  switcher->Loadscene(std::string(screens::CompInfo));
  return true;
}

}  // namespace brisk::app::competitions
