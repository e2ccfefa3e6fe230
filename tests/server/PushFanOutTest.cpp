// One notification to many channels is formatted once and shared: every channel of every player
// it goes to, and a phone that comes back for it, gets the very bytes the channel always sent;
// a channel whose reader stops reading is still closed once it falls behind, while the others
// carry on; and a fan-out wakes a network thread once for a batch of streams, not for each.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/domain/PushHub.h"
#include "server/http/EventFeed.h"
#include "server/http/StreamWakeups.h"
#include "support/PushChannelReader.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

class PushFanOutTest : public ServerTest {
 protected:
  std::int64_t Send(std::optional<PlayerId> player, const std::string& title, const std::string& body,
                    std::optional<CompetitionId> competition = std::nullopt) {
    auto id = AdminStore().AddPushMessage(player, title, body, competition, Now());
    EXPECT_TRUE(id.Ok()) << id.ErrorText();
    return id.Ok() ? *id : 0;
  }
  // True once the server counts no open channel, polled until `limit`.
  bool NoChannelOpenWithin(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (Client().Get("/metrics").body.find("\nbrisk_push_streams_open 0\n") == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // The channel's next event block as it arrives, its comments passed over.
  static std::string NextEventBytes(RawConnection& channel) {
    for (;;) {
      const auto block = channel.ReadUntil("\n\n");
      if (!block) return "nothing arrived";
      if (!block->starts_with(":")) return *block;
    }
  }
};

TEST_P(PushFanOutTest, EveryChannelAndTheReplayGetTheSameBytes) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  std::vector<std::unique_ptr<RawConnection>> channels;
  for (const TestPlayer* player : {&ann, &ann, &ben}) channels.push_back(OpenPushChannel(Port(), *player));

  const auto before = Send(std::nullopt, "Before", "");
  for (auto& channel : channels) ASSERT_NE(NextEventBytes(*channel), "nothing arrived");
  const auto toAll = Send(std::nullopt, "Winner drawn", "See who won the bike", CompetitionId{7});
  const auto toAnn = Send(std::stoll(ann.id), "Just you", "A prize");
  const auto wire = [](std::int64_t id, const std::string& record) {
    const auto text = std::to_string(id);
    return "id: " + text + "\ndata: ID:" + text + "|" + record + "\n\n";
  };
  const std::string allText = wire(toAll, "Title:Winner drawn|Body:See who won the bike|Competition:7");
  const std::string annText = wire(toAnn, "Title:Just you|Body:A prize");
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const test::TableCase row("channel " + std::to_string(i));
    EXPECT_EQ(NextEventBytes(*channels[i]), allText);
  }
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(NextEventBytes(*channels[i]), annText);
  channels.clear();

  const struct {
    const char* what;
    bool restart;
  } replays[] = {{"from the server's memory", false}, {"from the store, after the server started again", true}};
  for (const auto& replay : replays) {
    const test::TableCase row(replay.what);
    if (replay.restart) {
      StopServer();
      StartServer();
    }
    auto channel = OpenPushChannel(Port(), ann, std::to_string(before));
    EXPECT_EQ(NextEventBytes(*channel), allText);
    EXPECT_EQ(NextEventBytes(*channel), annText);
  }
}

TEST_P(PushFanOutTest, AChannelThatStopsReadingIsClosedAndTheOthersCarryOn) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  auto stalled = OpenPushChannel(Port(), ann);
  // Far more than the socket buffers between the server and a reader that takes nothing hold.
  const std::string body(480, 'x');
  ASSERT_TRUE(database_
                  ->ExecuteDirectly("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                                    "INSERT INTO push_outbox(player_id, title, body, created_at) "
                                    "SELECT NULL, 'Bulk ' || i, '" + body + "', " + std::to_string(Now()) + " FROM n")
                  .Ok());
  // Nothing is read until the server has closed it: reading would let it keep up.
  EXPECT_TRUE(NoChannelOpenWithin(std::chrono::seconds(10)))
      << "a reader " << kMaxQueuedEventBytes << " bytes behind is closed";
  EXPECT_TRUE(stalled->WaitForClose());

  // A phone that saw the whole bulk, so that what the relay may still be handing out of it is not
  // this channel's to keep up with.
  const auto latest = AdminStore().LatestPushMessageId();
  ASSERT_TRUE(latest.Ok()) << latest.ErrorText();
  auto reading = OpenPushChannel(Port(), ben, std::to_string(*latest));
  Send(std::nullopt, "After", "");
  const auto after = NextPushEvent(*reading);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->title, "After");
}

BRISK_ON_EVERY_STORE(PushFanOutTest);

TEST(StreamWakeupsTest, AFanOutWakesTheNetworkThreadOnceABatchOrEveryStreamHasItsEvent) {
  struct CountingStream final : StreamWriter {
    int writes = 0;
    void WriteFeed() override { ++writes; }
  };
  boost::asio::io_context io{1};
  const auto work = boost::asio::make_work_guard(io);  // as a network thread holds its own
  StreamWakeups wakeups(io);
  std::vector<std::shared_ptr<CountingStream>> streams(3);
  for (auto& stream : streams) stream = std::make_shared<CountingStream>();
  auto gone = std::make_shared<CountingStream>();
  wakeups.Wake(gone);
  gone.reset();
  EXPECT_EQ(io.poll(), 1u) << "a stream gone by then is passed over";

  StreamWakeups::Gather([&] {
    for (auto& stream : streams) wakeups.Wake(stream);
    EXPECT_EQ(io.poll(), 0u) << "held back while the fan-out runs";
  });
  EXPECT_EQ(io.poll(), 1u) << "one wake-up for every stream woken";
  for (const auto& stream : streams) EXPECT_EQ(stream->writes, 1);

  wakeups.Wake(streams.front());
  EXPECT_EQ(io.poll(), 1u) << "outside a fan-out a wake-up goes at once";
  EXPECT_EQ(streams.front()->writes, 2);

  std::vector<std::shared_ptr<CountingStream>> many(StreamWakeups::kBatch + 1);
  for (auto& stream : many) stream = std::make_shared<CountingStream>();
  StreamWakeups::Gather([&] {
    for (auto& stream : many) {
      wakeups.Wake(stream);
      if (stream == many[StreamWakeups::kBatch - 1]) {
        EXPECT_EQ(io.poll(), 1u) << "a full batch is written while the fan-out goes on";
      }
    }
    EXPECT_EQ(io.poll(), 0u);
  });
  EXPECT_EQ(io.poll(), 1u);
  for (const auto& stream : many) EXPECT_EQ(stream->writes, 1);
}

}  // namespace
}  // namespace brisk::server::testing
