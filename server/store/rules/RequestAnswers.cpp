/*
 * Makes a write happen once per player and request id, by storing its answer under that key.
 * RunOnce claims the key, runs the write and fills in the answer, or hands back the stored one. It
 * neither opens nor commits a transaction, so it relies on the caller to hold one around it and to
 * roll back on an error.
 */
#include "server/store/rules/RequestAnswers.h"


namespace brisk::server::rules {
namespace {

struct KeptAnswer {
  std::string script;
  std::string fingerprint;
  std::string answer;
};

}  // namespace

Result<OnceReply> RunOnce(SqlConnection& db, const RequestKey& key, std::int64_t at, const OnceWrite& write) {
  // Claiming the key first makes a copy that arrives at the same moment wait on the key's row
  // until this one commits, and then find its answer; it never acts a second time.
  auto claimed = BRISK_TRY(db.OneRow("INSERT INTO request_answers(player_id, request_id, script, fingerprint, answer, "
                                      "answered_at) VALUES ($1, $2, $3, $4, '', $5) "
                                      "ON CONFLICT (player_id, request_id) DO NOTHING RETURNING id",
                                      [](const SqlRow& r) { return r.Int(0); }, key.player, key.requestId,
                                      key.script, key.fingerprint, at));
  if (!claimed) {
    auto kept = BRISK_TRY(db.OneRow("SELECT script, fingerprint, answer FROM request_answers "
                                     "WHERE player_id = $1 AND request_id = $2",
                                     [](const SqlRow& r) { return KeptAnswer{r.Text(0), r.Text(1), r.Text(2)}; },
                                     key.player, key.requestId));
    if (!kept) return Error{"the answer kept for request " + key.requestId + " is missing"};
    // The same id with another script or other fields is a different request, so the stored answer
    // is not given out for it.
    if (kept->script != key.script || kept->fingerprint != key.fingerprint) return OnceReply{OnceKind::OtherFields, {}};
    return OnceReply{OnceKind::Repeat, kept->answer};
  }
  // If the write fails, the claimed row still has its blank answer. Only a rollback frees the key
  // for another try.
  auto answer = BRISK_TRY(write(db));
  BRISK_TRY(db.Run("UPDATE request_answers SET answer = $1 WHERE id = $2", answer, *claimed));
  return OnceReply{OnceKind::Fresh, std::move(answer)};
}

Result<std::int64_t> PruneRequestAnswers(SqlConnection& db, std::int64_t before) {
  // Returns the deleted ids so that their number can be counted.
  auto pruned = BRISK_TRY(db.AllRows("DELETE FROM request_answers WHERE answered_at < $1 RETURNING id",
                                      [](const SqlRow& r) { return r.Int(0); }, before));
  return static_cast<std::int64_t>(pruned.size());
}

}  // namespace brisk::server::rules
