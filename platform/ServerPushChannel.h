#pragma once
// The push channel of the game server: one long-lived POST that the server answers with
// server-sent events, held open on a thread of its own with libcurl. It reconnects after a drop
// (waiting 1 s, doubling to 30 s, or what the server's last `retry:` asked for), sending the id of
// the last event it saw as Last-Event-ID so that whichever server it reaches sends what it missed,
// and stops trying once the server refuses the subscriber until a new subscriber is given. What a server can make it hold is bounded: a line or an event past
// 8 KiB drops the stream, a refusal's text is cut at 256 bytes, and of the notifications the main
// loop has not taken the newest 64 are kept.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/PushService.h"

namespace brisk::platform {

class Logger;

class ServerPushChannel : public PushChannel {
 public:
  // `channelUrl` is the full URL of the server's push channel; `log` must outlive the channel.
  ServerPushChannel(std::string channelUrl, Logger& log);
  // Closes the stream and joins the thread.
  ~ServerPushChannel() override;
  ServerPushChannel(const ServerPushChannel&) = delete;
  ServerPushChannel& operator=(const ServerPushChannel&) = delete;

  void Subscribe(const Subscriber& subscriber) override;
  std::vector<PushNotification> TakeArrived() override;
  bool SessionRefused() const override;
  bool IsOpen() const override { return connected_; }

 private:
  enum class StreamEnd { Dropped, Refused, Stopped };
  void Run();
  StreamEnd Stream(const Subscriber& subscriber, std::uint64_t generation);
  // Waits up to `wait` for a new subscriber or the stop; true when one came.
  bool WaitForChange(std::uint64_t generation, std::chrono::milliseconds wait);

  friend struct StreamState;

  std::string url_;
  Logger& log_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Subscriber wanted_;
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  bool refused_ = false;
  std::string refusal_;  // the server's text when it refused
  // Kept across streams and subscribers; touched only by the channel's thread.
  std::string lastEventId_;              // empty: none seen yet
  std::optional<long> retryMilliseconds_;  // the server's last `retry:`
  std::vector<PushNotification> arrived_;
  void* multi_ = nullptr;  // the CURLM the stream runs in; only curl_multi_wakeup crosses threads
  std::thread thread_;
};

}  // namespace brisk::platform
