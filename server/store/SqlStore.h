#pragma once
// The storage interface over the rules of the stores: each rule is written once, on a
// SqlConnection, and a backend gives only the connections and the transactions around them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/store/CatalogueStamp.h"
#include "server/store/SqlConnection.h"
#include "server/store/Store.h"
#include "server/store/rules/Rule.h"

namespace brisk::server {

class SqlStore : public Store {
 public:
  Result<CreatedPlayer> CreatePlayer(const NewPlayer& player, std::int64_t at, const std::string& script) override;
  Lookup<Player> FindPlayer(PlayerId id) override;
  Lookup<Player> FindPlayerByEmailKey(const std::string& emailKey) override;
  Lookup<Player> FindPlayerByExternalId(const std::string& externalId) override;
  Result<std::optional<std::string>> PasswordVerifier(PlayerId id) override;
  Status SetPasswordVerifier(PlayerId id, const std::string& verifier) override;
  Result<std::vector<Player>> ListPlayers() override;
  Result<std::vector<Player>> SearchPlayers(const std::string& text, std::int64_t limit) override;
  Result<std::int64_t> EndPlayerSessions(PlayerId player, std::int64_t at) override;
  Result<std::int64_t> CountPlayerSessions(PlayerId player) override;

  Result<PasswordCheckState> PasswordChecks(CheckedAccount account, const std::string& address,
                                            std::int64_t since) override;
  Result<PasswordClaimOutcome> ClaimPasswordCheck(const PasswordCheckClaim& claim) override;
  Status ForgetPasswordFailures(CheckedAccount account, std::int64_t before) override;
  Status RecordPasswordSuccess(CheckedAccount account, const std::string& address, std::int64_t at) override;

  Result<std::optional<DeviceKeyState>> DeviceKeyChecks(const std::string& keyHash) override;
  Result<bool> ClaimDeviceKeyCheck(const std::string& keyHash, const DeviceKeyState& expected, std::int64_t failures,
                                   std::int64_t at, std::int64_t nextCheckAt) override;
  Status RecordDeviceKeySuccess(const std::string& keyHash) override;
  Status AddDeviceKey(PlayerId player, const std::string& keyHash, const std::string& replacedHash, std::int64_t at,
                      std::int64_t kept) override;
  Status EndDeviceKeys(PlayerId player) override;

  Result<ResetCodeOutcome> AddResetCode(const ResetCodeRequest& request) override;
  Result<std::optional<ResetCodeState>> LatestResetCode(PlayerId player, std::int64_t since) override;
  Result<bool> SettleResetCode(std::int64_t id, std::int64_t tries, bool right, std::int64_t at) override;
  Status ForgetResetCodes(std::int64_t before) override;

