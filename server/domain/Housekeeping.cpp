/*
 * Prunes three kinds of old rows in one round, each by a cut-off counted back from the clock. A
 * failed step is only logged, so the others still run and the next round tries again.
 */
#include "server/domain/Housekeeping.h"

#include <string>

#include "server/domain/PushHub.h"
#include "server/store/Store.h"

namespace brisk::server {

// The work captures this, and rounds_ is declared last, so it is built after the members it uses
// and destroyed before them.
Housekeeping::Housekeeping(Store& store, const Clock& clock, ProblemLog log, std::chrono::milliseconds interval)
    : store_(store), clock_(clock), log_(std::move(log)), rounds_(interval, [this] { RunOnce(); }) {}

void Housekeeping::RunOnce() {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  const auto pruned = store_.PruneRequestAnswers(clock_.Now() - kRequestAnswerDays * kDay);
  if (!pruned) log_("request answers were not pruned: " + pruned.ErrorText());
  const auto outbox = store_.PrunePushOutbox(clock_.Now() - kReplaySeconds, kReplayEvents);
  if (!outbox) log_("the push outbox was not pruned: " + outbox.ErrorText());
  // A day is longer than any bound a reset request counts within.
  if (auto forgotten = store_.ForgetResetCodes(clock_.Now() - kDay); !forgotten) {
    log_("password reset requests were not pruned: " + forgotten.ErrorText());
  }
}

}  // namespace brisk::server
