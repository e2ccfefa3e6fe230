// The rewarded ad and the coin drop pay only for what the server saw itself: a view it issued to
// the session and timed by its own clock, a drop it started and replayed from the phone's release
// point, each once, within the day's bounds.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "rules/CoinDropBoard.h"
#include "rules/CoinDropSimulation.h"
#include "server/domain/Clock.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
namespace replies = protocol::replies;
namespace tags = protocol::tags;
using protocol::MoneyReply;
using protocol::WalletTotals;

// Checks what a wallet gains from rewarded ads, step claims and coin drops, and what is refused.
// SetUp leaves Ann with no tickets and 50 coins, and the expected balances are counted from there.
// An ad view runs from StartView, which yields its id, through AdvanceClock to EndView; a drop
// runs from StartDrop to ClaimDrop. The drop tests call ReplayCoinDrop themselves with the drop's
// seed, so the expected slot comes from the shared rules and not from the server's answer.
// Refusals are checked by reply text and by totals that stay put.
constexpr std::int64_t kStillSeconds = 5;

class EarningTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ann_ = SignUp("Ann", "ann@example.com");
    ben_ = SignUp("Ben", "ben@example.com");
    // The creative is added with the same constant the tests move the clock by, so changing the
    // ad's length changes both together.
    auto added = Admin().AddAdCreative({"Rewarded_Android", "Beach", PictureFile(), std::to_string(kStillSeconds), ""});
    ASSERT_TRUE(added.Ok()) << added.ErrorText();
    // The id the tests send for the one creative added above; adding another before it would make
    // this name the wrong one.
    creative_ = "1";
    // Tickets come first and coins second, here and in WalletTotals.
    SetWallet(ann_, 0, 50);
  }

  // "started": the view id the server issued, or empty.
  std::string StartView(const TestPlayer& player, const std::string& purpose) {
    // A start moves no money, so it goes as a plain Form with the token spelled out and is read as
    // tagged text, not as a MoneyReply.
    const auto reply = Reply(paths::kReportAd, Form({{fields::kUserID, player.id},
                                                     {fields::kUserEmail, player.email},
                                                     {fields::kCreative, creative_},
                                                     {fields::kAdResult, "started"},
                                                     {fields::kAdPurpose, purpose},
                                                     {fields::kToken, player.token}}));
    return protocol::GetDataValue(reply, tags::kViewID);
  }
  // Builds a new form on each call, so ending one view twice counts as two requests and not as a
  // retry of the first.
  MoneyReply EndView(const TestPlayer& player, const std::string& view, const std::string& result = "finished") {
    return MoneyReply::Read(Reply(paths::kReportAd, MoneyForm(player, {{fields::kCreative, creative_},
                                                                       {fields::kAdResult, result},
                                                                       {fields::kView, view}})));
  }
  // A "steps" or "coindrop" view watched to the end.
  std::string WatchedView(const std::string& purpose) {
    const auto view = StartView(ann_, purpose);
    // Without this wait the end would be answered with kViewTooShort. A view ended here is
    // finished but not yet spent on a step or drop claim.
    AdvanceClock(kStillSeconds);
    EXPECT_EQ(EndView(ann_, view).text, replies::kRecordUpdated);
    return view;
  }
  MoneyReply StartDrop() { return MoneyReply::Read(Reply(paths::kStartCoinDrop, MoneyForm(ann_, {}))); }
  // Without a bonus view the field is still sent, but empty, which asks for the plain pay.
  MoneyReply ClaimDrop(const std::string& drop, const std::string& release, const std::string& view = {}) {
    return MoneyReply::Read(Reply(paths::kClaimCoinDrop, MoneyForm(ann_, {{fields::kDrop, drop},
                                                                         {fields::kRelease, release},
                                                                         {fields::kView, view}})));
  }

  TestPlayer ann_, ben_;
  std::string creative_;
};

TEST_P(EarningTest, ARewardedAdPaysOnceForAViewWatchedToTheEnd) {
  const std::string view = StartView(ann_, "coins");
  // The made-up id in the next test is as long as this, so its length does not give it away.
  ASSERT_EQ(view.size(), 22u);
  AdvanceClock(kStillSeconds);
  const auto paid = EndView(ann_, view);
  EXPECT_EQ(paid.text, replies::kRecordUpdated);
  EXPECT_EQ(paid.Get(tags::kPaidCoins), "5");
  // The 50 coins from SetUp plus the 5 paid make 55; the tickets stay at 0.
  EXPECT_EQ(paid.totals, (WalletTotals{0, 55}));
  EXPECT_EQ(EndView(ann_, view).text, replies::kViewUsed) << "the same view, a new request";
  // Reads the wallet afresh, so a second payment that the refusal's reply did not show would still
  // be found.
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{0, 55}));
}

