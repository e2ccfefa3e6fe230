#pragma once
// The operator's commands over the server's database. Each returns the text to show the operator,
// or an error that says what to fix; none needs the server to be stopped (SQLite WAL lets the
// running server and a command work on the file at once).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

struct CompetitionInput {
  std::string name;
  std::string endDate;        // YYYY-MM-DD-hh-mm-ss, the server's time zone
  std::string ticketAmount;   // decimal
  std::string description;
  std::string question;
  std::string answer;         // True, False, Yes or No (the app also reads true/false/yes/no)
  std::string rules;
  std::filesystem::path picture;  // copied into the pictures directory
  // A picture uploaded through the console instead: its bytes, with `picture` as its file name.
  std::optional<std::string_view> uploadedPicture;
};

struct AdCreativeInput {
  std::string placement;       // "Rewarded_Android" or "Banner_Android"
  std::string name;
  std::filesystem::path file;  // a video (MP4, WebM, MKV, AVI) or a picture; copied under a safe name
  std::string seconds;         // decimal; how long a rewarded still shows (a video plays its own length)
  std::string link;            // may be empty
};

struct NotificationInput {
  std::string title;
  std::string body;
  std::optional<PlayerId> player;  // nullopt: every player
  std::optional<CompetitionId> competition = std::nullopt;  // the one it announces; tapping it opens that
};

// Where an operator's password comes from: the first line of `from`, or, when that is empty, a
// generated one written to the new file `to` that only its owner can read.
struct OperatorPassword {
  std::filesystem::path from;
  std::filesystem::path to;
};

class AdminCommands {
 public:
  // `store` and `clock` must outlive the commands.
  AdminCommands(Store& store, const Clock& clock, std::filesystem::path picturesDir);

  Result<std::string> AddCompetition(const CompetitionInput& input);
  // Replaces a competition's picture; players then get "NewContent".
  Result<std::string> SetPicture(CompetitionId id, const std::filesystem::path& picture);
  // The same with an uploaded picture's bytes, received under the file name `name`.
  Result<std::string> SetUploadedPicture(CompetitionId id, std::string_view bytes, std::string_view name);
  // One competition a line: id, end date, state, entries, winner, name.
  Result<std::string> ListCompetitions();
  Result<std::string> DrawWinner(CompetitionId id);
  Result<std::string> AddComingSoon(const std::string& name, const std::string& voteTotal);
  // One name a line with its vote total.
  Result<std::string> ListComingSoon();
  Result<std::string> ListPlayers();
  // Every row of the player's ledger: when, the reason, the script (the operator's note for an
  // adjustment), both totals before and after, and the request id.
  Result<std::string> PlayerLedger(PlayerId id);
  // Every wallet recomputed from its ledger; an error listing each difference, each broken chain
  // and each row without a known reason when it finds any.
  Result<std::string> AuditLedger();
  // The operator's correction of a wallet (a goodwill gift, a refund): adds `tickets` and `coins`,
  // either of which may be negative, as a ledger row whose note is `reason`.
  Result<std::string> AdjustWallet(PlayerId id, std::int64_t tickets, std::int64_t coins, const std::string& reason);
  // House ads: add one (active), list them, switch one on or off, and the views of each by result.
  Result<std::string> AddAdCreative(const AdCreativeInput& input);
  Result<std::string> ListAdCreatives();
  Result<std::string> SetAdActive(AdCreativeId id, bool active);
  Result<std::string> AdViews();
  // Queues a push notification for one player or all; the running server sends it to every app
  // that holds its push channel open within a second.
  Result<std::string> SendNotification(const NotificationInput& input);
  // The console's operators: add one, remove one (ending their sessions), list them.
  Result<std::string> AddOperator(const std::string& email, const OperatorPassword& password);
  Result<std::string> RemoveOperator(const std::string& email);
  Result<std::string> ListOperators();
  // Fills an empty database with the demo catalogue and its generated pictures.
  Result<std::string> SeedDemo();

 private:
  Store& store_;
  const Clock& clock_;
  std::filesystem::path picturesDir_;
};

}  // namespace brisk::server
