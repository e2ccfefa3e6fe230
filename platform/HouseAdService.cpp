/*
 * Fetches ad lists over HTTP, keeps the listed files on disk and plays them, stepped by Pump.
 * Initialize posts one list request per placement; once both are done, Pump turns their records
 * into creatives and starts the downloads. TakeDownload sets a creative's path and Forget clears
 * it, so a non-empty path is the mark of a usable file that IsReady, NextRewarded and the banner
 * share. Show opens a rewarded creative, later Pumps advance it, and Screen hands out the current
 * picture. Listener events are queued and delivered at the end of Pump.
 */
#include "platform/HouseAdService.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <system_error>

#include "platform/ImageDecoder.h"
#include "platform/VideoDecoder.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/TaggedReply.h"

namespace brisk::platform {
namespace {

// A file name as the server lists it: one plain name, never a path.
bool IsPlainFileName(const std::string& name) {
  // The name is appended to both the download directory and the picture URL, so it has to be a
  // single component: "a.png" passes, "a/b.png" and ".." do not.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsVideoFile(const std::filesystem::path& path) { return path.extension() != ".png" && path.extension() != ".jpg"; }

// Whole seconds, never negative: "15" gives 15, "12.5" gives 12, and "-4" or text without a
// leading number gives 0, a length that Show refuses for a still.
float ParseSeconds(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<float>(std::max(value, 0));
}

}  // namespace

// The rewarded ad on screen: a video's decoder and its next picture, or a still.
struct HouseAdService::Playback {
  std::string creativeId;
  std::unique_ptr<VideoDecoder> video;
  std::optional<VideoFrame> upcoming;  // decoded, due later
  ImagePtr picture;
  // A reading of Now(); elapsed is the distance from it as of the last Pump.
  double started = 0.0;
  float length = 0.0f;
  float elapsed = 0.0f;
};

HouseAdService::HouseAdService(HttpClient& http, Logger& log, HouseAdServiceOptions options)
    : http_(http), log_(log), options_(std::move(options)) {}

// Defined here because destroying the Playback pointer needs the full type, which the header only
// declares.
HouseAdService::~HouseAdService() = default;

double HouseAdService::Now() const {
  if (options_.now) return options_.now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HouseAdService::Initialize(const std::string& gameId, bool) {
  // lists_ is filled while the requests run and initialized_ is set when they are cleared, so the
  // two together cover every moment after the first call.
  if (!lists_.empty() || initialized_) return;  // a repeated initialize changes nothing
  std::error_code error;
  std::filesystem::create_directories(options_.directory, error);
  for (const std::string_view placement : {kRewardedPlacement, kBannerPlacement}) {
    protocol::UrlForm form;
    form.Add(std::string(protocol::fields::kGameId), gameId);
    form.Add(std::string(protocol::fields::kPlacement), std::string(placement));
    lists_.push_back(http_.PostForm(options_.serverBaseUrl + std::string(protocol::endpoints::kGetAdCreatives), form,
                                    kListTimeoutSeconds));
  }
}

void HouseAdService::TakeList(const HttpOutcome& outcome) {
  if (!outcome.errorText.empty() || outcome.httpError) {
    log_.Warning("Ads: the ad list did not arrive: " + (outcome.errorText.empty() ? outcome.text : outcome.errorText));
    listeners_.QueueError("the ad list did not arrive");
    return;
  }
  // A reply without ads is a normal answer, so no error is queued.
  if (outcome.text == protocol::kNoData) return;
  for (const std::string_view record : protocol::SplitRecords(outcome.text)) {
    const auto ad = protocol::AdCreativeRecord::Read(record);
    if (!IsPlainFileName(ad.file) || (ad.placement != kRewardedPlacement && ad.placement != kBannerPlacement)) {
      log_.Warning("Ads: creative " + ad.id + " is not one this app can take");
      continue;
    }
    Creative creative{ad.id, ad.placement, ad.file, ParseSeconds(ad.seconds), {}, nullptr};
    creative.download = http_.Get(options_.serverBaseUrl + std::string(protocol::endpoints::kPicturesPrefix) + ad.file,
                                  kFileTimeoutSeconds);
    creatives_.push_back(std::move(creative));
  }
}

void HouseAdService::TakeDownload(Creative& creative) {
  // Moving the handle out also empties creative.download, so Pump takes each result once and a
  // failed download is not tried again.
  const HttpRequestPtr download = std::move(creative.download);  // keeps the outcome alive
  const HttpOutcome& outcome = download->Outcome();
  if (!outcome.errorText.empty() || outcome.httpError) {
    log_.Warning("Ads: creative " + creative.id + " did not download");
    return;
  }
  // A still too large to show, or no picture at all, is never kept: nothing tries to decode it.
  if (!IsVideoFile(creative.file)) {
    if (auto problem = PictureProblem(outcome.bytes); !problem.empty()) {
      log_.Warning("Ads: creative " + creative.id + " is refused: " + problem);
      return;
    }
  }
  const auto path = options_.directory / creative.file;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(outcome.bytes.data()), static_cast<std::streamsize>(outcome.bytes.size()));
  if (!out) {
    log_.Warning("Ads: cannot keep creative " + creative.id + " in " + path.string());
    return;
  }
  // Read before the path is set, so that ready is queued only when the placement goes from no
  // usable file to one, not for each further file.
  const bool wasReady = IsReady(creative.placement);
  creative.path = path;
  if (wasReady || !initialized_) return;
  log_.Log("Ads: " + creative.placement + " is ready");
  listeners_.QueueReady(creative.placement);
}

bool HouseAdService::IsReady(std::string_view placement) const {
  if (!initialized_) return false;
  return std::any_of(creatives_.begin(), creatives_.end(),
                     [&](const Creative& c) { return c.placement == placement && !c.path.empty(); });
}

void HouseAdService::Pump() {
  // Waits until both lists are done. The empty check matters because all_of is true for an empty
  // range. A failed list still counts as done, so the service becomes initialized without its ads.
  if (!lists_.empty() && std::all_of(lists_.begin(), lists_.end(), [](const auto& r) { return r->IsDone(); })) {
    for (const HttpRequestPtr& list : lists_) TakeList(list->Outcome());
    lists_.clear();
    initialized_ = true;
  }
  for (Creative& creative : creatives_) {
    if (creative.download && creative.download->IsDone()) TakeDownload(creative);
  }
  // Decodes until one banner opens, then keeps that picture; hiding the banner leaves it in place,
  // so showing it again needs no decoding.
  if (bannerShown_ && !banner_) {
    for (Creative& c : creatives_) {
      if (c.placement != kBannerPlacement || c.path.empty()) continue;
      DecodedImage decoded = LoadImageFile(c.path);
      if ((banner_ = std::move(decoded.image))) break;
      Forget(c, decoded.errorText);
    }
  }
  if (playback_) AdvancePlayback();
  listeners_.Deliver();
}

HouseAdService::Creative* HouseAdService::NextRewarded() {
  // Round robin from nextRewarded_, passing over banners and creatives without a file. With three
  // creatives, a start at 2 and only index 1 usable, it tries 2, 0, 1 and leaves the next start at
  // 2. With no creatives the loop never runs, so there is no modulo by zero.
  for (std::size_t tried = 0; tried < creatives_.size(); ++tried) {
    Creative& c = creatives_[(nextRewarded_ + tried) % creatives_.size()];
    if (c.placement == kRewardedPlacement && !c.path.empty()) {
      nextRewarded_ = (nextRewarded_ + tried + 1) % creatives_.size();
      return &c;
    }
  }
  return nullptr;
}

void HouseAdService::Show(std::string_view placement) {
  const std::string name(placement);
  // A show during a running ad fails at once and leaves that ad playing.
  Creative* creative = placement == kRewardedPlacement && !playback_ && IsReady(placement) ? NextRewarded()
                                                                                                  : nullptr;
  if (creative == nullptr) {
    listeners_.QueueFinished(name, AdShowResult::kFailed);
    return;
  }
  auto playback = std::make_unique<Playback>();
  playback->creativeId = creative->id;
  std::string errorText;
  if (IsVideoFile(creative->path)) {
    playback->video = VideoDecoder::Open(creative->path.string(), errorText);
    // The first picture is decoded here, so an ad that yields none fails before anything is
    // reported as started.
    if (playback->video) playback->upcoming = playback->video->Next();
    if (playback->upcoming) {
      playback->picture = playback->upcoming->image;
      playback->upcoming.reset();
      playback->length = static_cast<float>(playback->video->Duration());
    }
  } else {
    DecodedImage decoded = LoadImageFile(creative->path);
    playback->picture = std::move(decoded.image);
    errorText = std::move(decoded.errorText);
    playback->length = creative->seconds;
  }
  if (!playback->picture) {
    // What does not open or decode now never will: the next show takes another creative.
    Forget(*creative, errorText);
    listeners_.QueueFinished(name, AdShowResult::kFailed);
    return;
  }
  if (playback->length <= 0.0f) {
    log_.Warning("Ads: creative " + creative->id + " cannot be played");
    listeners_.QueueFinished(name, AdShowResult::kFailed);
    return;
  }
  // Taken after opening and decoding, so that time does not count towards the ad's length or the
  // skip delay.
  playback->started = Now();
  playback_ = std::move(playback);
  listeners_.QueueStarted(name);
}

void HouseAdService::AdvancePlayback() {
  Playback& p = *playback_;
  p.elapsed = static_cast<float>(Now() - p.started);
  if (p.video) {
    // Show the latest picture that is due; decoding stops at the first one due later.
    for (;;) {
      // With pictures due at 0.04, 0.08 and 0.12 and 0.10 seconds elapsed, this passes the first,
      // shows the second and holds the third in upcoming for a later Pump.
      if (!p.upcoming) p.upcoming = p.video->Next();
      if (!p.upcoming) break;
      if (p.upcoming->seconds > p.elapsed) break;
      p.picture = p.upcoming->image;
      p.upcoming.reset();
    }
    // EndPlayback destroys the object p refers to, so nothing may use p after it.
    if (p.video->Failed()) return EndPlayback(AdShowResult::kFailed);
    // Both conditions are needed: the last picture stays up until the full length has passed, and
    // pictures still waiting are shown even beyond it.
    if (!p.upcoming && p.elapsed >= p.length) EndPlayback(AdShowResult::kFinished);
    return;
  }
  if (p.elapsed >= p.length) EndPlayback(AdShowResult::kFinished);
}

void HouseAdService::Forget(Creative& creative, const std::string& why) {
  log_.Warning("Ads: creative " + creative.id + " cannot be played" + (why.empty() ? "" : ": " + why) +
               "; removed it");
  std::error_code error;
  std::filesystem::remove(creative.path, error);
  // The entry itself stays in creatives_, so the indexes and Pump's loop over it remain valid; the
  // empty path takes it out of use.
  creative.path.clear();
}

void HouseAdService::EndPlayback(AdShowResult result) {
  playback_.reset();
  // Show accepts no other placement, so the name need not be stored with the playback.
  listeners_.QueueFinished(std::string(kRewardedPlacement), result);
}

void HouseAdService::Skip() {
  // Compares the time of the last Pump, the same value Screen uses for skippable; a call at 2.9
  // seconds does nothing.
  if (playback_ && playback_->elapsed >= kSkipAfterSeconds) EndPlayback(AdShowResult::kSkipped);
}

void HouseAdService::ShowBanner(std::string_view placement) {
  // Only records the wish; Pump loads the picture once a banner file is there.
  if (placement == kBannerPlacement) bannerShown_ = true;
}

AdScreen HouseAdService::Screen() const {
  AdScreen screen;
  if (playback_) {
    screen.picture = playback_->picture;
    screen.creativeId = playback_->creativeId;
    // Elapsed time can run past the length between Pumps or while pictures remain, so it is
    // capped: 15.02 of 15 reads as 15.
    screen.elapsedSeconds = std::min(playback_->elapsed, playback_->length);
    screen.lengthSeconds = playback_->length;
    screen.skippable = playback_->elapsed >= kSkipAfterSeconds;
  }
  if (bannerShown_) screen.banner = banner_;
  return screen;
}

}  // namespace brisk::platform
