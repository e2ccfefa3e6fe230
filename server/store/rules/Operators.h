#pragma once
// The rules of the console's operators: their accounts, their sessions and the operator log.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// A new operator; false when the e-mail key is taken.
struct AddOperator {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const OperatorRecord& record;
  const std::string& emailKey;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Removes the operator of `emailKey` with its sessions and its password checks; false when
// there was none.
struct RemoveOperator {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const std::string& emailKey;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

struct AddOperatorSession {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& tokenHash;
  OperatorId operatorId;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// Ends one session; false when there was none.
struct EndOperatorSession {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& tokenHash;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

struct AppendOperatorLog {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const OperatorLogEntry& entry;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

Result<std::optional<OperatorRecord>> FindOperator(SqlConnection& db, const std::string& emailKey);
Result<std::vector<OperatorRecord>> ListOperators(SqlConnection& db);
// The session with its operator's e-mail, in one query.
Result<std::optional<OperatorSession>> FindOperatorSession(SqlConnection& db, const std::string& tokenHash);
// The newest `limit` entries of the log, newest first.
Result<std::vector<OperatorLogEntry>> OperatorLog(SqlConnection& db, int limit);

}  // namespace brisk::server::rules
