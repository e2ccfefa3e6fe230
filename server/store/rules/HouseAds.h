#pragma once
// The house ads' rules: the operator's creatives and how their shows ended.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

struct AddAdCreative {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const NewAdCreative& creative;
  std::int64_t at;

  Result<Ruling<AdCreativeId>> operator()(SqlConnection& db) const;
};

// False for an unknown creative.
struct SetAdActive {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  AdCreativeId creative;
  bool active;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Every creative, or only the active ones of `placement` when it is given, in id order.
Result<std::vector<AdCreative>> ListAdCreatives(SqlConnection& db, const std::optional<std::string>& activePlacement);
Result<std::vector<AdViewCount>> AdViewCounts(SqlConnection& db);

}  // namespace brisk::server::rules
