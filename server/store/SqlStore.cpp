/*
 * Turns storage calls into runs of the rules. Reads hand a rule's function to Reading, which runs
 * it on a connection outside any write. Changes build a rule object from the arguments and hand it
 * to Apply, which runs it in a write transaction and returns once that is committed, refused or
 * failed. Catalogue changes take ChangingCatalogue instead, which also moves the process's
 * catalogue stamp. Where a write may append push events, PushEventsCommitted is called after the
 * write has returned, so that woken listeners find committed rows; a rule may be run again on a
 * retry, so such side effects stay outside it.
 */
#include "server/store/SqlStore.h"

#include "server/store/rules/Catalogue.h"
#include "server/store/rules/ComingSoon.h"
#include "server/store/rules/DailyFigures.h"
#include "server/store/rules/DeviceKeys.h"
#include "server/store/rules/ResetCodes.h"
#include "server/store/rules/Draws.h"
#include "server/store/rules/Emptiness.h"
#include "server/store/rules/Entries.h"
#include "server/store/rules/HouseAds.h"
#include "server/store/rules/Ledger.h"
#include "server/store/rules/Operators.h"
#include "server/store/rules/PasswordChecks.h"
#include "server/store/rules/Players.h"
#include "server/store/rules/PushOutbox.h"
#include "server/store/rules/Sessions.h"

