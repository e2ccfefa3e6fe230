#pragma once
// Opening a player's push channel: the subscription at the hub and, for a phone that comes back
// with the last event id it saw, the notifications it missed, in id order and never one it saw:
// those the hub no longer holds paged from the store, then those it does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/domain/PushHub.h"

namespace brisk::server {

class Store;

// The notifications one channel is owed, a page at a time.
class PushBacklog {
 public:
  PushBacklog(Store& store, PlayerId player, PushReplayPlan plan, std::int64_t since);
  // The next page, oldest first; empty once everything owed was given.
  Result<std::vector<SharedPushMessage>> NextPage();

 private:
  // Moves the store's part past what the replay bound leaves out.
  Status ApplyBound();

  Store& store_;
  PlayerId player_;
  PushReplayPlan plan_;
  std::int64_t since_;
  bool boundApplied_ = false;
  std::size_t nextRecent_ = 0;
};

class PushChannels {
 public:
  static constexpr int kPageSize = 64;

  // Every reference must outlive the channels.
  PushChannels(PushHub& hub, Store& store, const Clock& clock);
  // Subscribes the channel (see PushHub::Subscribe); answers its backlog when a `lastSeen` id
  // leaves notifications owed, null otherwise.
  std::unique_ptr<PushBacklog> Open(PlayerId player, std::string sessionHash, PushSubscriber subscriber,
                                    std::optional<std::int64_t> lastSeen);

 private:
  PushHub& hub_;
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
