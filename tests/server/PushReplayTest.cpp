// A phone that comes back with the last event id it saw is sent what it missed, once and in
// order, from the server's memory or, after the server started again, from the store; never past
// the newest 1,000 notifications or a day; and every committed notification reaches an open
// channel once, however many senders commit at the same moment.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "server/domain/Housekeeping.h"
#include "server/domain/PushHub.h"
#include "support/PushChannelReader.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

class PushReplayTest : public ServerTest {
 protected:
  std::int64_t Send(const std::string& title, std::optional<PlayerId> player = std::nullopt) {
    auto id = AdminStore().AddPushMessage(player, title, "", std::nullopt, Now());
    EXPECT_TRUE(id.Ok()) << id.ErrorText();
    return id.Ok() ? *id : 0;
  }
  // Appends `count` notifications for everyone in one statement, "Bulk 1" first.
  void SendInBulk(int count) {
    ASSERT_TRUE(database_
                    ->ExecuteDirectly("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                      std::to_string(count) +
                                      ") INSERT INTO push_outbox(player_id, title, body, created_at) "
                                      "SELECT NULL, 'Bulk ' || i, '', " + std::to_string(Now()) + " FROM n")
                    .Ok());
  }
};

TEST_P(PushReplayTest, APhoneThatComesBackIsSentWhatItMissedOnce) {
  const struct {
    const char* what;
    bool restart;
  } cases[] = {{"from the server's memory", false}, {"from the store, after the server started again", true}};
  int account = 0;
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    const auto ann = SignUp("Ann", "ann" + std::to_string(++account) + "@example.com");
    const auto ben = SignUp("Ben", "ben" + std::to_string(account) + "@example.com");
    auto channel = OpenPushChannel(Port(), ann);
    Send("Seen");
    const auto seen = NextPushEvent(*channel);
    ASSERT_TRUE(seen.has_value());
    channel.reset();
    Send("Missed 1");
    Send("For Ben", std::stoll(ben.id));
    Send("Missed 2", std::stoll(ann.id));
    if (c.restart) {
      StopServer();
      StartServer();
    }
    channel = OpenPushChannel(Port(), ann, std::to_string(seen->id));
    for (const char* expected : {"Missed 1", "Missed 2"}) {
      const auto event = NextPushEvent(*channel);
      ASSERT_TRUE(event.has_value()) << expected;
      EXPECT_EQ(event->title, expected);
    }
    Send("Live");
    const auto live = NextPushEvent(*channel);
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->title, "Live") << "nothing seen before, nothing twice";
  }
}

// A server that started since holds nothing in memory, so all of it comes from the store.
TEST_P(PushReplayTest, NothingPastTheNewestThousandOrADayIsSentAgainFromTheStore) {
  const auto ann = SignUp("Ann", "ann@example.com");
  auto channel = OpenPushChannel(Port(), ann);
  Send("Seen");
  const auto seen = NextPushEvent(*channel);
  ASSERT_TRUE(seen.has_value());
  channel.reset();
  ASSERT_TRUE(AdminStore().AddPushMessage(std::nullopt, "A day ago", "", std::nullopt, Now() - kReplaySeconds - 1).Ok());
  SendInBulk(kReplayEvents + 1);
  StopServer();
  StartServer();
  channel = OpenPushChannel(Port(), ann, std::to_string(seen->id));
  std::int64_t previous = seen->id;
  for (int i = 2; i <= kReplayEvents + 1; ++i) {
    const auto event = NextPushEvent(*channel);
    ASSERT_TRUE(event.has_value()) << i;
    ASSERT_EQ(event->title, "Bulk " + std::to_string(i)) << "the newest thousand, in order";
    ASSERT_GT(event->id, previous);
    previous = event->id;
  }
  Send("Live");
  const auto live = NextPushEvent(*channel);
  ASSERT_TRUE(live.has_value());
  EXPECT_EQ(live->title, "Live");
}

// The hourly clean-up forgets what no phone can be sent again: the notifications past the newest
// thousand, everything older than the day, and the ended sessions among them; the rest stays.
TEST_P(PushReplayTest, HousekeepingForgetsTheOutboxPastTheBound) {
  ASSERT_TRUE(AdminStore().AddPushMessage(std::nullopt, "A day ago", "", std::nullopt, Now() - kReplaySeconds - 1).Ok());
  SendInBulk(kReplayEvents + 1);
  const auto ann = SignUp("Ann", "ann@example.com");
  ASSERT_EQ(Reply(paths::kLogout, Form({{fields::kToken, ann.token}})), "Logged out");
  Housekeeping(AdminStore(), AdminClock(), [](std::string_view problem) { ADD_FAILURE() << problem; }).RunOnce();
  auto kept = AdminStore().PushMessagesAfter(0, 2 * kReplayEvents);
  ASSERT_TRUE(kept.Ok()) << kept.ErrorText();
  ASSERT_EQ(kept->size(), static_cast<std::size_t>(kReplayEvents) + 1) << "the newest thousand and the ended session";
  EXPECT_EQ(kept->front().title, "Bulk 2");
  EXPECT_TRUE(kept->back().endedSessions.has_value());
}

