#pragma once
// What a rule of the stores is. A rule that writes is a small struct: its inputs as members, a
// call operator that makes its statements on a connection and rules on the outcome, and kRefuses,
// which tells the backend how much of a transaction it needs. The backend owns that transaction:
// the rule never begins, commits or rolls back.

#include <cstdint>
#include <string>
#include <utility>

#include "server/Result.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// When a rule may turn its write down (an unknown player, too few tickets): a refused rule keeps
// nothing of what it did.
enum class Refuses {
  // The rule is one statement, which the database applies whole or not at all.
  InOneStatement,
  // Only before its first change, so a refusal has nothing to take back.
  BeforeChanging,
  // Also after a change, which the backend must then take back.
  AfterChanging,
};

// What a rule decided: its outcome for the caller, and whether its changes are kept.
template <class T>
struct Ruling {
  T outcome;
  bool keep = false;
};

template <class T>
Ruling<T> Keep(T outcome) {
  return Ruling<T>{std::move(outcome), true};
}

template <class T>
Ruling<T> Refuse(T outcome) {
  return Ruling<T>{std::move(outcome), false};
}

// Readers for rows of one column.
inline std::int64_t FirstInt(const SqlRow& row) { return row.Int(0); }
inline std::string FirstText(const SqlRow& row) { return row.Text(0); }

// The outcome type of a rule that writes.
template <class Rule>
using OutcomeOf = decltype(std::declval<const Rule&>()(std::declval<SqlConnection&>()).Value().outcome);

}  // namespace brisk::server::rules
