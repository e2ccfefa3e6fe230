/*
 * Holds one fixed description of the database's tables and turns a table's columns into the text
 * an SQL statement needs. StoreTables builds the list once and hands out the same object to each
 * caller, and ColumnList reads one entry of it. The column order written here decides both the
 * order of names in that text and the order of the values in a RowValues, so the two match by
 * position alone. Nothing here asks a database what it holds: a schema change has to be repeated
 * in this list by hand.
 */
#include "server/store/Tables.h"

namespace brisk::server {

// The list is built on the first call, which C++ makes safe against several threads arriving
// together, and the reference stays good for the rest of the program's normal run. Callers share
// it, so it is const.
const std::vector<Table>& StoreTables() {
  // Short names keep the list readable. Bytes is spelled out where it occurs, because the kind
  // belongs to the table and not to the column's name: session_hash is Text in push_outbox but
  // Bytes in ad_view_grants.
  constexpr auto kInt = ColumnKind::Integer;
  constexpr auto kText = ColumnKind::Text;
  // Add a table after the ones its rows refer to: players stands before sessions, coming_soon
  // before votes, ad_creatives before ad_views. The key column goes first in each entry. The
  // trailing true on catalogue_state sets schemaMadeRow; entries without it keep false.
  static const std::vector<Table> tables = {
      {"players",
       {{"id", kInt}, {"name", kText}, {"surname", kText}, {"email", kText}, {"email_key", kText}, {"cell", kText},
        {"referral_code", kText}, {"external_id", kText}, {"password_verifier", kText}, {"handle", kText},
        {"tickets", kInt}, {"coins", kInt}, {"catalogue_taken", kInt}, {"created_at", kInt}}},
      {"sessions", {{"token_hash", ColumnKind::Bytes}, {"player_id", kInt}, {"created_at", kInt}, {"last_used_at", kInt}}},
      {"wallet_ledger",
       {{"id", kInt}, {"player_id", kInt}, {"old_tickets", kInt}, {"old_coins", kInt}, {"new_tickets", kInt},
        {"new_coins", kInt}, {"changed_at", kInt}, {"script", kText}, {"reason", kText}, {"request_id", kText},
        {"detail", kText}}},
      {"competitions",
       {{"id", kInt}, {"name", kText}, {"end_date", kText}, {"ticket_amount", kInt}, {"description", kText},
        {"question", kText}, {"answer", kText}, {"rules", kText}, {"picture", kText}, {"created_at", kInt},
        {"winner_entry_id", kInt}, {"drawn_at", kInt}, {"draw_seed", kText}, {"draw_commitment", kText},
        {"entry_list_hash", kText}, {"winning_line", kInt}}},
      {"entries", {{"id", kInt}, {"competition_id", kInt}, {"player_id", kInt}, {"entered_at", kInt}}},
      {"coming_soon", {{"id", kInt}, {"name", kText}, {"vote_total", kInt}}},
      {"votes", {{"id", kInt}, {"coming_soon_id", kInt}, {"player_id", kInt}, {"voted_at", kInt}}},
      {"catalogue_state", {{"singleton", kInt}, {"version", kInt}}, true},
      {"draw_keys", {{"singleton", kInt}, {"receipt_key", kText}}},
      {"ad_creatives",
       {{"id", kInt}, {"placement", kText}, {"name", kText}, {"file", kText}, {"seconds", kInt}, {"link", kText},
        {"active", kInt}, {"created_at", kInt}, {"watch_seconds", kInt}}},
      {"ad_views", {{"id", kInt}, {"creative_id", kInt}, {"player_id", kInt}, {"result", kText}, {"viewed_at", kInt}}},
      {"push_outbox",
       {{"id", kInt}, {"player_id", kInt}, {"title", kText}, {"body", kText}, {"created_at", kInt},
        {"ends_sessions", kInt}, {"session_hash", kText}, {"competition_id", kInt}}},
      {"password_check_addresses",
       {{"id", kInt}, {"player_id", kInt}, {"address", kText}, {"next_check_at", kInt}, {"succeeded_at", kInt}}},
      {"password_failures", {{"id", kInt}, {"player_id", kInt}, {"address", kText}, {"failed_at", kInt}}},
      {"device_keys",
       {{"id", kInt}, {"key_hash", ColumnKind::Bytes}, {"player_id", kInt}, {"issued_at", kInt}, {"failures", kInt},
        {"last_failed_at", kInt}, {"next_check_at", kInt}}},
      {"request_answers",
       {{"id", kInt}, {"player_id", kInt}, {"request_id", kText}, {"script", kText}, {"fingerprint", kText},
        {"answer", kText}, {"answered_at", kInt}}},
      {"ad_view_grants",
       {{"id", kInt}, {"view_id", kText}, {"player_id", kInt}, {"session_hash", ColumnKind::Bytes},
        {"creative_id", kInt}, {"purpose", kText}, {"started_at", kInt}, {"ended_at", kInt}, {"finished", kInt},
        {"used_at", kInt}}},
      {"coin_drops",
       {{"id", kInt}, {"drop_id", kText}, {"player_id", kInt}, {"board_version", kInt}, {"seed", kInt}, {"cost", kInt},
        {"started_at", kInt}, {"claimed_at", kInt}, {"claimed_day", kText}, {"release_x", kInt}, {"slot", kInt},
        {"paid_coins", kInt}, {"paid_tickets", kInt}}},
      {"step_claims",
       {{"id", kInt}, {"player_id", kInt}, {"claimed_at", kInt}, {"claimed_day", kText}, {"steps_asked", kInt},
        {"steps_paid", kInt}, {"coins_paid", kInt}}},
      {"operators",
       {{"id", kInt}, {"email", kText}, {"email_key", kText}, {"password_verifier", kText}, {"created_at", kInt}}},
      {"operator_sessions", {{"token_hash", ColumnKind::Bytes}, {"operator_id", kInt}, {"created_at", kInt}}},
      {"operator_check_addresses",
       {{"id", kInt}, {"operator_id", kInt}, {"address", kText}, {"next_check_at", kInt}, {"succeeded_at", kInt}}},
      {"operator_failures", {{"id", kInt}, {"operator_id", kInt}, {"address", kText}, {"failed_at", kInt}}},
      {"password_reset_codes",
       {{"id", kInt}, {"player_id", kInt}, {"address", kText}, {"requested_at", kInt}, {"code_hash", kText},
        {"tries", kInt}, {"used_at", kInt}}},
      {"operator_log",
       {{"id", kInt}, {"operator_email", kText}, {"acted_at", kInt}, {"action", kText}, {"before", kText},
        {"after", kText}}},
  };
  return tables;
}

// For votes this gives "id, coming_soon_id, player_id, voted_at". Names go in as they stand,
// without quotes, so a column name that SQL would accept only in quotes cannot simply be added to
// the list.
std::string ColumnList(const Table& table) {
  std::string list;
  // The separator goes before each name except the first, which is recognised by the list still
  // being empty, so no comma is left at the end. A table without columns gives an empty string.
  for (const auto& column : table.columns) list += (list.empty() ? "" : ", ") + column.name;
  return list;
}

}  // namespace brisk::server
