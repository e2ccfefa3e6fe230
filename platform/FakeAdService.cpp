/*
 * Plays an ad service whose progress the test drives, queueing each callback in the listener list
 * until Pump delivers it. A placement is ready once it is both downloaded and initialized, in
 * either order.
 */
#include "platform/FakeAdService.h"

namespace brisk::platform {

void FakeAdService::Initialize(const std::string& id, bool test) {
  ++initializeCalls;
  if (initialized_) return;
  gameId = id;
  testMode = test;
  if (!initializesLater) CompleteInitialize();
}

void FakeAdService::CompleteInitialize() {
  if (initialized_) return;
  initialized_ = true;
  // Placements made ready before initialization were not announced then, so they are announced
  // here.
  for (const std::string& placement : downloaded_) listeners_.QueueReady(placement);
}

bool FakeAdService::IsReady(std::string_view placement) const {
  return initialized_ && downloaded_.contains(placement);
}

void FakeAdService::MakeReady(std::string placement) {
  // A repeated placement is not inserted again and so queues no second ready callback.
  const bool fresh = downloaded_.insert(placement).second;
  if (fresh && initialized_) listeners_.QueueReady(std::move(placement));
}

void FakeAdService::Show(std::string_view placement) {
  ++shows;
  // One ad plays at a time: a second Show fails at once and leaves the first playing.
  if (!IsReady(placement) || playing) {
    listeners_.QueueFinished(std::string(placement), AdShowResult::kFailed);
    return;
  }
  playing = std::string(placement);
  listeners_.QueueStarted(*playing);
}

void FakeAdService::EndAd(AdShowResult result) {
  if (!playing) return;
  listeners_.QueueFinished(*playing, result);
  playing.reset();
}

}  // namespace brisk::platform
