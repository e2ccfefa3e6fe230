/*
 * Keeps the console's operators, their sessions and a log of their actions in SQL, over a
 * connection the caller supplies. The writes wrap their answer in Keep or Refuse, while the reads
 * hand back rows directly. Operators are looked up by e-mail key and sessions by token hash, and a
 * session leads back to its operator through operator_id. Log entries carry the operator's e-mail
 * as text instead of that id, so they still name the operator after RemoveOperator.
 */
#include "server/store/rules/Operators.h"

namespace brisk::server::rules {
namespace {

OperatorRecord ReadOperator(const SqlRow& r) { return OperatorRecord{r.Int(0), r.Text(1), r.Text(2), r.Int(3)}; }

}  // namespace

Result<Ruling<bool>> AddOperator::operator()(SqlConnection& db) const {
  // The conflict clause turns a taken key into zero changed rows instead of an error, so two adds
  // of one key at once cannot both answer true.
  auto added = BRISK_TRY(db.ChangedRows(
      "INSERT INTO operators(email, email_key, password_verifier, created_at) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (email_key) DO NOTHING",
      record.email, emailKey, record.passwordVerifier, record.createdAt));
  return Keep(added == 1);
}

Result<Ruling<bool>> RemoveOperator::operator()(SqlConnection& db) const {
  auto id = BRISK_TRY(db.OneRow("SELECT id FROM operators WHERE email_key = $1", FirstInt, emailKey));
  if (!id) return Refuse(false);
  // The rows that hold the operator's id go before the operator itself, so none of these tables is
  // left naming a missing one. operator_log is not touched.
  BRISK_TRY(db.Run("DELETE FROM operator_sessions WHERE operator_id = $1", *id));
  BRISK_TRY(db.Run("DELETE FROM operator_failures WHERE operator_id = $1", *id));
  BRISK_TRY(db.Run("DELETE FROM operator_check_addresses WHERE operator_id = $1", *id));
  BRISK_TRY(db.Run("DELETE FROM operators WHERE id = $1", *id));
  return Keep(true);
}

Result<Ruling<Done>> AddOperatorSession::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("INSERT INTO operator_sessions(token_hash, operator_id, created_at) VALUES ($1, $2, $3)",
                   SqlBytes{tokenHash}, operatorId, at));
  return Keep(Done{});
}

Result<Ruling<bool>> EndOperatorSession::operator()(SqlConnection& db) const {
  auto ended = BRISK_TRY(db.ChangedRows("DELETE FROM operator_sessions WHERE token_hash = $1", SqlBytes{tokenHash}));
  return Keep(ended > 0);
}

Result<Ruling<Done>> AppendOperatorLog::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("INSERT INTO operator_log(operator_email, acted_at, action, before, after) VALUES ($1, $2, $3, $4, $5)",
                   entry.operatorEmail, entry.actedAt, entry.action, entry.before, entry.after));
  return Keep(Done{});
}

Result<std::optional<OperatorRecord>> FindOperator(SqlConnection& db, const std::string& emailKey) {
  return db.OneRow("SELECT id, email, password_verifier, created_at FROM operators WHERE email_key = $1", ReadOperator,
                   emailKey);
}

Result<std::vector<OperatorRecord>> ListOperators(SqlConnection& db) {
  // The constant holds the verifier's place, because ReadOperator reads by position and needs
  // created_at at index 3. A list thus carries no verifiers.
  return db.AllRows("SELECT id, email, '', created_at FROM operators ORDER BY id", ReadOperator);
}

Result<std::optional<OperatorSession>> FindOperatorSession(SqlConnection& db, const std::string& tokenHash) {
  // The inner join finds no session whose operator row is gone.
  return db.OneRow(
      "SELECT s.operator_id, o.email, s.created_at FROM operator_sessions s JOIN operators o ON o.id = s.operator_id "
      "WHERE s.token_hash = $1",
      [](const SqlRow& r) { return OperatorSession{r.Int(0), r.Text(1), r.Int(2)}; }, SqlBytes{tokenHash});
}

Result<std::vector<OperatorLogEntry>> OperatorLog(SqlConnection& db, int limit) {
  return db.AllRows(
      "SELECT id, operator_email, acted_at, action, before, after FROM operator_log ORDER BY id DESC LIMIT $1",
      [](const SqlRow& r) { return OperatorLogEntry{r.Int(0), r.Text(1), r.Int(2), r.Text(3), r.Text(4), r.Text(5)}; },
      std::int64_t{limit});
}

}  // namespace brisk::server::rules
