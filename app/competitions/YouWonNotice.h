#pragma once
// The "You won" screen: a card over the current screen that tells the player a competition is
// theirs, names the prize and says what happens next. It shows once per win and player: the wins
// shown are kept in the local database's ShownWins table, so a restart does not show one again.

#include <string>

#include "app/core/DatabaseSchema.h"
#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
class LocalDatabase;
}  // namespace brisk::app

namespace brisk::app::competitions {

inline constexpr char kYouWonName[] = "YouWon";

// ShownWins: ID (the competition) and PlayerID; each VARCHAR(100) without flags.
TableSchema ShownWinsSchema();

// Shows the screen for the logged-in player's win of competition `id`, named `compName`, unless it
// was shown to that player before; records it as shown. `db` is connected; the screen is made in
// the current screen and goes with it. Returns the screen, or null when it was not shown.
engine::GameObject* ShowYouWonOnce(AppContext& context, LocalDatabase& db, const std::string& id,
                                   const std::string& compName);

}  // namespace brisk::app::competitions
