// What one player, or a reader that stops reading, can take of the push channel: at most four
// channels a player (a new one closes the oldest), a share of the connections that leaves room
// for requests, channels that end with their session, and a bounded queue per channel.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/PushHub.h"
#include "server/http/EventFeed.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Opens push channels over raw connections, which stay open and can be watched for their end. Open
// gives back whatever the server answered, so a case can test a refusal as well as a stream;
// Receives shows that a channel is still alive by sending something through it.
class PushChannelLimitsTest : public ServerTest {
 protected:
  // A channel's connection, with the status and body of its answer.
  struct Channel {
    // Held by pointer, so a channel can move into a vector, and a case can close its socket with
    // reset().
    std::unique_ptr<RawConnection> connection;
    unsigned status = 0;
    std::string body;
  };
  // A channel of `player` opened with `token`, read up to its opening comment when it opens.
  Channel Open(const TestPlayer& player, const std::string& token) {
    const std::string form = Form({{fields::kPushAppId, std::string(paths::kDefaultPushAppId)},
                                   {fields::kUserID, player.id},
                                   {fields::kUserEmail, player.email},
                                   {fields::kToken, token}})
                                 .Encode();
    // The status stays 0 when no answer comes.
    Channel channel{std::make_unique<RawConnection>(Client().Port()), 0, {}};
    EXPECT_TRUE(channel.connection->Send("POST " + std::string(paths::kPushChannel) +
                                         " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                         "Content-Length: " +
                                         std::to_string(form.size()) + "\r\n\r\n" + form));
    const auto head = channel.connection->Read();
    if (!head) return channel;
    channel.status = head->status;
    channel.body = head->body;
    // Only an event stream has an opening comment to wait for; any other answer is returned with
    // its body.
    if (head->status == 200 && head->header.find("text/event-stream") != std::string::npos) {
      EXPECT_TRUE(channel.connection->ReadUntil(": open\n\n").has_value());
    }
    return channel;
  }
  // Queues a notification for `player` and reads it on `channel`: true when it arrives.
  bool Receives(Channel& channel, const TestPlayer& player, const std::string& title) {
    // The title must differ from those sent to this player before, or an earlier event could pass
    // for this one. Events read before it on the channel are skipped.
    EXPECT_TRUE(Admin().SendNotification({title, "", std::stoll(player.id)}).Ok());
    return channel.connection->ReadUntil(title).has_value();
  }
  // Logs in again, which gives the player a further token and leaves the earlier session alive.
  std::string NewSession(const TestPlayer& player) {
    return protocol::GetDataValue(
        Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, player.email}, {fields::kPassword, player.password}})),
        "Token:");
  }
};

// With twelve channels and four kept, channels 0 to 7 must close and 8 to 11 must still receive.
TEST_P(PushChannelLimitsTest, AFloodOfChannelsFromOnePlayerKeepsTheNewestFourAndRequestsAreServed) {
  const auto ann = SignUp("Ann", "ann@example.com");
  std::vector<Channel> channels;
  for (int i = 0; i < 12; ++i) {
    channels.push_back(Open(ann, ann.token));
    ASSERT_EQ(channels.back().status, 200u) << "channel " << i << ": " << channels.back().body;
    // An ordinary request after every opening shows that the flood does not crowd out the others.
    EXPECT_EQ(Client().Get("/").status, 200u) << "beside channel " << i;
  }
  // Written as a sum because the sizes are unsigned, and a subtraction could wrap if there were
  // fewer channels than the limit.
  for (std::size_t i = 0; i + kMaxChannelsPerPlayer < channels.size(); ++i) {
    EXPECT_TRUE(channels[i].connection->WaitForClose()) << "an older channel, " << i << ", was closed";
  }
  for (std::size_t i = channels.size() - kMaxChannelsPerPlayer; i < channels.size(); ++i) {
    EXPECT_TRUE(Receives(channels[i], ann, "To channel " + std::to_string(i))) << "the newest four stay";
  }
}