// The hub's memory keeps the newest thousand notifications: a phone is owed those after its last
// id that are its own or everyone's and no older than the day, and the store only what a hub that
// has not filled its memory yet never held.
TEST(PushHubTest, AReturningChannelIsOwedTheNewestNotificationsWithinTheBound) {
  PushHub hub;
  hub.StartAfter(10);
  constexpr std::int64_t kNow = 1'000'000;
  std::int64_t id = 10;
  const auto deliver = [&](std::optional<PlayerId> player, std::int64_t at) {
    hub.Deliver(PushMessage{++id, player, "Note " + std::to_string(id), "", at, std::nullopt});
  };
  deliver(std::nullopt, kNow - kReplaySeconds - 1);
  deliver(PlayerId{2}, kNow);
  deliver(PlayerId{1}, kNow);
  const auto subscribe = [&](std::int64_t lastSeen) {
    return hub.Subscribe(1, "session", {[](const SharedPushMessage&) { return true; }, [] { return false; }, [] {}}, lastSeen,
                         kNow - kReplaySeconds);
  };
  auto early = subscribe(5);
  EXPECT_EQ(early.storeAfter, 5);
  EXPECT_EQ(early.storeUpTo, 10) << "from before the hub started: the store's";
  EXPECT_EQ(early.storeRoom, kReplayEvents - 3) << "the hub's three, whoever they were for, count towards the bound";
  ASSERT_EQ(early.recent.size(), 1u) << "not a day old, and not another player's";
  EXPECT_EQ(early.recent.front()->message.id, 13);

  for (int i = 0; i < kReplayEvents; ++i) deliver(std::nullopt, kNow);
  auto full = subscribe(0);
  EXPECT_EQ(full.storeAfter, full.storeUpTo) << "a full memory holds all that is owed";
  ASSERT_EQ(full.recent.size(), static_cast<std::size_t>(kReplayEvents));
  EXPECT_EQ(full.recent.front()->message.id, id - kReplayEvents + 1);
  EXPECT_TRUE(subscribe(id).recent.empty()) << "all seen";
}

TEST_P(PushReplayTest, ACommittedNotificationReachesAChannelOnceWhateverCommitsBesideIt) {
  const auto ann = SignUp("Ann", "ann@example.com");
  auto channel = OpenPushChannel(Port(), ann);
  constexpr int kSenders = 4;
  constexpr int kEach = 25;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([this, s] {
      // Each sender on a store of its own, as several admin commands run at once.
      auto store = OpenStore(database_->Location(), 1);
      ASSERT_TRUE(store.Ok()) << store.ErrorText();
      for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE((*store)->AddPushMessage(std::nullopt, std::to_string(s) + "." + std::to_string(i), "", std::nullopt, Now()).Ok());
      }
    });
  }
  // Sessions ended meanwhile travel the same path and take their ids among the notifications.
  for (int i = 0; i < 5; ++i) {
    const auto other = SignIn(ann);
    ASSERT_EQ(Reply(paths::kLogout, Form({{fields::kToken, other}})), "Logged out");
  }
  std::set<std::string> titles;
  std::int64_t previous = 0;
  for (int i = 0; i < kSenders * kEach; ++i) {
    const auto event = NextPushEvent(*channel);
    ASSERT_TRUE(event.has_value()) << "event " << i;
    EXPECT_GT(event->id, previous);
    previous = event->id;
    titles.insert(event->title);
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(titles.size(), static_cast<std::size_t>(kSenders * kEach));
}

TEST_P(PushReplayTest, ALastEventIdThatIsNoEventIdIsRefused) {
  const auto ann = SignUp("Ann", "ann@example.com");
  for (const char* sent : {"abc", "-1", "12 13", "99999999999999999999999"}) {
    const test::TableCase row(sent);
    RawConnection connection(Port());
    ASSERT_TRUE(connection.Send(PushChannelRequest(ann, sent, "HTTP/1.1")));
    const auto answer = connection.Read();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 400u);
    EXPECT_EQ(answer->body, "Error: Last-Event-ID is not an event id");
  }
}

BRISK_ON_EVERY_STORE(PushReplayTest);

}  // namespace
}  // namespace brisk::server::testing
