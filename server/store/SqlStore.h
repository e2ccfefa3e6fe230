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