TEST_P(PushChannelLimitsTest, ChannelsTakeAShareOfTheConnectionsAndLeaveTheRestForRequests) {
  StopServer();
  // Changed between stop and start, so that the new server runs with it. Six of eight leaves two
  // connections for requests.
  config_.maxConnections = 8;  // six for channels
  StartServer();
  std::vector<Channel> channels;
  // One channel per player, so the limit per player closes none of them and only the share of
  // connections counts.
  for (int p = 0; p < 6; ++p) {
    const auto player = SignUp("P", "p" + std::to_string(p) + "@example.com");
    channels.push_back(Open(player, player.token));
    ASSERT_EQ(channels.back().status, 200u) << "channel " << p;
  }
  const auto late = SignUp("Late", "late@example.com");
  auto refused = Open(late, late.token);
  EXPECT_EQ(refused.status, 503u) << "an HTTP error, which the app retries, never a 200 refusal";
  EXPECT_EQ(refused.body, "Busy, try again");
  // The refused connection holds a slot until the server sees it closed; then requests are served.
  refused.connection.reset();
  bool served = false;
  // At most 100 tries with 20 ms between them: about two seconds of waiting, and no longer if the
  // server is quicker.
  for (int i = 0; i < 100 && !served; ++i) {
    served = Client().Get("/").status == 200;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served) << "requests are served beside the channels' share";

  // Closing the first of the six channels is what should let the late player in.
  channels.front().connection.reset();
  bool reopened = false;
  // The server learns of the closed socket on its own time: a bounded number of tries, a little apart.
  for (int i = 0; i < 100 && !reopened; ++i) {
    // The returned channel is a temporary, so its connection closes at the end of the line and a
    // refused try does not hold a slot during the next.
    reopened = Open(late, late.token).status == 200;
    if (!reopened) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(reopened) << "a slot frees when a channel closes";
}

// Each row gives one player two sessions with a channel on each, ends the first session and checks
// that only its channel goes.
TEST_P(PushChannelLimitsTest, AChannelEndsWithItsSession) {
  struct Case {
    const char* what;
    bool byPasswordChange;
  };
  const Case cases[] = {{"logout", false}, {"password change on another phone", true}};
  int account = 0;
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // A new account for every row, so that no session or changed password carries over from the
    // row before.
    const auto ann = SignUp("Ann", "ann" + std::to_string(++account) + "@example.com", "old pass");
    const auto other = NewSession(ann);
    auto ended = Open(ann, ann.token);
    auto kept = Open(ann, other);
    ASSERT_EQ(ended.status, 200u);
    ASSERT_EQ(kept.status, 200u);
    if (c.byPasswordChange) {
      // The change is sent with the other phone's token. That session lives on, while the one from
      // signing up ends.
      ASSERT_EQ(Reply(paths::kUpdatePassword, Form({{fields::kUserID, ann.id},
                                                    {fields::kUserEmail, ann.email},
                                                    {fields::kPassword, "new pass"},
                                                    {fields::kOldPassword, "old pass"},
                                                    {fields::kToken, other}})),
                "Password updated");
    } else {
      // A logout ends just the session of the token it is given.
      ASSERT_EQ(Reply(paths::kLogout, Form({{fields::kToken, ann.token}})), "Logged out");
    }
    EXPECT_TRUE(ended.connection->WaitForClose());
    EXPECT_TRUE(Receives(kept, ann, std::string("Still here after ") + c.what));
    // The ended token cannot open a new channel either; the answer is an error text in place of a
    // stream.
    EXPECT_EQ(Open(ann, ann.token).body, "Error: session");
  }
}

BRISK_ON_EVERY_STORE(PushChannelLimitsTest);

// Needs no server: it drives the feed directly, once without a reader until the feed closes, and
// once with a reader that takes every event.
TEST(EventFeedTest, AReaderThatFallsBehindIsClosedAndItsQueueDropped) {
  EventFeed feed;
  int wakes = 0;
  feed.SetWaker([&wakes] { ++wakes; });
  // One shared text serves for every push, and with its framing it is a little over 1000 bytes.
  const EventText event = std::make_shared<const std::string>(ServerSentEvent("1", std::string(1000, 'x')));
  std::size_t pushed = 0;
  while (feed.Push(event)) ASSERT_LE(++pushed * event->size(), kMaxQueuedEventBytes) << "never more than the bound";
  // The loop above ends at the first refused push, and the cause must be the full queue.
  EXPECT_EQ(feed.HowEnded(), EventFeed::Ending::FellBehind);
  // Only the first push wakes the writer. The later ones find a wake-up still pending, since
  // nothing has been taken.
  EXPECT_EQ(wakes, 2) << "one wake-up for the events until they are taken, one for the closing";
  std::vector<EventText> taken;
  // The events queued before the close are gone, so nothing is left to take.
  feed.TakeInto(taken);
  EXPECT_TRUE(taken.empty());
  EXPECT_FALSE(feed.Push(event));
  EXPECT_EQ(wakes, 2) << "a closed feed takes nothing";

  EventFeed readerKeepsUp;
  int keptUpWakes = 0;
  readerKeepsUp.SetWaker([&keptUpWakes] { ++keptUpWakes; });
  // Taking after each push keeps the queue at one event at most, so the bound is never reached
  // however many go through.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(readerKeepsUp.Push(event));
    readerKeepsUp.TakeInto(taken);
  }
  EXPECT_FALSE(readerKeepsUp.IsClosed());
  EXPECT_EQ(keptUpWakes, 1000) << "a push after a take wakes the writer again";
  // TakeInto adds to the end of the vector, which was empty before the loop, so every push is
  // counted here.
  ASSERT_EQ(taken.size(), 1000u);
  // Compares addresses, not contents: all entries must be the one text made above.
  for (const EventText& text : taken) ASSERT_EQ(text.get(), event.get()) << "queued as it was pushed, uncopied";
}

}  // namespace
}  // namespace brisk::server::testing