namespace brisk::server {

// The rule object is a temporary, but Apply finishes the whole write before it returns, so the
// rule and the arguments outlive its runs, retries included.
Result<CreatedPlayer> SqlStore::CreatePlayer(const NewPlayer& player, std::int64_t at, const std::string& script) {
  return Apply(rules::CreatePlayer{player, at, script});
}

// The rules:: qualifier matters here and below: inside a member, the bare name would mean
// SqlStore::FindPlayer itself. A failure of the rule comes back inside the answer Reading passes
// on; a failure of the backend to run the read is returned by Reading in its place.
Lookup<Player> SqlStore::FindPlayer(PlayerId id) { return Reading(rules::FindPlayer, id); }

Lookup<Player> SqlStore::FindPlayerByEmailKey(const std::string& emailKey) {
  return Reading(rules::FindPlayerByEmailKey, emailKey);
}

Lookup<Player> SqlStore::FindPlayerByExternalId(const std::string& externalId) {
  return Reading(rules::FindPlayerByExternalId, externalId);
}

// A failed Result means the read did not work, while a successful one holding nullopt means the
// rule had no verifier to give. Test the Result before looking into the optional.
Result<std::optional<std::string>> SqlStore::PasswordVerifier(PlayerId id) {
  return Reading(rules::PasswordVerifier, id);
}

Status SqlStore::SetPasswordVerifier(PlayerId id, const std::string& verifier) {
  return Apply(rules::SetPasswordVerifier{id, verifier});
}

Result<std::vector<Player>> SqlStore::ListPlayers() { return Reading(rules::ListPlayers); }

Result<std::vector<Player>> SqlStore::SearchPlayers(const std::string& text, std::int64_t limit) {
  return Reading(rules::SearchPlayers, text, limit);
}

Result<std::int64_t> SqlStore::EndPlayerSessions(PlayerId player, std::int64_t at) {
  auto ended = Apply(rules::EndPlayerSessions{player, at});
  // The order of the tests matters, as a failed Result has no count to dereference. With 3
  // sessions ended the listeners are woken, with 0 they are not, and the count is returned either
  // way.
  if (ended && *ended > 0) PushEventsCommitted();
  return ended;
}

Result<std::int64_t> SqlStore::CountPlayerSessions(PlayerId player) {
  return Reading(rules::CountPlayerSessions, player);
}

// A refusal by the rule is not an error: Apply stores the outcome before it passes on whether to
// keep the changes, so false arrives in a successful Result. Testing the Result alone tells only
// that the write ran.
Result<bool> SqlStore::AddOperator(const OperatorRecord& record, const std::string& emailKey) {
  return Apply(rules::AddOperator{record, emailKey});
}

Result<bool> SqlStore::RemoveOperator(const std::string& emailKey) { return Apply(rules::RemoveOperator{emailKey}); }

Lookup<OperatorRecord> SqlStore::FindOperator(const std::string& emailKey) {
  return Reading(rules::FindOperator, emailKey);
}

Result<std::vector<OperatorRecord>> SqlStore::ListOperators() { return Reading(rules::ListOperators); }

Status SqlStore::AddOperatorSession(const std::string& tokenHash, OperatorId id, std::int64_t at) {
  return Apply(rules::AddOperatorSession{tokenHash, id, at});
}

Result<std::optional<OperatorSession>> SqlStore::FindOperatorSession(const std::string& tokenHash) {
  return Reading(rules::FindOperatorSession, tokenHash);
}

Result<bool> SqlStore::EndOperatorSession(const std::string& tokenHash) {
  return Apply(rules::EndOperatorSession{tokenHash});
}

Status SqlStore::AppendOperatorLog(const OperatorLogEntry& entry) { return Apply(rules::AppendOperatorLog{entry}); }

Result<std::vector<DayFigures>> SqlStore::DailyFigures(std::int64_t since, std::int64_t until,
                                                        std::int64_t utcOffset) {
  return Reading(rules::DailyFigures, since, until, utcOffset);
}

Result<std::vector<OperatorLogEntry>> SqlStore::OperatorLog(int limit) {
  return Reading(rules::OperatorLog, limit);
}

Result<PasswordCheckState> SqlStore::PasswordChecks(CheckedAccount account, const std::string& address,
                                                    std::int64_t since) {
  return Reading(rules::PasswordChecks, account, address, since);
}

// PasswordChecks and this claim share no transaction, so another request may write between them.
// Go by the outcome of this write, not by the state read earlier.
Result<PasswordClaimOutcome> SqlStore::ClaimPasswordCheck(const PasswordCheckClaim& claim) {
  return Apply(rules::ClaimPasswordCheck{claim});
}

Status SqlStore::ForgetPasswordFailures(CheckedAccount account, std::int64_t before) {
  return Apply(rules::ForgetPasswordFailures{account, before});
}

Status SqlStore::RecordPasswordSuccess(CheckedAccount account, const std::string& address, std::int64_t at) {
  return Apply(rules::RecordPasswordSuccess{account, address, at});
}

Result<std::optional<DeviceKeyState>> SqlStore::DeviceKeyChecks(const std::string& keyHash) {
  return Reading(rules::DeviceKeyChecks, keyHash);
}

// The state can change between DeviceKeyChecks and this write; expected carries what the caller
// saw into the rule's own transaction. The last three arguments are all std::int64_t and fill the
// rule by position, so a swapped pair would still compile.
Result<bool> SqlStore::ClaimDeviceKeyCheck(const std::string& keyHash, const DeviceKeyState& expected,
                                           std::int64_t failures, std::int64_t at, std::int64_t nextCheckAt) {
  return Apply(rules::ClaimDeviceKeyCheck{keyHash, expected, failures, at, nextCheckAt});
}

Status SqlStore::RecordDeviceKeySuccess(const std::string& keyHash) {
  return Apply(rules::RecordDeviceKeySuccess{keyHash});
}

// Both hashes are strings side by side, the new key's first and the replaced one's second; keep
// that order, as the compiler cannot tell them apart.
Status SqlStore::AddDeviceKey(PlayerId player, const std::string& keyHash, const std::string& replacedHash,
                              std::int64_t at, std::int64_t kept) {
  return Apply(rules::AddDeviceKey{player, keyHash, replacedHash, at, kept});
}

Status SqlStore::EndDeviceKeys(PlayerId player) { return Apply(rules::EndDeviceKeys{player}); }

Result<ResetCodeOutcome> SqlStore::AddResetCode(const ResetCodeRequest& request) {
  return Apply(rules::AddResetCode{request});
}

Result<std::optional<ResetCodeState>> SqlStore::LatestResetCode(PlayerId player, std::int64_t since) {
  return Reading(rules::LatestResetCode, player, since);
}

Result<bool> SqlStore::SettleResetCode(std::int64_t id, std::int64_t tries, bool right, std::int64_t at) {
  return Apply(rules::SettleResetCode{id, tries, right, at});
}

Status SqlStore::ForgetResetCodes(std::int64_t before) { return Apply(rules::ForgetResetCodes{before}); }

Status SqlStore::AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) {
  return Apply(rules::AddSession{tokenHash, player, at});
}

