#pragma once
// The storage interface over the rules of the stores: each rule is written once, on a
// SqlConnection, and a backend gives only the connections and the transactions around them.

#include <functional>
#include <optional>
#include <utility>

#include "server/store/SqlConnection.h"
#include "server/store/Store.h"
#include "server/store/rules/Rule.h"

namespace brisk::server {

class SqlStore : public Store {
 public:
  Result<bool> SetTotals(PlayerId id, std::int64_t tickets, std::int64_t coins, std::int64_t at,
                         const std::string& script) override;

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

 protected:
  // A rule's write on the connection it is given: true keeps its changes, false refuses them.
  using RuleWrite = std::function<Result<bool>(SqlConnection&)>;
  using RuleRead = std::function<Status(SqlConnection&)>;

  // Runs `write` in a transaction of the backend's that suits `refuses`, and returns once its
  // changes are committed (or refused, or failed with the error). A backend may run it again
  // when the database asks for a retry, so it must do nothing but its statements.
  virtual Status Write(rules::Refuses refuses, const RuleWrite& write) = 0;
  // Runs `read` on a connection of the store, outside any write.
  virtual Status Read(const RuleRead& read) = 0;

  // Runs `write` once per `key` (rules::RunOnce) in one write, and answers the reply kept for it.
  Result<OnceReply> Once(const RequestKey& key, std::int64_t at, const std::function<Result<std::string>(SqlConnection&)>& write);

  // Runs a rule that writes and answers its outcome.
  template <class Rule>
  Result<rules::OutcomeOf<Rule>> Apply(const Rule& rule);
  // Runs `read(connection)` and answers what it answers.
  template <class ReadFn>
  auto Reading(ReadFn read) -> std::invoke_result_t<ReadFn, SqlConnection&>;
};

template <class Rule>
Result<rules::OutcomeOf<Rule>> SqlStore::Apply(const Rule& rule) {
  std::optional<rules::OutcomeOf<Rule>> outcome;
  auto written = Write(Rule::kRefuses, [&](SqlConnection& db) -> Result<bool> {
    auto ruling = rule(db);
    if (!ruling) return Error{ruling.ErrorText()};
    outcome = std::move(ruling->outcome);
    return ruling->keep;
  });
  if (!written) return Error{written.ErrorText()};
  return std::move(*outcome);
}

template <class ReadFn>
auto SqlStore::Reading(ReadFn read) -> std::invoke_result_t<ReadFn, SqlConnection&> {
  std::optional<std::invoke_result_t<ReadFn, SqlConnection&>> answer;
  auto ran = Read([&](SqlConnection& db) -> Status {
    answer.emplace(read(db));
    return Done{};
  });
  if (!ran) return Error{ran.ErrorText()};
  return std::move(*answer);
}

}  // namespace brisk::server
