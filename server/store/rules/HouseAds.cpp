/*
 * Stores the operator's ad creatives, switches them on and off, and counts their views by result.
 * Both listings share one column list and one reader, which have to change together.
 */
#include "server/store/rules/HouseAds.h"

namespace brisk::server::rules {
namespace {

// Joined to the clause after it as adjacent string literals, so the trailing space is needed.
#define BRISK_SELECT_CREATIVES "SELECT id, placement, name, file, seconds, link, active FROM ad_creatives "

AdCreative ReadCreative(const SqlRow& r) {
  return AdCreative{r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Int(4), r.Text(5), r.Int(6) != 0};
}

}  // namespace

// A new creative starts active. The id comes from the insert itself through RETURNING, so no
// second query has to find the row.
Result<Ruling<AdCreativeId>> AddAdCreative::operator()(SqlConnection& db) const {
  const auto& c = creative;
  auto id =
      BRISK_TRY(db.OneRow("INSERT INTO ad_creatives(placement, name, file, seconds, link, active, created_at, "
                          "watch_seconds) VALUES ($1, $2, $3, $4, $5, 1, $6, $7) RETURNING id",
                          FirstInt, c.placement, c.name, c.file, c.seconds, c.link, at, c.watchSeconds));
  if (!id) return Error{"the new creative was not stored"};
  return Keep(*id);
}

Result<Ruling<bool>> SetAdActive::operator()(SqlConnection& db) const {
  auto changed =
      BRISK_TRY(db.ChangedRows("UPDATE ad_creatives SET active = $1 WHERE id = $2", active ? 1 : 0, creative));
  // Counts the rows matched by id, so 0 means the creative does not exist.
  return Keep(changed > 0);
}

Result<std::vector<AdCreative>> ListAdCreatives(SqlConnection& db, const std::optional<std::string>& activePlacement) {
  if (!activePlacement) return db.AllRows(BRISK_SELECT_CREATIVES "ORDER BY id", ReadCreative);
  return db.AllRows(BRISK_SELECT_CREATIVES "WHERE placement = $1 AND active = 1 ORDER BY id", ReadCreative,
                    *activePlacement);
}

Result<std::vector<AdViewCount>> AdViewCounts(SqlConnection& db) {
  // A creative and result with no views gives no row, not a count of 0.
  return db.AllRows(
      "SELECT creative_id, result, count(*) FROM ad_views GROUP BY creative_id, result ORDER BY creative_id, result",
      [](const SqlRow& r) { return AdViewCount{r.Int(0), r.Text(1), r.Int(2)}; });
}

}  // namespace brisk::server::rules
