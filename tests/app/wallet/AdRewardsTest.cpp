// The ad controllers against the ad service's callbacks, their views reported to a scripted server
// on loopback that issues view ids and pays by them: the step screen's ad conversion, the 5-coin
// button of the exchange screen, a second press while an ad plays, the ad player taking every tap,
// the coin drop's banner, and one watched ad paying once while two rewarded controllers listen.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/core/AdOverlay.h"
#include "app/core/RewardFlight.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CoinAdUpdate.h"
#include "app/wallet/GameController.h"
#include "app/wallet/RewardedAdsButton.h"
#include "engine/Application.h"
#include "platform/FakeAdService.h"
#include "platform/FakeStepSource.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

using platform::AdShowResult;
using protocol::endpoints::kClaimSteps;
using protocol::endpoints::kReportAd;

// The tests play both ad service and server: they make an ad ready, press the button that starts
// it, end it with a chosen result and then look at the currency updates sent and the totals
// stored. The fixture starts with 3 tickets and 10 coins, and its server accepts each update.
// Ending an ad only delivers the callback, so a frame must run before its effects are checked, and
// Settle() must follow before the server's side is. This constant is the base for the phone's
// running step count.
constexpr int kPhoneTotal = 52000;
const std::string kRewarded{platform::kRewardedPlacement};

// The server's side of the views, as the contract has it: "started" answers a new view id, a
// "coins" view's "finished" pays 5 coins once, and a step claim with a finished "steps" view pays
// twice the coins plus 2. Every reply ends with the player's totals (3 tickets).
struct ViewLedger {
  std::mutex mutex;
  int coins = 10;
  int issued = 0;
  std::map<std::string, std::string> purposes;  // view id -> purpose
  std::set<std::string> finished;
  std::vector<std::string> reports;  // "<result> <purpose or view>", in order

  std::string Totals() const { return "|Tickets:3|Coins:" + std::to_string(coins); }
  test::StubReply Report(const protocol::UrlForm& form) {
    std::lock_guard lock(mutex);
    const std::string result(form.Get("resultstring"));
    test::StubReply reply;
    if (result == "started") {
      const std::string id = "view-" + std::to_string(++issued);
      purposes[id] = std::string(form.Get("purposestring"));
      reports.push_back("started " + purposes[id]);
      reply.body = "Record updated successfully|ViewID:" + id + Totals();
      return reply;
    }
    const std::string view(form.Get("viewstring"));
    reports.push_back(result + " " + view);
    // As the game server answers: a paid view says what it paid.
    const bool paid = result == "finished" && finished.insert(view).second && purposes[view] == "coins";
    if (paid) coins += 5;
    reply.body = std::string("Record updated successfully") + (paid ? "|PaidCoins:5" : "") + Totals();
    return reply;
  }
  test::StubReply Claim(const protocol::UrlForm& form) {
    std::lock_guard lock(mutex);
    const int steps = std::stoi(std::string(form.Get("stepsstring")));
    const std::string view(form.Get("viewstring"));
    const bool bonus = !view.empty() && finished.contains(view) && purposes[view] == "steps";
    const int paid = bonus ? 2 * (steps / 200) + 2 : steps / 200;
    coins += paid;
    test::StubReply reply;
    reply.body = "Record updated successfully|PaidCoins:" + std::to_string(paid) + Totals();
    return reply;
  }
};

class AdRewardsTest : public test::AppTest {
 protected:
  AdRewardsTest() {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    SetTotals("3", "10");
    server_ = &StartScriptedServer();
    server_->SetHandler(kReportAd, [ledger = ledger_](const protocol::UrlForm& form) { return ledger->Report(form); });
    server_->SetHandler(kClaimSteps, [ledger = ledger_](const protocol::UrlForm& form) { return ledger->Claim(form); });
  }

