/*
 * Returns the vote total of one coming-soon competition together with the name that was asked for.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/Votes.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply GetComingSoonCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  const auto name = form.Get(protocol::fields::kComingSoonName);
  auto total = services.votes.Total(name);
  if (!total) return Fault(services, "GetComingSoonComps.php", total.ErrorText(), protocol::kNoData);
  // Reached for an unknown name, and also for an empty or over-long one, which Votes::Total
  // answers without asking the store.
  if (!*total) return std::string(protocol::kNoData);
  return protocol::ReplyOf(protocol::VoteTotalRecord{std::string(name), std::to_string(**total)});
}

}  // namespace brisk::server
