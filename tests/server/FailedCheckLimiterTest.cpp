// The limiter over each real store with a clock the test moves: the slow-down grows per
// address, other addresses are not slowed, and addresses that never succeeded share an hourly
// bound that an address the player logged in from does not feel.

#include <gtest/gtest.h>

#include <filesystem>

#include "server/domain/FailedCheckLimiter.h"
#include "server/store/OpenStore.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "support/TableCase.h"

namespace brisk::server::testing {
namespace {

class FailedCheckLimiterTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
    }
    auto database = TestDatabase::Create(GetParam(), dir_);
    ASSERT_TRUE(database.Ok()) << database.ErrorText();
    database_ = std::move(*database);
    auto store = OpenStore(database_->Location(), 2);
    ASSERT_TRUE(store.Ok()) << store.ErrorText();
    store_ = std::move(*store);
    NewPlayer ann;
    ann.name = "Ann";
    ann.email = ann.emailKey = "ann@example.com";
    ann.passwordVerifier = "v";
    auto created = store_->CreatePlayer(ann, now_, "test");
    ASSERT_TRUE(created.Ok());
    player_ = created->id;
    limiter_.emplace(*store_);
  }
  CheckedAccount Account() const { return CheckedAccount{AccountKind::Player, player_}; }
  CheckAdmission Admit(const std::string& address) {
    auto admission = limiter_->Admit(Account(), address, now_);
    EXPECT_TRUE(admission.Ok()) << admission.ErrorText();
    return admission.Ok() ? *admission : CheckAdmission{};
  }
  // An allowed check with the wrong password; the hold its answer gets.
  std::int64_t Fail(const std::string& address) {
    const auto admission = Admit(address);
    EXPECT_TRUE(admission.allowed) << address << " at " << now_;
    EXPECT_TRUE(limiter_->RecordFailure(Account(), address, now_).Ok());
    return admission.refusalHoldSeconds;
  }
  void Succeed(const std::string& address) {
    EXPECT_TRUE(Admit(address).allowed) << address;
    EXPECT_TRUE(limiter_->RecordSuccess(Account(), address, now_).Ok());
  }

  test::TempDir tempDir_;
  const std::filesystem::path& dir_ = tempDir_.Path();
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<Store> store_;
  std::optional<FailedCheckLimiter> limiter_;
  PlayerId player_ = 0;
  std::int64_t now_ = 1'900'000'000;
};

TEST_P(FailedCheckLimiterTest, TheDelayGrowsWithEachFailureFromOneAddressAndOnlyThere) {
  const std::int64_t expected[] = {0, 0, 0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 900, 900};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const test::TableCase row("failure", i + 1);
    EXPECT_EQ(Fail("10.0.0.1"), expected[i]);
    if (expected[i] > 0) {
      const auto early = Admit("10.0.0.1");
      EXPECT_FALSE(early.allowed) << "no check before the delay has passed";
      EXPECT_EQ(early.refusalHoldSeconds, expected[i]);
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
    now_ += 900;
  }
  Succeed("10.0.0.1");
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

  now_ += kFailureWindowSeconds - 1;
  EXPECT_FALSE(Admit("10.9.9.8").allowed);
  now_ += 2;
  Succeed("10.9.9.8");
}

BRISK_ON_EVERY_STORE(FailedCheckLimiterTest);

}  // namespace
}  // namespace brisk::server::testing