  Status AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) override;
  Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash) override;
  Result<std::optional<SessionWithPlayer>> FindSessionWithPlayer(const std::string& tokenHash) override;
  Status TouchSession(const std::string& tokenHash, std::int64_t at) override;
  Result<bool> EndSession(const std::string& tokenHash, std::int64_t at) override;
  Status EndOtherSessions(PlayerId player, const std::string& keptTokenHash, std::int64_t at) override;

  Result<bool> AddOperator(const OperatorRecord& record, const std::string& emailKey) override;
  Result<bool> RemoveOperator(const std::string& emailKey) override;
  Lookup<OperatorRecord> FindOperator(const std::string& emailKey) override;
  Result<std::vector<OperatorRecord>> ListOperators() override;
  Status AddOperatorSession(const std::string& tokenHash, OperatorId id, std::int64_t at) override;
  Result<std::optional<OperatorSession>> FindOperatorSession(const std::string& tokenHash) override;
  Result<bool> EndOperatorSession(const std::string& tokenHash) override;
  Status AppendOperatorLog(const OperatorLogEntry& entry) override;
  Result<std::vector<OperatorLogEntry>> OperatorLog(int limit) override;
  Result<std::vector<LedgerEntry>> Ledger(PlayerId id) override;
  Result<std::vector<LedgerEntry>> LedgerPage(PlayerId id, std::int64_t beforeId, std::int64_t limit) override;

  Result<CompetitionId> AddCompetition(const NewCompetition& competition, std::int64_t at) override;
  Result<bool> SetPicture(CompetitionId id, const std::string& picture) override;
  Result<std::vector<Competition>> CatalogueCompetitions(const std::string& nowLocal) override;
  Result<std::vector<ListedCompetition>> ListCompetitions() override;
  Result<std::optional<Competition>> FindCompetition(CompetitionId id) override;
  Result<std::int64_t> CatalogueVersion() override;
  Result<bool> MarkCatalogueTaken(const std::string& tokenHash) override;

  Result<DrawResult> DrawWinner(CompetitionId competition, const std::string& nowLocal, std::int64_t at,
                                const DeriveDraw& derive, const WinnerNotice& tell) override;
  Result<std::optional<DrawRecord>> FindDrawRecord(CompetitionId competition) override;
  Result<std::string> ReceiptKey(const std::string& candidate) override;
  Result<std::vector<CompetitionId>> DueDraws(const std::string& nowLocal) override;

  Result<bool> AddComingSoon(const std::string& name, std::int64_t voteTotal) override;
  Result<std::vector<ComingSoon>> ListComingSoon() override;
  Result<std::optional<std::int64_t>> VoteTotal(const std::string& name) override;

  Result<AdCreativeId> AddAdCreative(const NewAdCreative& creative, std::int64_t at) override;
  Result<std::vector<AdCreative>> ListAdCreatives(const std::optional<std::string>& activePlacement) override;
  Result<bool> SetAdActive(AdCreativeId id, bool active) override;
  Result<std::vector<AdViewCount>> AdViewCounts() override;

  Result<std::int64_t> AddPushMessage(std::optional<PlayerId> player, const std::string& title, const std::string& body,
                                      std::optional<CompetitionId> competition,
                                      std::int64_t at) override;
  Result<std::vector<PushMessage>> PushMessagesAfter(std::int64_t afterId, int limit) override;
  Result<std::vector<PushMessage>> PushNotificationsFor(PlayerId player, std::int64_t afterId, std::int64_t upToId,
                                                        std::int64_t since, int limit) override;
  Result<std::int64_t> OldestOfNewestNotifications(std::int64_t upToId, std::int64_t count) override;
  Result<std::int64_t> LatestPushMessageId() override;
  Result<std::int64_t> PrunePushOutbox(std::int64_t before, std::int64_t kept) override;

  Result<std::vector<DayFigures>> DailyFigures(std::int64_t since, std::int64_t until,
                                               std::int64_t utcOffset) override;

  Result<bool> IsEmpty() override;

  Result<OnceReply> ChangeWalletOnce(const RequestKey& key, const WalletChange& change,
                                     const AnswerOf<WalletResult>& answer) override;
  Result<WalletResult> ChangeWallet(const WalletChange& change) override;
  Result<OnceReply> ClaimSteps(const RequestKey& key, const StepClaim& claim, const EarningLimits& limits,
                               const AnswerOf<StepClaimResult>& answer) override;
  Result<bool> StartAdView(const AdViewStart& view) override;
  Result<OnceReply> EndAdView(const RequestKey& key, const AdViewEnd& end, const AnswerOf<AdViewResult>& answer) override;
  Result<std::optional<StoredCoinDrop>> FindCoinDrop(const std::string& dropId) override;
  Result<std::optional<StoredCoinDrop>> OpenCoinDrop(PlayerId player) override;
  Result<OnceReply> StartCoinDrop(const RequestKey& key, const CoinDropStart& start,
                                  const std::optional<CoinDropClaim>& settle, const EarningLimits& limits,
                                  const AnswerOf<CoinDropResult>& answer) override;
  Result<OnceReply> ClaimCoinDrop(const RequestKey& key, const CoinDropClaim& claim, const EarningLimits& limits,
                                  const AnswerOf<CoinDropResult>& answer) override;
  Result<OnceReply> AddEntry(const RequestKey& key, CompetitionId competition, const std::string& nowLocal,
                             std::int64_t at, const AnswerOf<EntryResult>& answer) override;
  Result<OnceReply> CountVote(const RequestKey& key, const std::string& name, std::int64_t sentTotal, std::int64_t at,
                              const AnswerOf<VoteResult>& answer) override;
  Result<std::vector<AuditFinding>> AuditLedger() override;
  Result<std::int64_t> PruneRequestAnswers(std::int64_t before) override;

  const StoreMetrics& Metrics() const override { return metrics_; }

 protected:
  // Counted by the backends as they hand out connections and commit.
  StoreMetrics metrics_;

  // A rule's write on the connection it is given: true keeps its changes, false refuses them.
  using RuleWrite = std::function<Result<bool>(SqlConnection&)>;
  using RuleRead = std::function<Status(SqlConnection&)>;

  // Runs `write` in a transaction of the backend's that suits `refuses`, and returns once its
  // changes are committed (or refused, or failed with the error). A backend may run it again
  // when the database asks for a retry, so it must do nothing but its statements.
  virtual Status Write(rules::Refuses refuses, const RuleWrite& write) = 0;
  // Runs `read` on a connection of the store, outside any write.
  virtual Status Read(const RuleRead& read) = 0;
  // The database's, for the rules with a form of their own on one of them.
  virtual SqlDialect Dialect() const = 0;
  // Called after a write that appended push events has committed: a backend whose commit does not
  // tell the listeners itself wakes them here.
  virtual void PushEventsCommitted() {}

  // Runs `write` once per `key` (rules::RunOnce) in one write, and answers the reply kept for it.
  Result<OnceReply> Once(const RequestKey& key, std::int64_t at, const std::function<Result<std::string>(SqlConnection&)>& write);

  // Runs a rule that writes and answers its outcome.
  template <class Rule>
  Result<rules::OutcomeOf<Rule>> Apply(const Rule& rule);
  // As Apply, for a rule that may move the catalogue version on: the process's catalogue stamp
  // moves after it, so that this process's readers see the change at once.
  template <class Rule>
  Result<rules::OutcomeOf<Rule>> ChangingCatalogue(const Rule& rule);
  // Runs `read(connection, arguments...)` and answers what it answers.
  template <class ReadFn, class... Arguments>
  auto Reading(ReadFn read, const Arguments&... arguments)
      -> std::invoke_result_t<ReadFn, SqlConnection&, const Arguments&...>;
};

