#include "server/domain/PushRelay.h"

#include <string>

#include "server/domain/PushHub.h"
#include "server/store/Store.h"

namespace brisk::server {
namespace {
constexpr int kBatch = 100;
}

PushRelay::PushRelay(Store& store, PushHub& hub, ProblemLog log, std::chrono::milliseconds interval)
    : store_(store), hub_(hub), log_(std::move(log)), rounds_(interval, [this] { RelayNew(); }) {}

PushRelay::~PushRelay() { Stop(); }

void PushRelay::Start() {
  auto latest = store_.LatestPushMessageId();
  if (!latest) log_("push relay: " + latest.ErrorText());
  lastId_ = latest ? *latest : 0;
  rounds_.Start();
}

void PushRelay::Stop() { rounds_.Stop(); }

void PushRelay::RelayNew() {
  for (;;) {
    auto messages = store_.PushMessagesAfter(lastId_, kBatch);
    if (!messages) {
      log_("push relay: " + messages.ErrorText());
      return;
    }
    for (const PushMessage& message : *messages) {
      hub_.Deliver(message);
      lastId_ = message.id;
    }
    if (messages->size() < static_cast<std::size_t>(kBatch)) return;
  }
}

}  // namespace brisk::server