TEST_P(EarningTest, AdRewardsNobodyEarnedAreRefused) {
  // Each row holds a function and not a finished reply, so its view starts only when the row runs.
  // Were the views all started while the table is built, one row's AdvanceClock would age the
  // others, and the view that must be too short would be long enough.
  struct Case {
    const char* what;
    std::function<MoneyReply()> send;
    std::string_view text;
  };
  const Case cases[] = {
      {"no view", [&] { return EndView(ann_, ""); }, replies::kUnknownView},
      {"a made-up view", [&] { return EndView(ann_, "AAAAAAAAAAAAAAAAAAAAAA"); }, replies::kUnknownView},
      {"another player's view",
       [&] {
         // Ben's view is of the right kind and has run its full length, so only its owner stands
         // in the way.
         const auto view = StartView(ben_, "coins");
         AdvanceClock(kStillSeconds);
         return EndView(ann_, view);
       },
       replies::kUnknownView},
      {"another session's view",
       [&] {
         const auto view = StartView(ann_, "coins");
         AdvanceClock(kStillSeconds);
         // The same player with a second token. ann_ keeps her first one, and the rows after this
         // depend on that session still working.
         TestPlayer otherPhone = ann_;
         otherPhone.token = SignIn(ann_);
         return EndView(otherPhone, view);
       },
       replies::kUnknownView},
      {"finished before the ad's length",
       [&] {
         // At once: the server's clock is the real one moved on, so a slow machine's own seconds
         // count too, and only a finish well inside the length is sure to come too soon.
         const auto view = StartView(ann_, "coins");
         return EndView(ann_, view);
       },
       replies::kViewTooShort},
      {"skipped", [&] {
         // The full length has passed, so the result "skipped" alone withholds the pay. The report
         // itself is accepted, which is why this row expects kRecordUpdated and not an error.
         const auto view = StartView(ann_, "coins");
         AdvanceClock(kStillSeconds);
         return EndView(ann_, view, "skipped");
       },
       replies::kRecordUpdated},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    const auto reply = c.send();
    EXPECT_EQ(reply.text, c.text);
    // An empty value means that the reply names no payment at all, unlike the "0" of a claim cut
    // down by the daily bound.
    EXPECT_EQ(reply.Get(tags::kPaidCoins), "");
    EXPECT_EQ(reply.totals, (WalletTotals{0, 50}));
  }
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{0, 50}));
}

TEST_P(EarningTest, AStepsAdDoublesOneClaimOnly) {
  AdvanceClock(60 * 60);
  const std::string view = WatchedView("steps");
  // Reports the same 1000 steps each time under a new form, so the claims differ only in their
  // view and their moment.
  const auto claim = [&](const std::string& withView) {
    return MoneyReply::Read(Reply(paths::kClaimSteps, MoneyForm(ann_, {{fields::kSteps, "1000"}, {fields::kView, withView}})));
  };
  const auto doubled = claim(view);
  EXPECT_EQ(doubled.Get(tags::kPaidCoins), "12");
  // A spent view refuses the whole claim; it is not quietly paid without the bonus.
  EXPECT_EQ(claim(view).text, replies::kViewUsed);
  // This view is watched to the end and not spent on steps, so its purpose is the only thing wrong
  // with it. Ending it pays Ann coins of its own, so only the claim's text is compared here.
  EXPECT_EQ(claim(WatchedView("coins")).text, replies::kUnknownView) << "a coins view is no steps bonus";
  AdvanceClock(10 * 60);
  // The two refused claims do not stop a later plain one from being paid.
  EXPECT_EQ(claim("").Get(tags::kPaidCoins), "5");
}

