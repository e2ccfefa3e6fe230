// The limiter over each real store with a clock the test moves: the slow-down grows per
// address, other addresses are not slowed, addresses that never succeeded share an hourly bound
// that an address the player logged in from does not feel, a device key's checks are counted on
// the key alone, and checks run side by side never pass a bound.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/domain/DeviceKeys.h"
#include "server/domain/FailedCheckLimiter.h"
#include "server/store/OpenStore.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "support/TableCase.h"

namespace brisk::server::testing {
namespace {

class FailedCheckLimiterTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  static constexpr unsigned kConnections = 8;

  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
    }
    auto database = TestDatabase::Create(GetParam(), dir_);
    ASSERT_TRUE(database.Ok()) << database.ErrorText();
    database_ = std::move(*database);
    auto store = OpenStore(database_->Location(), kConnections);
    ASSERT_TRUE(store.Ok()) << store.ErrorText();
    store_ = std::move(*store);
    player_ = AddPlayer("Ann");
    limiter_.emplace(*store_);
  }
  PlayerId AddPlayer(const std::string& name) {
    NewPlayer player;
    player.name = name;
    player.email = player.emailKey = name + "@example.com";
    player.passwordVerifier = "v";
    auto created = store_->CreatePlayer(player, now_, "test");
    EXPECT_TRUE(created.Ok()) << created.ErrorText();
    return created.Ok() ? created->id : 0;
  }
  CheckedAccount Account() const { return CheckedAccount{AccountKind::Player, player_}; }
  // A device key of `player`, as a right password earns one.
  std::string IssueKey(PlayerId player) {
    auto key = NewDeviceKey();
    EXPECT_TRUE(store_->AddDeviceKey(player, DeviceKeyHash(key), {}, now_, 20).Ok());
    return key;
  }
  CheckAdmission Admit(const std::string& address, std::string_view deviceKey = {}) {
    auto admission = limiter_->Admit(Account(), address, deviceKey, now_);
    EXPECT_TRUE(admission.Ok()) << admission.ErrorText();
    return admission.Ok() ? *admission : CheckAdmission{};
  }
  // An allowed check with the wrong password; the hold its answer gets.
  std::int64_t Fail(const std::string& address, std::string_view deviceKey = {}) {
    const auto admission = Admit(address, deviceKey);
    EXPECT_TRUE(admission.allowed) << address << " at " << now_;
    EXPECT_TRUE(limiter_->RecordFailure(Account(), admission, now_).Ok());
    return admission.refusalHoldSeconds;
  }
  void Succeed(const std::string& address, std::string_view deviceKey = {}) {
    const auto admission = Admit(address, deviceKey);
    EXPECT_TRUE(admission.allowed) << address;
    EXPECT_TRUE(limiter_->RecordSuccess(Account(), address, admission, now_).Ok());
  }

  // Runs `check` from `threads` threads at once, each `rounds` times; how many were allowed.
  int AllowedSideBySide(int threads, int rounds, const std::function<bool(int thread, int round)>& check) {
    std::atomic<int> allowed = 0;
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
      running.emplace_back([&, t] {
        for (int r = 0; r < rounds; ++r) allowed += check(t, r) ? 1 : 0;
      });
    }
    for (auto& thread : running) thread.join();
    return allowed;
  }
  // One wrong password, from any thread; whether it was allowed.
  bool FailIfAllowed(const std::string& address, std::string_view deviceKey = {}) {
    auto admission = limiter_->Admit(Account(), address, deviceKey, now_);
    if (!admission.Ok() || !admission->allowed) return false;
    return limiter_->RecordFailure(Account(), *admission, now_).Ok();
  }

  // Members are destroyed in reverse order: the limiter before the store it was built on, then the
  // database, and the directory last. Keep this order when adding members.
  test::TempDir tempDir_;
  const std::filesystem::path& dir_ = tempDir_.Path();
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<Store> store_;
  std::optional<FailedCheckLimiter> limiter_;
  PlayerId player_ = 0;
  std::int64_t now_ = 1'900'000'000;
};

