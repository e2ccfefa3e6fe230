/*
 * Carries out the operators' commands on the store and answers each with text to show: a sentence,
 * or a tab-separated table for the lists. A command that changes something checks its input first
 * and writes last, so a refused one leaves the stored records as they were. Failures come back as
 * an Error whose code tells bad input, an unknown id, a broken rule and a clash apart where the
 * command sets one; store failures are passed on unchanged. Nothing is remembered between calls
 * except the store, the clock and the pictures directory.
 */
#include "server/admin/AdminCommands.h"

#include <sodium.h>

#include <sstream>

#include "server/admin/DemoCatalogue.h"
#include "server/admin/PictureImport.h"
#include "server/domain/Catalogue.h"
#include "server/domain/DrawDerivation.h"
#include "server/domain/TextRules.h"
#include "server/domain/Winners.h"
#include "server/store/LedgerReason.h"
#include "protocol/ReplyTags.h"

namespace brisk::server {

AdminCommands::AdminCommands(Store& store, const Clock& clock, std::filesystem::path picturesDir)
    : store_(store), clock_(clock), picturesDir_(std::move(picturesDir)) {}

// The fields are all checked before the picture is imported, so a competition turned down for its
// text brings no picture in.
Result<std::string> AdminCommands::AddCompetition(const CompetitionInput& input) {
  NewCompetition competition;
  competition.name = input.name;
  competition.endDate = input.endDate;
  competition.description = input.description;
  competition.question = input.question;
  competition.answer = input.answer;
  competition.rules = input.rules;
  const auto tickets = ParseTotal(input.ticketAmount);
  if (!tickets) return Error{ErrorCode::Invalid, "the ticket amount must be a whole number from 0 to 2147483647"};
  competition.ticketAmount = *tickets;
  // The check answers with the problem's text, and an empty string means there is none.
  if (auto problem = CompetitionProblem(competition); !problem.empty()) return Error{ErrorCode::Invalid, problem};
  // With uploaded bytes, input.picture is only the name that goes with them; without, it is the
  // path to import from.
  auto picture = BRISK_TRY(input.uploadedPicture
                               ? ImportPictureBytes(*input.uploadedPicture, input.picture.string(), picturesDir_)
                               : ImportPicture(input.picture, picturesDir_));
  competition.picture = picture;
  // Must come before the store call, which takes the competition as it stands at that point.
  GiveDrawSeed(competition);
  auto id = BRISK_TRY(store_.AddCompetition(competition, clock_.Now()));
  std::string note;
  // A past end date is accepted and only remarked on. An end date equal to the present counts as
  // passed, which agrees with ListCompetitions, where "open" needs a later one.
  if (competition.endDate <= clock_.NowLocal()) note = " (its end date has already passed)";
  return "added competition " + std::to_string(id) + " \"" + competition.name + "\" with picture " + picture + note;
}

Result<std::string> AdminCommands::SetPicture(CompetitionId id, const std::filesystem::path& picture) {
  // BRISK_TRY returns a failed read to the caller. What remains is an optional, empty when no
  // competition has this id, and it is tested before the import so that an unknown id imports
  // nothing.
  auto found = BRISK_TRY(store_.FindCompetition(id));
  if (!found) return Error{"no competition " + std::to_string(id)};
  auto name = BRISK_TRY(ImportPicture(picture, picturesDir_));
  BRISK_TRY(store_.SetPicture(id, name));
  return "competition " + std::to_string(id) + " now shows " + name;
}

// Works as SetPicture does, but from bytes in memory, with the name passed along to the import.
Result<std::string> AdminCommands::SetUploadedPicture(CompetitionId id, std::string_view bytes, std::string_view name) {
  auto found = BRISK_TRY(store_.FindCompetition(id));
  if (!found) return Error{ErrorCode::NotFound, "no competition " + std::to_string(id)};
  auto stored = BRISK_TRY(ImportPictureBytes(bytes, name, picturesDir_));
  BRISK_TRY(store_.SetPicture(id, stored));
  return "competition " + std::to_string(id) + " now shows " + stored;
}

Result<std::string> AdminCommands::ListCompetitions() {
  auto list = BRISK_TRY(store_.ListCompetitions());
  // Read once, so every row is judged open or ended against the same moment.
  const auto now = clock_.NowLocal();
  std::ostringstream out;
  out << "id\tends\tstate\tentries\twinner\tname\n";
  for (const auto& [c, entryCount] : list) {
    out << c.id << '\t' << c.endDate << '\t' << (c.endDate > now ? "open" : "ended") << '\t' << entryCount << '\t'
        << c.winnerHandle.value_or("-") << '\t' << c.name << '\n';
  }
  return out.str();
}

// Winners makes the draw and this turns its outcome into words. Only a draw made by this call, or
// a competition closed by it without entries, is a success.
Result<std::string> AdminCommands::DrawWinner(CompetitionId id) {
  auto drawn = BRISK_TRY(Winners(store_, clock_).Draw(id));
  const std::string which = "competition " + std::to_string(id);
  switch (drawn.outcome) {
    case DrawOutcome::Drawn:
      return "the winner of " + which + " is " + drawn.winnerHandle + " (drawn from " +
             std::to_string(drawn.entryCount) + " entries); the winner was notified";
    case DrawOutcome::UnknownCompetition: return Error{ErrorCode::NotFound, "no " + which};
    case DrawOutcome::NotEnded: return Error{ErrorCode::Refused, which + " has not ended yet"};
    case DrawOutcome::AlreadyDrawn:
      // Names the winner already drawn, so repeating the command shows the earlier result and does
      // not pick another.
      return Error{ErrorCode::Conflict, which + " already has its winner: " + drawn.winnerHandle};
    case DrawOutcome::NoEntries:
      // drewNow tells the call that closed the empty competition from a later one. The first
      // succeeds, and a repeat is refused because nothing is left to draw.
      if (drawn.drewNow) return which + " had no entries: it ended as \"No entries\"";
      return Error{ErrorCode::Refused, which + " has no entries, so there is no winner to draw"};
  }
  // Every named outcome returns above; this covers a value outside them, so the function cannot
  // end without a result.
  return Error{"unexpected draw outcome"};
}

Result<std::string> AdminCommands::AddComingSoon(const std::string& name, const std::string& voteTotal) {
  if (auto problem = ComingSoonNameProblem(name); !problem.empty()) return Error{ErrorCode::Invalid, problem};
  // An empty total counts as 0, while text that is not a whole number is still refused.
  const auto votes = ParseTotal(voteTotal.empty() ? "0" : voteTotal);
  if (!votes) return Error{ErrorCode::Invalid, "the vote total must be a whole number from 0 to 2147483647"};
  // The store itself reports whether the name was free: a false value is a taken name, while a
  // failed result is a store problem and returns here.
  auto added = BRISK_TRY(store_.AddComingSoon(name, *votes));
  if (!added) return Error{ErrorCode::Conflict, "a coming-soon competition named \"" + name + "\" exists already"};
  return "added coming-soon competition \"" + name + "\" with " + std::to_string(*votes) + " votes";
}

// Unlike the other lists this one has no heading row, so an empty list gives empty text.
Result<std::string> AdminCommands::ListComingSoon() {
  auto list = BRISK_TRY(store_.ListComingSoon());
  std::string out;
  for (const auto& item : list) out += item.name + "\t" + std::to_string(item.voteTotal) + "\n";
  return out;
}

Result<std::string> AdminCommands::SendNotification(const NotificationInput& input) {
  namespace tags = protocol::tags;
  // Trimming serves the test alone: a title of nothing but spaces is refused, and an accepted one
  // is stored with its spaces.
  if (TrimSpaces(input.title).empty()) return Error{ErrorCode::Invalid, "the title must not be empty"};
  if (auto problem = FieldProblem("the title", input.title, 120, TagsAfter(tags::kPushNotificationRecord, tags::kTitle));
      !problem.empty()) {
    return Error{ErrorCode::Invalid, problem};
  }
  if (auto problem = FieldProblem("the body", input.body, 500, TagsAfter(tags::kPushNotificationRecord, tags::kBody));
      !problem.empty()) {
    return Error{ErrorCode::Invalid, problem};
  }
  std::string to = "every player";
  // No player id means the message is for everyone, and the empty optional is handed to the store
  // as it is.
  if (input.player) {
    // A Lookup has three outcomes and no bool test, so BRISK_TRY does not fit; a failed read and
    // an unknown id are answered separately.
    auto player = store_.FindPlayer(*input.player);
    if (player.Failed()) return player.Failure();
    if (player.IsNotFound()) return Error{ErrorCode::NotFound, "no player has the id " + std::to_string(*input.player)};
    to = "player " + std::to_string(*input.player);
  }
  // The competition is optional, but one that is given must exist before the message is queued.
  if (input.competition) {
    auto competition = BRISK_TRY(store_.FindCompetition(*input.competition));
    if (!competition) {
      return Error{ErrorCode::NotFound, "no competition has the id " + std::to_string(*input.competition)};
    }
  }
  // Nothing is sent from here. The message is only stored, which is why the reply says queued.
  auto id = BRISK_TRY(store_.AddPushMessage(input.player, input.title, input.body, input.competition, clock_.Now()));
  return "queued notification " + std::to_string(id) + " for " + to;
}

Result<std::string> AdminCommands::ListPlayers() {
  auto players = BRISK_TRY(store_.ListPlayers());
  std::ostringstream out;
  out << "id\ttickets\tcoins\thandle\temail\tname\n";
  for (const auto& p : players) {
    out << p.id << '\t' << p.tickets << '\t' << p.coins << '\t' << p.handle << '\t' << p.email << '\t' << p.name << ' '
        << p.surname << '\n';
  }
  return out.str();
}

Result<std::string> AdminCommands::PlayerLedger(PlayerId id) {
  // Looked up first so that an unknown id gives an error, while a known player without ledger rows
  // gets just the heading.
  auto player = store_.FindPlayer(id);
  if (player.Failed()) return player.Failure();
  if (player.IsNotFound()) return Error{"no player " + std::to_string(id)};
  auto entries = BRISK_TRY(store_.Ledger(id));
  std::ostringstream out;
  out << "id\ttime\treason\tscript\ttickets\tcoins\trequest\n";
  for (const auto& e : entries) {
    // The reason is worked out from the row's stored reason, its script and the signed ticket
    // change: 10 -> 7 passes -3. A row that fits no reason is listed as "unknown" and not left
    // out.
    const auto reason = ReasonOfRow(e.reason, e.script, e.newTickets - e.oldTickets);
    out << e.id << '\t' << Clock::LocalText(e.changedAt) << '\t'
        << (reason ? LedgerReasonName(*reason) : std::string_view("unknown")) << '\t' << e.script << '\t'
        << e.oldTickets << " -> " << e.newTickets << '\t' << e.oldCoins << " -> " << e.newCoins << '\t'
        << (e.requestId.empty() ? "-" : e.requestId) << '\n';
  }
  return out.str();
}

Result<std::string> AdminCommands::AuditLedger() {
  auto findings = BRISK_TRY(store_.AuditLedger());
  // Read only for the number of players in the success message.
  auto players = BRISK_TRY(store_.ListPlayers());
  if (findings.empty()) return "every wallet of " + std::to_string(players.size()) + " players matches its ledger\n";
  std::ostringstream out;
  out << findings.size() << " findings:\n";
  for (const AuditFinding& f : findings) {
    out << "player " << f.player;
    // Row 0 marks a finding about the player as a whole, so no row is named.
    if (f.ledgerRow != 0) out << ", ledger row " << f.ledgerRow;
    out << ": " << f.what << '\n';
  }
  // The full report travels as an Error, so a caller that only tests for success still learns that
  // the ledger does not match.
  return Error{out.str()};
}

// The amounts are changes, not new totals, and may be negative; the reply gives the totals that
// result.
Result<std::string> AdminCommands::AdjustWallet(PlayerId id, std::int64_t tickets, std::int64_t coins,
                                                const std::string& reason) {
  if (tickets == 0 && coins == 0) return Error{ErrorCode::Invalid, "give --tickets or --coins: a change of nothing is no adjustment"};
  if (const auto problem = FieldProblem("the reason", reason, 200); !problem.empty()) return Error{ErrorCode::Invalid, problem};
  if (TrimSpaces(reason).empty()) return Error{ErrorCode::Invalid, "give the adjustment's --reason, as the ledger should keep it"};
  // Filled by position. The tickets and the coins have the same type, so swapping them would
  // compile and change the wrong total. The operator's own words go in beside the fixed reason
  // name.
  const WalletChange change{id, tickets, coins, std::string(LedgerReasonName(LedgerReason::OperatorAdjustment)),
                            reason, {}, clock_.Now(), {}};
  auto changed = BRISK_TRY(store_.ChangeWallet(change));
  switch (changed.outcome) {
    case WalletOutcome::UnknownPlayer: return Error{ErrorCode::NotFound, "no player " + std::to_string(id)};
    // The limits are enforced by the store, and the message quotes the totals it returned. With 5
    // tickets held, a change of -8 would make -3 and is refused.
    case WalletOutcome::Refused:
      return Error{ErrorCode::Refused, "player " + std::to_string(id) + " holds " + std::to_string(changed.totals.tickets) + " tickets and " +
                   std::to_string(changed.totals.coins) + " coins: a total would leave 0 to 2147483647"};
    case WalletOutcome::Changed: break;
  }
  return "player " + std::to_string(id) + " now holds " + std::to_string(changed.totals.tickets) + " tickets and " +
         std::to_string(changed.totals.coins) + " coins\n";
}

Result<std::string> AdminCommands::SeedDemo() { return SeedDemoCatalogue(store_, clock_, picturesDir_); }

}  // namespace brisk::server