  std::vector<protocol::UrlForm> Claims() { return server_->FormsTo(std::string(kClaimSteps)); }
  void RefuseTheSession() {
    server_->SetHandler(kReportAd, [](const protocol::UrlForm&) { return test::StubReply{200, "Error: session"}; });
  }
  std::vector<protocol::UrlForm> Updates() {
    return server_->FormsTo(std::string(protocol::endpoints::kUpdateCurrency));
  }
  std::vector<std::string> Reports() {
    std::lock_guard lock(ledger_->mutex);
    return ledger_->reports;
  }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }
  float TimeScale() { return App().GetTime().TimeScale(); }
  // Runs until the app's exchange with the server is over.
  void Settle() {
    ASSERT_TRUE(RunUntil([&] { return Context().Http().InFlight() == 0; }));
    RunFrames(2);
    ASSERT_TRUE(RunUntil([&] { return Context().Http().InFlight() == 0; }));
    RunFrames(2);
  }

  // Opens the exchange screen on its ways to earn coins, the ad card among them.
  void OpenCoinWays() {
    Open(screens::TicketExchange);
    Press("CoinViewButton");
    RunSeconds(1.0f);
  }

  // Opens the step screen, counts `steps` on a fresh tracker and opens the panel's ad menu.
  void ClaimForAd(int steps) {
    Open(screens::StepCounter);
    // The start button and the notice may be gone on a later visit, so each is pressed only if it
    // is there. That lets one test call this helper repeatedly.
    if (App().Find("StartCounterButton") != nullptr) Press("StartCounterButton");
    if (App().Find("Notice") != nullptr) Press("NoticeDismissButton");
    // The phone reports a running total, so a claim is the difference between two readings. With
    // 1000 steps the first call reports 62000 and then 63000, the next 72000 and then 73000; the
    // jump keeps readings rising from claim to claim while `steps` stays below 10000.
    phoneTotal_ += 10000;
    StepSource().Take(phoneTotal_);  // the fresh tracker's zero point
    RunFrame();
    StepSource().Take(phoneTotal_ + steps);
    RunFrames(2);
    Press("ClaimButton");
    Press("AdMenuButton");
  }

 private:
  test::ScriptedGameServer* server_ = nullptr;
  std::shared_ptr<ViewLedger> ledger_ = std::make_shared<ViewLedger>();
  std::int64_t phoneTotal_ = kPhoneTotal;
};

TEST_F(AdRewardsTest, TheStepScreensAdPausesTimeAndOnlyAWatchedAdConvertsAtTwicePlusTwo) {
  struct Case {
    AdShowResult result;
    bool paid;
    bool warned;
  };
  const Case cases[] = {
      {AdShowResult::kFinished, true, false},
      {AdShowResult::kSkipped, false, false},
      {AdShowResult::kFailed, false, true},
  };
  for (const Case& c : cases) {
    const test::TableCase row(std::to_string(static_cast<int>(c.result)));
    Ads().MakeReady(kRewarded);
    ClaimForAd(1000);
    ASSERT_TRUE(App().Find("AdConfirmButton") != nullptr) << "the ad offer shows once an ad is ready";
    const std::size_t sentBefore = Claims().size();
    const int warningsBefore = CountLogLines(RewardedAdController::kFailedWarning);
    const int held = std::stoi(Stored(keys::CoinTotal));
    Press("AdConfirmButton");
    RunFrame();
    EXPECT_EQ(Ads().playing, kRewarded);
    EXPECT_EQ(TimeScale(), 0.0f) << "the screen's timed behaviour waits while the ad plays";

    Ads().EndAd(c.result);
    RunFrame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(CountLogLines(RewardedAdController::kFailedWarning) - warningsBefore, c.warned ? 1 : 0);
    Settle();
    if (c.paid) {
      ASSERT_EQ(Claims().size(), sentBefore + 1);
      const std::string view(Claims().back().Get("viewstring"));
      EXPECT_EQ(Reports().back(), "finished " + view) << "the server had the view's end before the claim";
      EXPECT_EQ(Reports()[Reports().size() - 2], "started steps");
      EXPECT_EQ(Stored(keys::CoinTotal), std::to_string(held + 12)) << "2 x 5 + 2 for the claim";
    } else {
      EXPECT_EQ(Claims().size(), sentBefore);
      EXPECT_TRUE(App().Find("ConvertPanel") != nullptr) << "the claim stays open";
      Press("AdMenuConfirmButton");
      Settle();
      ASSERT_EQ(Claims().size(), sentBefore + 1);
      EXPECT_EQ(Claims().back().Get("viewstring"), "") << "the plain confirmation still pays, plainly";
      EXPECT_EQ(Stored(keys::CoinTotal), std::to_string(held + 5));
    }
    RunSeconds(1.5f);  // the panel closes after its "Done"
  }
}

