#pragma once
// The rules of the wallet as the store runs them: each request that moves value, run once per
// request key through the answers kept (RunOnce); the operator's change; an issued ad view; and
// the pruning of kept answers. Each decides its refusals before its first change, and a
// request's refusal is kept as its answer, so only a fault takes a write back.

#include <cstdint>
#include <functional>
#include <string>

#include "server/store/EarningRecords.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// `write` once per `key`: its answer, or the one kept for an earlier request with the key.
struct AnswerOnce {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const RequestKey& key;
  std::int64_t at;
  const std::function<Result<std::string>(SqlConnection&)>& write;

  Result<Ruling<OnceReply>> operator()(SqlConnection& db) const;
};

// The operator's change of a wallet; refused whole when a total would leave its bounds.
struct ChangeWallet {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const WalletChange& change;

  Result<Ruling<WalletResult>> operator()(SqlConnection& db) const;
};

// Issues a view of an active rewarded creative; refused (false) for an unknown one.
struct IssueAdView {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const AdViewStart& view;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Forgets the answers kept for requests answered before `before`; how many.
struct PruneAnswers {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::int64_t before;

  Result<Ruling<std::int64_t>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