Result<std::optional<SessionRecord>> SqlStore::FindSession(const std::string& tokenHash) {
  return Reading(rules::FindSession, tokenHash);
}

// Gets both records in one read. FindSession followed by FindPlayer would be two, with room for a
// write between them.
Result<std::optional<SessionWithPlayer>> SqlStore::FindSessionWithPlayer(const std::string& tokenHash) {
  return Reading(rules::FindSessionWithPlayer, tokenHash);
}

Status SqlStore::TouchSession(const std::string& tokenHash, std::int64_t at) {
  return Apply(rules::TouchSession{tokenHash, at});
}

Result<bool> SqlStore::EndSession(const std::string& tokenHash, std::int64_t at) {
  auto ended = Apply(rules::EndSession{tokenHash, at});
  // Both tests are needed: a run that worked but answered false makes ended true, and it must wake
  // nobody.
  if (ended && *ended) PushEventsCommitted();
  return ended;
}

Status SqlStore::EndOtherSessions(PlayerId player, const std::string& keptTokenHash, std::int64_t at) {
  auto ended = Apply(rules::EndOtherSessions{player, keptTokenHash, at});
  // The Status carries no count, so a successful run wakes the listeners even if there was no
  // other session to end. A backend's PushEventsCommitted has to put up with a wake that brings
  // nothing new.
  if (ended) PushEventsCommitted();
  return ended;
}

Result<std::vector<LedgerEntry>> SqlStore::Ledger(PlayerId id) { return Reading(rules::LedgerOf, id); }

Result<std::vector<LedgerEntry>> SqlStore::LedgerPage(PlayerId id, std::int64_t beforeId, std::int64_t limit) {
  return Reading(rules::LedgerPage, id, beforeId, limit);
}

Result<CompetitionId> SqlStore::AddCompetition(const NewCompetition& competition, std::int64_t at) {
  // The stamp moves after the commit because a reader that saw it move earlier could still load
  // the old rows. It moves whatever Apply answered, so a failed or refused change moves it too.
  return ChangingCatalogue(rules::AddCompetition{competition, at});
}

Result<bool> SqlStore::SetPicture(CompetitionId id, const std::string& picture) {
  return ChangingCatalogue(rules::SetPicture{id, picture});
}

Result<std::vector<Competition>> SqlStore::CatalogueCompetitions(const std::string& nowLocal) {
  return Reading(rules::CatalogueCompetitions, nowLocal);
}

Result<std::vector<ListedCompetition>> SqlStore::ListCompetitions() { return Reading(rules::ListCompetitions); }

Result<std::optional<Competition>> SqlStore::FindCompetition(CompetitionId id) {
  return Reading(rules::FindCompetition, id);
}

Result<std::int64_t> SqlStore::CatalogueVersion() { return Reading(rules::CatalogueVersion); }

// Uses plain Apply although it is named for the catalogue: the process's stamp stays where it is.
Result<bool> SqlStore::MarkCatalogueTaken(const std::string& tokenHash) {
  return Apply(rules::MarkCatalogueTaken{tokenHash});
}