TEST_F(AdRewardsTest, TheStepScreenOffersTheAdMenuAndLogsReadiness) {
  ClaimForAd(1000);  // presses the panel's way to the ad menu, which shows only with ads
  EXPECT_TRUE(LogHas("Ads Started"));
  // The readiness is logged while the screen is set up, and no ad has been made ready in this
  // test.
  EXPECT_TRUE(LogHas("False")) << "no ad was ready at set-up";
  EXPECT_TRUE(App().Find("AdConfirmButton") != nullptr);
  EXPECT_EQ(Ads().initializeCalls, 1);
  EXPECT_EQ(Ads().gameId, Platform().config.adsGameId);
  EXPECT_FALSE(Ads().testMode);
}

TEST_F(AdRewardsTest, TheExchangeScreensButtonPaysExactlyFiveCoinsAndKeepsTheTicketsAsStored) {
  OpenCoinWays();
  EXPECT_FALSE(Interactable("PlayButton")) << "no ad is ready yet";
  EXPECT_TRUE(LogHas("Is Init: True"));
  EXPECT_TRUE(LogHas("Ads Is Ready: False"));
  Ads().MakeReady(kRewarded);
  RunFrame();
  ASSERT_TRUE(Interactable("PlayButton"));

  Settings().SetText(keys::TicketTotal, "4");  // the phone's copy is not what is stored
  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kFinished);
  // Looked for as the payment lands: a slow exchange may run the frames of the whole flight.
  ASSERT_TRUE(RunUntil([&] { return App().Find(kRewardFlightName) != nullptr; }))
      << "the coins fly from the button to the total";
  EXPECT_EQ(Text("RewardFlightText"), "+5 coins");
  Settle();
  EXPECT_TRUE(LogHas("VidDone"));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"started coins", "finished view-1"}));
  EXPECT_EQ(Stored(keys::CoinTotal), "15") << "paid by the server";
  EXPECT_EQ(Stored(keys::TicketTotal), "3");
  EXPECT_EQ(Text("CoinTotalText"), "15") << "the wallet display shows it";
  EXPECT_TRUE(Updates().empty());
  EXPECT_TRUE(RunUntil([&] { return App().Find(kRewardFlightName) == nullptr; }, {.frames = 60}));

  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kSkipped);
  Settle();
  EXPECT_EQ(Reports().back(), "skipped view-2");
  EXPECT_EQ(Stored(keys::CoinTotal), "15") << "a skipped ad pays nothing";
  EXPECT_EQ(App().Find(kRewardFlightName), nullptr) << "and sends nothing flying";
}

TEST_F(AdRewardsTest, ASecondPressWhileTheAdPlaysNeverEndsIt) {
  Ads().MakeReady(kRewarded);
  OpenCoinWays();
  Press("PlayButton");
  RunFrame();
  ASSERT_EQ(Ads().playing, kRewarded);
  Control<RewardedAdsButton>("AdCard").ShowRewardedVideo();  // a tap that reached the button anyway
  RunFrame();
  EXPECT_EQ(Ads().shows, 1);
  EXPECT_EQ(Ads().playing, kRewarded);
  Ads().EndAd(AdShowResult::kFinished);
  RunFrame();
  Settle();
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
}

