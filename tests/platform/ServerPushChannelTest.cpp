// A hostile server against the app's push channel: whatever it sends, the channel holds a
// bounded amount of it, says why it dropped the stream, and logs only plain, short lines.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/LogSinks.h"
#include "platform/ServerPushChannel.h"
#include "support/StubHttpServer.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

// Waits up to five seconds for `done`.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string Events(int count) {
  std::string events;
  for (int i = 1; i <= count; ++i) {
    events += "id: " + std::to_string(i) + "\ndata: ID:" + std::to_string(i) + "|Title:Note " + std::to_string(i) +
              "|Body:\n\n";
  }
  return events;
}

TEST(ServerPushChannelTest, AHostileServerCanMakeTheChannelHoldOnlyABoundedAmount) {
  struct Case {
    const char* what;
    test::StubReply reply;
    std::string logged;  // a line that must be written
  };
  const std::string stream = "text/event-stream";
  const Case cases[] = {
      {"a line that never ends", {200, std::string(4 << 20, 'A'), stream},
       "Warning: The push channel dropped: the server sent a line longer than 8192 bytes"},
      {"an event of endless data lines", {200, std::string(": open\n\n") + [] {
                                             std::string lines;
                                             for (int i = 0; i < 20000; ++i) lines += "data: more\n";
                                             return lines;
                                           }(), stream},
       "Warning: The push channel dropped: the server sent an event longer than 8192 bytes"},
      {"a huge refusal full of escapes", {200, std::string(1 << 20, '\x1B'), "text/plain"},
       "Warning: The push channel was refused: " + [] {
         std::string escapes;
         for (int i = 0; i < 256; ++i) escapes += "\\x1B";
         return escapes;
       }()},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    test::StubHttpServer server([&c](const test::StubRequest&) { return c.reply; });
    Logger log;
    auto lines = std::make_shared<MemoryLogSink>();
    log.AddSink(lines);
    ServerPushChannel channel(server.Url("/push"), log);
    channel.Subscribe({"app", "1", "ann@example.com", "token"});
    EXPECT_TRUE(WaitFor([&] {
      for (const auto& entry : lines->Entries()) {
        if (FormatLogLine(entry.level, entry.line) == c.logged + "\n") return true;
      }
      return false;
    })) << lines->Lines().front().substr(0, 200);
    EXPECT_FALSE(channel.SessionRefused());
    EXPECT_TRUE(channel.TakeArrived().empty());
  }
}

TEST(ServerPushChannelTest, OfNotificationsTheMainLoopHasNotTakenTheNewest64AreKept) {
  std::atomic<int> streams{0};
  test::StubHttpServer server([&streams](const test::StubRequest&) {
    if (streams++ > 0) return test::StubReply::Silent();
    return test::StubReply{200, ": open\n\n" + Events(500), "text/event-stream"};
  });
  Logger log;
  ServerPushChannel channel(server.Url("/push"), log);
  channel.Subscribe({"app", "1", "ann@example.com", "token"});
  ASSERT_TRUE(WaitFor([&] { return server.Requests().size() >= 2; })) << "the stream ended and the channel came back";
  const auto arrived = channel.TakeArrived();
  ASSERT_EQ(arrived.size(), 64u);
  EXPECT_EQ(arrived.back().title, "Note 500");
}

// Each stream sends one event and a `retry: 0`, then ends, as a server that drains does: the channel
// comes back at once each time (five reconnects inside the watchdog, where its own waits of 1, 2, 4
// and 8 s would take fifteen) and tells each server the last event it saw.
TEST(ServerPushChannelTest, AReconnectHonoursRetryAndSendsTheLastEventIdSeen) {
  std::atomic<int> served{0};
  test::StubHttpServer server([&served](const test::StubRequest&) {
    const std::string id = std::to_string(++served * 10);
    return test::StubReply{200, "retry: 0\nid: " + id + "\ndata: ID:" + id + "|Title:Note|Body:\n\n",
                           "text/event-stream"};
  });
  Logger log;
  ServerPushChannel channel(server.Url("/push"), log);
  channel.Subscribe({"app", "1", "ann@example.com", "token"});
  ASSERT_TRUE(WaitFor([&] { return served >= 6; }));
  const auto requests = server.Requests();
  EXPECT_EQ(requests[0].headers.count("last-event-id"), 0u) << "nothing seen before the first stream";
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(requests[i].headers.at("last-event-id"), std::to_string(i * 10)) << "stream " << i;
  }
}

}  // namespace
}  // namespace brisk::platform