TEST_P(EarningTest, TheCoinDropPaysTheSlotTheServersReplayReaches) {
  const auto start = StartDrop();
  ASSERT_EQ(start.text, replies::kRecordUpdated);
  const auto& board = ::brisk::rules::CurrentCoinDropBoard();
  // The cost is taken when the drop starts, before any release point is known.
  EXPECT_EQ(start.totals, (WalletTotals{0, 50 - board.dropCost}));
  EXPECT_EQ(start.Get(tags::kBoardVersion), std::to_string(board.version));
  const auto seed = static_cast<std::uint32_t>(std::stoul(start.Get(tags::kSeed)));
  // The far end of the slide still counts as on it; one slideStep further is refused in the test
  // of unearned claims.
  const std::int32_t release = board.slideMax;
  const auto slot = ::brisk::rules::ReplayCoinDrop(board.version, seed, release);
  ASSERT_TRUE(slot);
  const auto& reward = board.slots[static_cast<std::size_t>(*slot)];
  // Gold is paid in coins and Money in tickets; a slot of any other kind leaves both at 0.
  const std::int64_t coins = reward.kind == ::brisk::rules::RewardKind::Gold ? reward.amount : 0;
  const std::int64_t tickets = reward.kind == ::brisk::rules::RewardKind::Money ? reward.amount : 0;

  const auto claimed = ClaimDrop(start.Get(tags::kDropID), std::to_string(release));
  EXPECT_EQ(claimed.text, replies::kRecordUpdated);
  EXPECT_EQ(claimed.Get(tags::kSlot), std::to_string(*slot));
  EXPECT_EQ(claimed.totals, (WalletTotals{tickets, 50 - board.dropCost + coins}));
  // The claim repeats the same drop and release point under a new form, so it must be recognised
  // by the drop's id.
  EXPECT_EQ(ClaimDrop(start.Get(tags::kDropID), std::to_string(release)).text, replies::kDropClaimed);
  EXPECT_EQ(WalletOf(ann_), claimed.totals);
}

// A drop the server started before the current board came is replayed on the board it was started
// on, so a phone that played it there is paid the slot it saw.
TEST_P(EarningTest, ADropStartedOnAnEarlierBoardIsPaidByThatBoardsReplay) {
  constexpr int kEarlierBoard = 1;
  constexpr std::uint32_t kSeed = 7U;
  const auto& board = ::brisk::rules::CurrentCoinDropBoard();
  // Were board 1 the current one, both replays below would be the same and the test would prove
  // nothing.
  ASSERT_NE(board.version, kEarlierBoard);
  // A release point the two boards send to different slots, so the test tells them apart.
  std::int32_t release = board.slideMin;
  // Stops at the first point where the boards disagree, or runs past slideMax if they never do,
  // which the assertion after the loop catches.
  while (release <= board.slideMax && ::brisk::rules::ReplayCoinDrop(kEarlierBoard, kSeed, release) ==
                                          ::brisk::rules::ReplayCoinDrop(board.version, kSeed, release)) {
    release += board.slideStep;
  }
  ASSERT_LE(release, board.slideMax);
  const int earlierSlot = *::brisk::rules::ReplayCoinDrop(kEarlierBoard, kSeed, release);

  const RequestKey key{std::stoll(ann_.id), NewTestRequestId(), "StartCoinDrop.php", "earlier board"};
  // The start is written straight to the store because it has to name a board other than the
  // current one. The cost is still the current board's, so the final sum subtracts board.dropCost.
  const CoinDropStart start{"EarlierBoardDrop000001", key.player, kEarlierBoard, kSeed, board.dropCost, Now(),
                            Clock::LocalDay(Now()), key.requestId};
  ASSERT_TRUE(AdminStore().StartCoinDrop(key, start, std::nullopt, config_.earningLimits,
                                         [](const CoinDropResult&) { return std::string("started"); }).Ok());

  const auto claimed = ClaimDrop(start.dropId, std::to_string(release));
  ASSERT_EQ(claimed.text, replies::kRecordUpdated);
  EXPECT_EQ(claimed.Get(tags::kSlot), std::to_string(earlierSlot));
  // The slot number must be looked up on the earlier board, as the same number may pay something
  // else on the current one.
  const auto& reward = (*::brisk::rules::FindCoinDropBoard(kEarlierBoard)).slots[static_cast<std::size_t>(earlierSlot)];
  const std::int64_t coins = reward.kind == ::brisk::rules::RewardKind::Gold ? reward.amount : 0;
  const std::int64_t tickets = reward.kind == ::brisk::rules::RewardKind::Money ? reward.amount : 0;
  EXPECT_EQ(claimed.totals, (WalletTotals{tickets, 50 - board.dropCost + coins}));
}