TEST_F(AdRewardsTest, ARefusedSessionLogsThePlayerOutOnce) {
  RefuseTheSession();
  Ads().MakeReady(kRewarded);
  OpenCoinWays();
  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kFinished);
  ASSERT_TRUE(ArrivesToLogInAgain("walker@example.com"));
  EXPECT_EQ(Stored(keys::Token), "");
  EXPECT_EQ(CountLogLines("The server refused the session; logging out"), 1);
  EXPECT_EQ(Stored(keys::CoinTotal), "10");
}

TEST_F(AdRewardsTest, ThePlayingAdTakesEveryTap) {
  AddAdOverlay(Context());
  Ads().MakeReady(kRewarded);
  ClaimForAd(1000);
  Press("AdConfirmButton");
  RunFrame();
  ASSERT_EQ(Ads().playing, kRewarded);
  EXPECT_FALSE(App().GetInput().Reaches(Object("AdMenuConfirmButton")));
  Press("AdMenuConfirmButton");  // a plain conversion through the ad would pay twice
  RunFrames(3);
  EXPECT_TRUE(Claims().empty());
  Ads().EndAd(AdShowResult::kFinished);
  RunFrame();
  Settle();
  ASSERT_EQ(Claims().size(), 1u) << "the watched ad's conversion alone";
  EXPECT_FALSE(Claims()[0].Get("viewstring").empty());
}

TEST_F(AdRewardsTest, ASecondLiveRewardedControllerDoesNotPayForTheFirstsAd) {
  Ads().MakeReady(kRewarded);
  OpenCoinWays();
  engine::GameObject& other = App().Find("Manager")->AddChild("SecondOffer");
  auto& reward = other.AddComponent<CoinAdUpdate>(Context());
  other.AddComponent<RewardedAdsButton>(Context()).CAUS = &reward;
  RunFrame();

  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kFinished);
  RunFrame();
  Settle();
  EXPECT_EQ(CountLogLines("VidDone"), 1);
  EXPECT_EQ(Reports().size(), 2u) << "one view, reported by the controller that asked for it";
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
}

TEST_F(AdRewardsTest, TheCoinDropsBannerShowsWithinHalfASecondOfTheServiceStartingAndLeavesWithTheScreen) {
  // Holds back the fake's completion until CompleteInitialize(), which makes the time before the
  // service is ready long enough to observe.
  Ads().initializesLater = true;
  Open(screens::CoinDrop);
  RunSeconds(2.0f);
  EXPECT_FALSE(Ads().bannerShown.has_value());
  EXPECT_EQ(Ads().bannerPosition, platform::BannerPosition::kBottomCentre);
  EXPECT_GE(Ads().initializeCalls, 1);

  Ads().CompleteInitialize();
  // Half a second is the longest the banner may take after the service is up; the two seconds
  // before showed that it does not appear early.
  RunSeconds(0.5f);
  EXPECT_EQ(Ads().bannerShown, std::string(platform::kBannerPlacement));

  // The ad service outlives the screen, so the banner would stay over the settings if the coin
  // drop did not take it down when leaving.
  Open(screens::SettingsScene);
  RunFrame();
  EXPECT_FALSE(Ads().bannerShown.has_value());
}

TEST_F(AdRewardsTest, TheCoinDropsWatchAdButtonBecomesPressableOnceAnAdIsReady) {
  Open(screens::CoinDrop);
  RunFrames(2);
  GameController* game = GameController::ins();
  ASSERT_NE(game, nullptr);
  // Stands in for the fall of the coin. The index has to be set before RewardResults(), which
  // opens the popup for the slot collected last.
  game->SetCollectedRewardIndex(0);
  game->RewardResults();  // the popup opens as when a coin reached the first slot
  RunFrame();
  EXPECT_FALSE(Interactable("WatchAdButton"));
  Ads().MakeReady(kRewarded);
  RunFrame();
  EXPECT_TRUE(Interactable("WatchAdButton"));
}

}  // namespace
}  // namespace brisk::app::wallet
