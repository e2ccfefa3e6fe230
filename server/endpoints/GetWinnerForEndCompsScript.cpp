/*
 * Answers who won an ended competition, keeping apart a failed look-up, no winner to tell and a
 * draw that had no entries.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTexts.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// Found by "idstring"; "compnamestring" names the competition for people reading the request.
ScriptReply GetWinnerForEndCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto winner = services.catalogue.WinnerOf(form.Get(protocol::fields::kId));
  if (!winner) return Fault(services, "GetWinnerForEndComps.php", winner.ErrorText(), protocol::kNoData);
  if (!*winner) return std::string(protocol::kNoData);
  // Tested before the record is written, since a competition without entries has no winner to put
  // in it.
  if ((*winner)->noEntries) return std::string(protocol::replies::kNoEntries);
  return protocol::ReplyOf(**winner);
}

}  // namespace brisk::server