template <class Rule>
Result<rules::OutcomeOf<Rule>> SqlStore::Apply(const Rule& rule) {
  std::optional<rules::OutcomeOf<Rule>> outcome;
  auto written = Write(rules::RefusesOf<Rule>(Dialect()), [&](SqlConnection& db) -> Result<bool> {
    auto ruling = rule(db);
    if (!ruling) return ruling.Failure();
    outcome = std::move(ruling->outcome);
    return ruling->keep;
  });
  if (!written) return written.Failure();
  return std::move(*outcome);
}

template <class Rule>
Result<rules::OutcomeOf<Rule>> SqlStore::ChangingCatalogue(const Rule& rule) {
  auto outcome = Apply(rule);
  MoveCatalogueStampOn();
  return outcome;
}

template <class ReadFn, class... Arguments>
auto SqlStore::Reading(ReadFn read, const Arguments&... arguments)
    -> std::invoke_result_t<ReadFn, SqlConnection&, const Arguments&...> {
  std::optional<std::invoke_result_t<ReadFn, SqlConnection&, const Arguments&...>> answer;
  auto ran = Read([&](SqlConnection& db) -> Status {
    answer.emplace(read(db, arguments...));
    return Done{};
  });
  if (!ran) return ran.Failure();
  return std::move(*answer);
}

}  // namespace brisk::server
