#include <string>

#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {
namespace {

namespace tags = protocol::tags;

// The record as tools/verify-draw reads it: the commitment and the count, and once drawn the
// list's hash, the seed, the winning line and the winner; then one record per entry.
std::string DrawRecordReply(const Catalogue::PublishedDraw& draw) {
  const auto& record = draw.record;
  protocol::TaggedReplyBuilder reply;
  reply.Add(tags::kCommitment, record.commitment);
  reply.Add(tags::kEntries, std::to_string(draw.pseudonyms.size()));
  // Before the winner's handle, which is made from a name the player chose.
  if (!draw.askersPseudonym.empty()) reply.Add(tags::kYours, draw.askersPseudonym);
  if (record.drawn) {
    reply.Add(tags::kListHash, record.listHash);
    reply.Add(tags::kSeed, record.seed);
    if (record.winningLine) reply.Add(tags::kWinningLine, std::to_string(*record.winningLine));
    if (record.winnerHandle) reply.Add(tags::kWinner, *record.winnerHandle);
  }
  reply.EndRecord();
  for (std::size_t i = 0; i < draw.pseudonyms.size(); ++i) {
    reply.Add(tags::kNumber, std::to_string(i + 1)).Add(tags::kPseudonym, draw.pseudonyms[i]).EndRecord();
  }
  return reply.Take();
}

}  // namespace

// Found by "idstring". Anyone may ask: the record holds pseudonyms, never a player's id or name
// beyond the winner's public handle, and the seed only once the winner is stored. A player who also
// sends their session ("userIDstring", "userEmailstring", "tokenstring") is told their own
// pseudonym, and no one else's; a session that does not hold is answered as anyone.
ScriptReply GetDrawRecordScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  std::optional<PlayerId> asker;
  if (!form.Get(fields::kToken).empty()) {
    const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
    if (acting.Found()) asker = acting.Record().id;
  }
  auto draw = services.catalogue.DrawRecordOf(form.Get(fields::kId), asker);
  if (!draw) return Fault(services, "GetDrawRecord.php", draw.ErrorText(), protocol::kNoData);
  if (!*draw) return std::string(protocol::kNoData);
  if ((*draw)->record.commitment.empty()) return std::string(protocol::replies::kNoRecord);
  return DrawRecordReply(**draw);
}

}  // namespace brisk::server