TEST_P(FailedCheckLimiterTest, TheDelayGrowsWithEachFailureFromOneAddressAndOnlyThere) {
  // Three failures are free, then the hold doubles from 2: the fourth gives 2, the fifth 4, the
  // twelfth 512. The thirteenth would be 1024 but is capped at 900, where it stays.
  const std::int64_t expected[] = {0, 0, 0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 900, 900};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const test::TableCase row("failure", i + 1);
    EXPECT_EQ(Fail("10.0.0.1"), expected[i]);
    if (expected[i] > 0) {
      const auto early = Admit("10.0.0.1");
      EXPECT_FALSE(early.allowed) << "no check before the delay has passed";
      EXPECT_EQ(early.refusalHoldSeconds, expected[i]);
      // Checks the edge of the delay. After a hold of 2, a check is refused at once and one second
      // later, and the next Fail() is allowed after two. The refused tries in between must not
      // lengthen the wait.
      now_ += expected[i] - 1;
      EXPECT_FALSE(Admit("10.0.0.1").allowed);
      now_ += 1;
    }
  }
  // Another address of the same player is not slowed at all.
  EXPECT_EQ(Fail("10.0.0.2"), 0);
  Succeed("10.0.0.3");
}

TEST_P(FailedCheckLimiterTest, ChecksSentSideBySideFromOneAddressTakeTurns) {
  // These use up the free failures, so the next admission is the first to carry a delay. The clock
  // does not move between the two calls below, and no result is recorded.
  for (int i = 0; i < 3; ++i) Fail("10.0.0.1");
  const auto first = Admit("10.0.0.1");
  const auto second = Admit("10.0.0.1");
  EXPECT_TRUE(first.allowed);
  EXPECT_FALSE(second.allowed) << "the first check holds the address's turn";
  EXPECT_EQ(second.refusalHoldSeconds, 2);
}

TEST_P(FailedCheckLimiterTest, TheRightPasswordClearsItsAddressesDelay) {
  for (int i = 0; i < 6; ++i) {
    Fail("10.0.0.1");
    // 900 seconds is the longest delay, so each further failure is admitted whatever the count.
    now_ += 900;
  }
  Succeed("10.0.0.1");
  // Had the count run on, this seventh failure would hold 16 seconds.
  EXPECT_EQ(Fail("10.0.0.1"), 0) << "the count starts again";
}

TEST_P(FailedCheckLimiterTest, NewAddressesShareAnHourlyBoundThatAKnownAddressDoesNotFeel) {
  Succeed("192.0.2.7");  // the player's own address
  for (int i = 0; i < kNewAddressFailuresPerWindow; ++i) Fail("10.0." + std::to_string(i / 2) + ".1");
  const auto fresh = Admit("10.9.9.9");
  EXPECT_FALSE(fresh.allowed) << "past the bound a new address is refused, right password or not";
  EXPECT_GT(fresh.refusalHoldSeconds, 0);
  EXPECT_FALSE(Admit("10.0.0.1").allowed);
  Succeed("192.0.2.7");
  EXPECT_EQ(Fail("192.0.2.7"), 0) << "the known address keeps its own allowance";

  // The clock has stood still so far, so all the failures have the same age. One second short of
  // the window they still count; two seconds later they are past it.
  now_ += kFailureWindowSeconds - 1;
  EXPECT_FALSE(Admit("10.9.9.8").allowed);
  now_ += 2;
  Succeed("10.9.9.8");
}

