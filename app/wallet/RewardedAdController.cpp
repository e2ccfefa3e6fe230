/*
 * Takes an ad from the player's press to its reward and reports both ends of it to the server. The
 * press sets a flag that makes the service's callbacks count for this controller. The start
 * callback then launches one report and the end callback another, which waits for the first
 * because it sends the view id that one received. For a watched ad the subclass hook runs last,
 * and the view id and paid coins it can read are set just for that call.
 */
#include "app/wallet/RewardedAdController.h"

#include <utility>

#include "app/core/AppContext.h"
#include "app/core/OperationId.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"

namespace brisk::app::wallet {

namespace {

// The results as ReportAd.php names them.
std::string ResultText(platform::AdShowResult result) {
  switch (result) {
    case platform::AdShowResult::kFinished: return "finished";
    case platform::AdShowResult::kSkipped: return "skipped";
    case platform::AdShowResult::kFailed: return "failed";
  }
  // Reached only by a value outside the enumerators, which is reported as a failure.
  return "failed";
}

}  // namespace

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

RewardedAdController::RewardedAdController(AppContext& context)
    : gameId(context.Platform().config.adsGameId), context_(context) {}

RewardedAdController::~RewardedAdController() { LeaveAdService(); }

void RewardedAdController::JoinAdService() {
  platform::AdService& ads = *context_.Platform().ads;
  // Registered before Initialize, so that a callback sent during initialization is not missed.
  ads.AddListener(*this);
  listening_ = true;
  if (!ads.IsInitialized()) ads.Initialize(gameId, false);
  // The ready callback may have gone out before this screen opened.
  if (ads.IsReady(mySurfacingId)) OnRewardedReady();
}

void RewardedAdController::LeaveAdService() {
  // OnDestroy and the destructor both come here; the flag makes the second call a no-op.
  if (!listening_) return;
  context_.Platform().ads->RemoveListener(*this);
  listening_ = false;
}

bool RewardedAdController::RewardedReady() const { return context_.Platform().ads->IsReady(mySurfacingId); }

void RewardedAdController::ShowRewardedVideo() {
  if (AdUnderWay()) return;
  mySurfacingId = platform::kRewardedPlacement;
  // Set before Show, so that a callback sent from inside Show already counts as this controller's.
  askedForAd_ = true;
  context_.Platform().ads->Show(mySurfacingId);
}

void RewardedAdController::OnAdReady(const std::string& placement) {
  if (placement == mySurfacingId) OnRewardedReady();
}

void RewardedAdController::OnAdStarted(const std::string&) {
  if (!askedForAd_) return;
  adStarted_ = true;
  // Kept from the start, so that both reports name the same creative.
  creative_ = context_.Platform().ads->Screen().creativeId;
  // If the start report gets no id, the end must not go out with the id of an earlier ad.
  viewId_.clear();
  startReport_ = StartCoroutine(ReportStart());
  OnOwnAdStarted();
}

void RewardedAdController::OnAdFinished(const std::string&, platform::AdShowResult result) {
  if (!askedForAd_) return;
  askedForAd_ = false;
  OnOwnAdEnded();
  switch (result) {
    case platform::AdShowResult::kFailed:
      context_.Log().Warning(kFailedWarning);
      OnOwnAdFailed();
      break;
    case platform::AdShowResult::kSkipped:
      OnOwnAdSkipped();
      break;
    case platform::AdShowResult::kFinished:
      break;
  }
  // Runs for skipped and failed ads too; until it is done, AdUnderWay() turns a new press away.
  endReport_ = StartCoroutine(ReportEnd(result));
}

engine::Routine<> RewardedAdController::ReportStart() {
  const MoneyAnswer answer = co_await Report("started", std::string(AdPurpose()));
  if (answer.kind == MoneyAnswer::Kind::kDone) viewId_ = answer.reply.Get(protocol::tags::kViewID);
}

engine::Routine<> RewardedAdController::ReportEnd(platform::AdShowResult result) {
  // The end names the view the start was given; an ad that failed at once had no start.
  co_await engine::WaitUntil([this] { return startReport_.IsDone(); });
  const bool watched = result == platform::AdShowResult::kFinished;
  std::int64_t paidCoins = 0;
  // Reads and resets the flag in one step, so the next ad begins with it cleared.
  if (std::exchange(adStarted_, false)) {
    const MoneyAnswer answer = co_await Report(ResultText(result), viewId_);
    if (answer.kind == MoneyAnswer::Kind::kSessionRefused) co_return;
    // With a refusal or no answer the coins stay 0, yet the hook below still runs for a watched
    // ad.
    if (answer.kind == MoneyAnswer::Kind::kDone) paidCoins = ParseTotal(answer.reply.Get(protocol::tags::kPaidCoins));
  }
  if (!watched) co_return;
  // Moved out, so that the member is empty again and the view is handed over once.
  watchedView_ = std::exchange(viewId_, {});
  paidCoins_ = paidCoins;
  OnOwnAdWatched();
  watchedView_.clear();
  paidCoins_ = 0;
}

engine::Routine<MoneyAnswer> RewardedAdController::Report(std::string result, std::string purposeOrView) {
  namespace fields = protocol::fields;
  const platform::SettingsStore& settings = context_.Settings();
  // Worked out before `result` is moved into the form; it picks the last field's name, the purpose
  // for a start and the view id for an end.
  const bool started = result == "started";
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), settings.GetText(keys::UserID))
      .Add(std::string(fields::kUserEmail), settings.GetText(keys::Email))
      .Add(std::string(fields::kCreative), creative_)
      .Add(std::string(fields::kAdResult), std::move(result))
      .Add(std::string(started ? fields::kAdPurpose : fields::kView), std::move(purposeOrView));
  MoneyAnswer answer =
      co_await SendMoneyRequest(context_, protocol::endpoints::kReportAd, std::move(form), NewRequestId());
  // The start and the end of one view may both meet the refusal; the player is logged out once.
  if (answer.kind == MoneyAnswer::Kind::kSessionRefused && loggingOut_.IsDone()) {
    loggingOut_ = StartCoroutine(EndRefusedSession(context_, nullptr));
  }
  co_return answer;
}

}  // namespace brisk::app::wallet