// What the rule does with derive and tell happens inside the transaction and may be repeated on a
// retry, so they must not send or store anything themselves.
Result<DrawResult> SqlStore::DrawWinner(CompetitionId competition, const std::string& nowLocal, std::int64_t at,
                                        const DeriveDraw& derive, const WinnerNotice& tell) {
  auto drawn = ChangingCatalogue(rules::DrawWinner{competition, nowLocal, at, derive, tell});
  // The stamp has already moved by now, whether or not a winner was told. The wake needs both a
  // successful write and winnerTold; a draw that told nobody leaves the listeners alone.
  if (drawn && drawn->winnerTold) PushEventsCommitted();
  return drawn;
}

Result<std::optional<DrawRecord>> SqlStore::FindDrawRecord(CompetitionId competition) {
  return Reading(rules::FindDrawRecord, competition);
}

Result<std::string> SqlStore::ReceiptKey(const std::string& candidate) {
  // Looks for a kept key first, so that the usual call needs no write transaction. A failed read
  // returns here and never leads to making a key.
  auto kept = BRISK_TRY(Reading(rules::StoredReceiptKey));
  if (kept) return *kept;
  // Another caller may have stored a key since the read above, so the rule's answer is returned,
  // not the candidate. Callers must use the returned key.
  return Apply(rules::MakeReceiptKey{candidate});
}

Result<std::vector<CompetitionId>> SqlStore::DueDraws(const std::string& nowLocal) {
  return Reading(rules::DueDraws, nowLocal);
}

Result<bool> SqlStore::AddComingSoon(const std::string& name, std::int64_t voteTotal) {
  return Apply(rules::AddComingSoon{name, voteTotal});
}

Result<std::vector<ComingSoon>> SqlStore::ListComingSoon() { return Reading(rules::ListComingSoon); }

Result<std::optional<std::int64_t>> SqlStore::VoteTotal(const std::string& name) {
  return Reading(rules::VoteTotal, name);
}

Result<AdCreativeId> SqlStore::AddAdCreative(const NewAdCreative& creative, std::int64_t at) {
  return Apply(rules::AddAdCreative{creative, at});
}

Result<std::vector<AdCreative>> SqlStore::ListAdCreatives(const std::optional<std::string>& activePlacement) {
  return Reading(rules::ListAdCreatives, activePlacement);
}

Result<bool> SqlStore::SetAdActive(AdCreativeId id, bool active) { return Apply(rules::SetAdActive{id, active}); }

Result<std::vector<AdViewCount>> SqlStore::AdViewCounts() { return Reading(rules::AdViewCounts); }

Result<std::int64_t> SqlStore::AddPushMessage(std::optional<PlayerId> player, const std::string& title,
                                              const std::string& body, std::optional<CompetitionId> competition,
                                              std::int64_t at) {
  auto id = Apply(rules::AddPushMessage{player, title, body, competition, at});
  // Tests only that the write succeeded; the id itself is not looked at. A failed write has
  // appended nothing to wake anyone for.
  if (id) PushEventsCommitted();
  return id;
}

Result<std::vector<PushMessage>> SqlStore::PushMessagesAfter(std::int64_t afterId, int limit) {
  return Reading(rules::PushMessagesAfter, afterId, limit);
}

Result<std::vector<PushMessage>> SqlStore::PushNotificationsFor(PlayerId player, std::int64_t afterId,
                                                                std::int64_t upToId, std::int64_t since, int limit) {
  return Reading(rules::PushNotificationsFor, player, afterId, upToId, since, limit);
}

Result<std::int64_t> SqlStore::OldestOfNewestNotifications(std::int64_t upToId, std::int64_t count) {
  return Reading(rules::OldestOfNewestNotifications, upToId, count);
}

Result<std::int64_t> SqlStore::LatestPushMessageId() { return Reading(rules::LatestPushMessageId); }

// Wakes no listener, since the wake is meant for appended events.
Result<std::int64_t> SqlStore::PrunePushOutbox(std::int64_t before, std::int64_t kept) {
  return Apply(rules::PrunePushOutbox{before, kept});
}

// The answer holds for the moment of the read only: a write that follows runs in a transaction of
// its own, and others may come before it.
Result<bool> SqlStore::IsEmpty() { return Reading(rules::IsEmpty); }

}  // namespace brisk::server
