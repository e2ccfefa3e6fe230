/*
 * Subscribes a channel at the hub and pages out what it missed. Open fixes the replay plan while
 * subscribing, so anything delivered afterwards reaches the channel directly and the backlog has a
 * fixed end. Repeated NextPage calls drain the plan: first the store's id range, then the
 * notifications held in memory.
 */
#include "server/domain/PushChannels.h"

#include <algorithm>

#include "server/store/Store.h"

namespace brisk::server {

PushBacklog::PushBacklog(Store& store, PlayerId player, PushReplayPlan plan, std::int64_t since)
    : store_(store), player_(player), plan_(std::move(plan)), since_(since) {}

Result<std::vector<SharedPushMessage>> PushBacklog::NextPage() {
  if (!boundApplied_) {
    BRISK_TRY(ApplyBound());
    boundApplied_ = true;
  }
  if (plan_.storeAfter < plan_.storeUpTo) {
    auto page =
        BRISK_TRY(store_.PushNotificationsFor(player_, plan_.storeAfter, plan_.storeUpTo, since_, PushChannels::kPageSize));
    if (!page.empty()) {
      plan_.storeAfter = page.back().id;
      std::vector<SharedPushMessage> shared;
      for (auto& message : page) shared.push_back(std::make_shared<const PushNotification>(std::move(message)));
      return shared;
    }
    // An empty page ends the store's part: closing the range spares later calls the query, and
    // this call goes on to memory, so an empty result can only mean the end.
    plan_.storeAfter = plan_.storeUpTo;
  }
  const auto from = plan_.recent.begin() + static_cast<std::ptrdiff_t>(nextRecent_);
  const auto count = std::min<std::size_t>(plan_.recent.size() - nextRecent_, PushChannels::kPageSize);
  nextRecent_ += count;
  return std::vector<SharedPushMessage>(from, from + static_cast<std::ptrdiff_t>(count));
}

Status PushBacklog::ApplyBound() {
  if (plan_.storeAfter >= plan_.storeUpTo) return Done{};
  const auto oldest = BRISK_TRY(store_.OldestOfNewestNotifications(plan_.storeUpTo, plan_.storeRoom));
  // The range excludes its lower end, hence the minus one: with storeAfter 100 and an oldest of
  // 250, reading goes on after 249 and 250 is still sent.
  if (oldest > 0) plan_.storeAfter = std::max(plan_.storeAfter, oldest - 1);
  return Done{};
}

PushChannels::PushChannels(PushHub& hub, Store& store, const Clock& clock) : hub_(hub), store_(store), clock_(clock) {}

std::unique_ptr<PushBacklog> PushChannels::Open(PlayerId player, std::string sessionHash, PushSubscriber subscriber,
                                                std::optional<std::int64_t> lastSeen) {
  const auto since = clock_.Now() - kReplaySeconds;
  auto plan = hub_.Subscribe(player, std::move(sessionHash), std::move(subscriber), lastSeen, since);
  if (plan.storeAfter >= plan.storeUpTo && plan.recent.empty()) return nullptr;
  return std::make_unique<PushBacklog>(store_, player, std::move(plan), since);
}

}  // namespace brisk::server