// Three wrong passwords from each of 34 addresses use up the addresses' shared bound; a device key
// the player's phone holds keeps an allowance of its own from any address.
TEST_P(FailedCheckLimiterTest, StrangersFromManyAddressesNeverLockOutAKey) {
  const auto key = IssueKey(player_);
  int allowed = 0;
  for (int address = 0; address < 34; ++address) {
    for (int i = 0; i < 3; ++i) allowed += FailIfAllowed("203.0.113." + std::to_string(address)) ? 1 : 0;
  }
  EXPECT_EQ(allowed, kNewAddressFailuresPerWindow);
  EXPECT_FALSE(Admit("198.51.100.1").allowed) << "without a key a new address is refused";

  struct Case {
    const char* what;
    std::string deviceKey;
    bool allowed;
  };
  const Case cases[] = {
      {"the player's key", key, true},
      {"a key of no one", NewDeviceKey(), false},
      {"a malformed key", "not a key", false},
      {"the key with a character changed", std::string(key).replace(0, 1, key[0] == 'A' ? "B" : "A"), false},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    const auto admission = Admit("198.51.100.2", c.deviceKey);
    EXPECT_EQ(admission.allowed, c.allowed);
    if (admission.allowed) {
      EXPECT_TRUE(limiter_->RecordSuccess(Account(), "198.51.100.2", admission, now_).Ok());
    }
  }

  // The key's own allowance: the same doubling delay as an address, felt by the key alone.
  for (int i = 0; i < kFreeFailures; ++i) EXPECT_EQ(Fail("198.51.100.3", key), 0);
  EXPECT_EQ(Fail("198.51.100.4", key), 2);
  EXPECT_FALSE(Admit("198.51.100.5", key).allowed) << "the key waits its delay from every address";
  now_ += 2;
  Succeed("198.51.100.5", key);
  EXPECT_EQ(Fail("198.51.100.5", key), 0) << "the right password started the key's count again";
}

TEST_P(FailedCheckLimiterTest, AnotherPlayersKeyCountsForNothing) {
  const auto bensKey = IssueKey(AddPlayer("Ben"));
  for (int i = 0; i <= kFreeFailures; ++i) Fail("10.0.0.1", bensKey);
  EXPECT_FALSE(Admit("10.0.0.1", bensKey).allowed) << "counted on Ann's address, which now waits";
  const auto bens = store_->DeviceKeyChecks(DeviceKeyHash(bensKey));
  ASSERT_TRUE(bens.Ok() && bens->has_value());
  EXPECT_EQ((*bens)->failures, 0) << "Ben's key felt none of it";
}

TEST_P(FailedCheckLimiterTest, ChecksSideBySideNeverPassTheSharedBound) {
  // Each thread its own addresses, so no check waits on another's turn: only the bound refuses.
  const int allowed = AllowedSideBySide(16, 10, [&](int thread, int round) {
    return FailIfAllowed("10." + std::to_string(thread) + "." + std::to_string(round) + ".1");
  });
  EXPECT_EQ(allowed, kNewAddressFailuresPerWindow);
  const auto state = store_->PasswordChecks(Account(), "10.0.0.1", now_ - kFailureWindowSeconds);
  ASSERT_TRUE(state.Ok());
  EXPECT_EQ(state->addressFailures, 1);
}

TEST_P(FailedCheckLimiterTest, ChecksSideBySideWithOneKeyTakeItsTurns) {
  const auto key = IssueKey(player_);
  // With the clock standing still the key allows its free failures and the one that starts its
  // delay, however many threads ask at once.
  const int allowed = AllowedSideBySide(8, 4, [&](int thread, int) {
    return FailIfAllowed("10.0.0." + std::to_string(thread), key);
  });
  EXPECT_EQ(allowed, kFreeFailures + 1);
  const auto state = store_->DeviceKeyChecks(DeviceKeyHash(key));
  ASSERT_TRUE(state.Ok() && state->has_value());
  EXPECT_EQ((*state)->failures, allowed) << "every allowed check was counted";
}

BRISK_ON_EVERY_STORE(FailedCheckLimiterTest);

}  // namespace
}  // namespace brisk::server::testing
