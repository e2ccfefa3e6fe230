/*
 * Announces a won competition to the logged-in player, using rows in the local database to avoid
 * repeating itself. The entry point turns away a missing player id, a closed database or an
 * already stored pair of competition and player, then stores the pair, and only then builds the
 * card. The card's buttons lead to the ended competitions or remove the card.
 */
#include "app/competitions/YouWonNotice.h"

#include <utility>

#include "app/core/AppContext.h"
#include "app/core/LoadScene.h"
#include "app/core/LocalDatabase.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"

namespace brisk::app::competitions {
namespace {

constexpr std::string_view kShownWins = "ShownWins";

// The query narrows by competition and the loop compares players: with rows for players A and B,
// asking for B matches on the second pass. A null reader counts as not shown.
bool WasShown(LocalDatabase& db, const std::string& id, const std::string& player) {
  auto rows = db.Select(kShownWins, {"PlayerID"}, {"ID", id, Comparison::EqualTo});
  while (rows != nullptr && rows->NextRow()) {
    if (rows->GetTextValue("PlayerID").value_or("") == player) return true;
  }
  return false;
}

// A database from before the table was known gets it on the first win.
bool RecordShown(LocalDatabase& db, const std::string& id, const std::string& player) {
  // The probe's rows are ignored; only a null reader matters, and it leads to creating the table
  // before the insert.
  if (db.Select(kShownWins, {"ID"}, {"ID", id, Comparison::EqualTo}) == nullptr) db.CreateTable(ShownWinsSchema());
  return db.Insert(kShownWins, {{"ID", id}, {"PlayerID", player}}) == 1;
}

engine::GameObject& BuildYouWon(AppContext& context, const std::string& compName) {
  engine::Application& app = context.Engine();
  engine::GameObject& screen = app.CreateObject(kYouWonName);
  const std::string email = context.Settings().GetText(keys::Email);
  engine::GameObject& body = widgets::AddNoticeCard(
      screen, "YouWonNotice",
      {.glyph = "\u2605",
       .badgeColour = theme::kGold,
       .title = "You won!",
       .text = compName + " is yours. We will write to you at " + (email.empty() ? "your e-mail address" : email) +
               " about your prize and what happens next.",
       .textHeight = 320.0f,
       .cardHeight = 1100.0f});
  engine::Button& winners = widgets::AddPrimaryButton(body, "SeeWinnersButton", "See the winners", 740.0f);
  // The switcher is looked up at each press rather than held from build time; without it the press
  // does nothing.
  winners.onClick = [&app] {
    engine::GameObject* manager = app.Find("SceneManager");
    LoadScene* switcher = manager != nullptr ? manager->GetComponent<LoadScene>() : nullptr;
    if (switcher != nullptr) switcher->Loadscene(std::string(screens::EndedCompetition));
  };
  // On the white card the close button takes the card's muted colours, as the permission dialog's does.
  engine::Button& close = widgets::AddSecondaryButton(body, "YouWonCloseButton", "Close", 910.0f);
  close.normalColour = theme::kCardMuted;
  close.pressedColour = theme::kCardMuted.Faded(0.7f);
  if (engine::Label* caption = close.Caption()) caption->colour = theme::kTextOnCard;
  close.onClick = [&app, &screen] { app.Destroy(screen); };
  return screen;
}

}  // namespace

TableSchema ShownWinsSchema() { return {std::string(kShownWins), {{"ID"}, {"PlayerID"}}}; }

engine::GameObject* ShowYouWonOnce(AppContext& context, LocalDatabase& db, const std::string& id,
                                   const std::string& compName) {
  const std::string player = context.Settings().GetText(keys::UserID);
  // An empty id would tie the win to nobody. The connection is tested before WasShown runs its
  // query, because || stops at the first true operand.
  if (player.empty() || !db.IsConnected() || WasShown(db, id, player)) return nullptr;
  // Recorded first: a win that could not be kept is still shown, and may show again next time.
  if (!RecordShown(db, id, player)) context.Log().Warning("The shown win could not be kept");
  context.Log().Log("You won " + compName);
  // Two wins in a row leave only the second card up, though recording was tried for both.
  if (engine::GameObject* earlier = context.Engine().Find(kYouWonName)) context.Engine().Destroy(*earlier);
  return &BuildYouWon(context, compName);
}

}  // namespace brisk::app::competitions
