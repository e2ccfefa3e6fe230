/*
 * Posts the tile's competition name to the server and shows the vote total from the reply as text,
 * without parsing it. Vote waits for the answer and passes it to GetName. VoteThisComp gives the
 * name to the panel's GreenLightManager, which calls GetCompTotal again after a completed vote.
 */
#include "app/competitions/GreenLightCompInfo.h"

#include "app/competitions/GreenLightManager.h"
#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::competitions {

void GreenLightCompInfo::VoteThisComp() {
  if (GLGB == nullptr) return;
  GLGB->SetActive(true);
  if (auto* panel = GLGB->GetComponent<GreenLightManager>()) panel->CompName = CompName;
}

void GreenLightCompInfo::GetCompTotal() { StartCoroutine(Vote(CompName)); }

// The name comes by value, so the coroutine has its own copy for as long as it runs.
engine::Routine<> GreenLightCompInfo::Vote(std::string CompName) {
  protocol::UrlForm form;
  form.Add(std::string(protocol::fields::kComingSoonName), std::move(CompName));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetAllComingSoonComps), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), nullptr, OnNetworkError::LogOnly)) co_return;
  wwwText = request->Outcome().text;
  if (wwwText != protocol::kNoData) GetName(wwwText);
}

void GreenLightCompInfo::GetName(const std::string& wwtext) {
  VoteTotal = protocol::GetDataValue(wwtext, protocol::tags::kVoteTotal);
  if (VoteTotalTXT != nullptr) VoteTotalTXT->SetText(VoteTotal);
}

}  // namespace brisk::app::competitions