TEST_P(EarningTest, CoinDropClaimsNobodyEarnedAreRefused) {
  const auto& board = ::brisk::rules::CurrentCoinDropBoard();
  const auto start = StartDrop();
  // The start has already taken its cost, so this and not 50 is the balance each refusal must
  // leave.
  const WalletTotals afterStart = *start.totals;
  struct Case {
    const char* what;
    std::string drop, release;
    std::string_view text;
  };
  // The first row has a valid release point and the others a real drop, so each has one fault.
  // Half a slideStep lies between two positions only while the step is at least 2; a step of 1
  // would halve to 0, which is a valid point.
  const Case cases[] = {
      {"no drop started", "AAAAAAAAAAAAAAAAAAAAAA", "0", replies::kUnknownDrop},
      {"off the slide", start.Get(tags::kDropID), std::to_string(board.slideMax + board.slideStep),
       replies::kReleaseOffSlide},
      {"between two slide positions", start.Get(tags::kDropID), std::to_string(board.slideStep / 2),
       replies::kReleaseOffSlide},
      {"no release point", start.Get(tags::kDropID), "", replies::kReleaseOffSlide},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    const auto reply = ClaimDrop(c.drop, c.release);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.totals, afterStart);
  }
  // The refusals above did not use up the drop. Claiming it here also matters for what follows,
  // since a drop left open would be paid at the next start and change the wallet.
  ASSERT_EQ(ClaimDrop(start.Get(tags::kDropID), "0").text, replies::kRecordUpdated);
  // One coin short of the cost, the nearest balance that must be refused.
  SetWallet(ann_, 0, board.dropCost - 1);
  EXPECT_EQ(StartDrop().text, replies::kNotEnoughCoins);
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{0, board.dropCost - 1}));
}

TEST_P(EarningTest, ADropLeftUnclaimedIsPaidAtTheNextStart) {
  const auto& board = ::brisk::rules::CurrentCoinDropBoard();
  const auto first = StartDrop();
  const auto seed = static_cast<std::uint32_t>(std::stoul(first.Get(tags::kSeed)));
  // A drop nobody released is replayed from point 0, so the expected slot is worked out from
  // there.
  const auto slot = ::brisk::rules::ReplayCoinDrop(board.version, seed, 0);
  ASSERT_TRUE(slot);
  const auto& reward = board.slots[static_cast<std::size_t>(*slot)];
  const auto second = StartDrop();
  ASSERT_EQ(second.text, replies::kRecordUpdated);
  const std::int64_t coins = reward.kind == ::brisk::rules::RewardKind::Gold ? reward.amount : 0;
  const std::int64_t tickets = reward.kind == ::brisk::rules::RewardKind::Money ? reward.amount : 0;
  // Two starts cost twice dropCost, and the first drop's reward arrives in the second start's
  // reply.
  EXPECT_EQ(second.totals, (WalletTotals{tickets, 50 - 2 * board.dropCost + coins}));
  EXPECT_EQ(ClaimDrop(first.Get(tags::kDropID), "0").text, replies::kDropClaimed);
}

TEST_P(EarningTest, TheCoinDropsDailyBoundHoldsWhateverIsClaimed) {
  // Bounds of zero hold back any reward at all. They are set before the restart so that the new
  // server runs with them.
  config_.earningLimits.coinDropCoinsPerDay = 0;
  config_.earningLimits.coinDropTicketsPerDay = 0;
  StopServer();
  StartServer();
  const auto start = StartDrop();
  // A release point whose slot pays something, so the bound has something to hold back.
  const auto& board = ::brisk::rules::CurrentCoinDropBoard();
  const auto seed = static_cast<std::uint32_t>(std::stoul(start.Get(tags::kSeed)));
  std::int32_t release = board.slideMin;
  // Looks for a paying slot with this drop's own seed. If none is found, release ends beyond
  // slideMax and the assertion below fails, so the test cannot pass on an empty slot.
  for (; release <= board.slideMax; release += board.slideStep) {
    const auto slot = ::brisk::rules::ReplayCoinDrop(board.version, seed, release);
    if (slot && board.slots[static_cast<std::size_t>(*slot)].kind != ::brisk::rules::RewardKind::None) break;
  }
  ASSERT_LE(release, board.slideMax);
  // Even a watched bonus view does not lift the bound.
  const auto claimed = ClaimDrop(start.Get(tags::kDropID), std::to_string(release), WatchedView("coindrop"));
  EXPECT_EQ(claimed.Get(tags::kPaidCoins), "0");
  EXPECT_EQ(claimed.Get(tags::kPaidTickets), "0");
  EXPECT_EQ(claimed.Get(tags::kLimited), replies::kLimitedCoinDropDay);
  // The cost of the drop is not given back when the bound withholds its reward.
  EXPECT_EQ(claimed.totals, start.totals);
}

// The tests above are parameterized and get their stores here; without this line none of them
// would run.
BRISK_ON_EVERY_STORE(EarningTest);

}  // namespace
}  // namespace brisk::server::testing
