// The ad controllers against the ad service's callbacks, their rewards reaching a scripted server
// on loopback: the step screen's ad conversion, the 5-coin button of the exchange screen, the coin
// drop's banner, and one watched ad paying once while two rewarded controllers listen.

#include <cstdint>
#include <string>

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
using protocol::endpoints::kUpdateCurrency;

// The tests play both ad service and server: they make an ad ready, press the button that starts
// it, end it with a chosen result and then look at the currency updates sent and the totals
// stored. The fixture starts with 3 tickets and 10 coins, and its server accepts each update.
// Ending an ad only delivers the callback, so a frame must run before its effects are checked, and
// Settle() must follow before the server's side is. This constant is the base for the phone's
// running step count.
constexpr int kPhoneTotal = 52000;
const std::string kRewarded{platform::kRewardedPlacement};

class AdRewardsTest : public test::AppTest {
 protected:
  AdRewardsTest() {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    SetTotals("3", "10");
    server_ = &StartScriptedServer();
    server_->SetReply(kUpdateCurrency, "Record updated successfully");
  }

  // Returns everything received since the test began, so tests that send more than once compare
  // against an earlier size.
  std::vector<protocol::UrlForm> Updates() { return server_->FormsTo(std::string(kUpdateCurrency)); }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }
  float TimeScale() { return App().GetTime().TimeScale(); }
  // Runs until the app's exchange with the server is over.
  void Settle() {
    // An answered request is not yet a handled one; the two extra frames let the screen act on the
    // reply before totals and texts are read.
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
  std::int64_t phoneTotal_ = kPhoneTotal;
};

TEST_F(AdRewardsTest, TheStepScreensAdPausesTimeAndOnlyAWatchedAdConvertsAtTwicePlusTwo) {
  struct Case {
    AdShowResult result;
    bool paid;
    bool warned;
  };
  // A skipped ad is the player's choice and passes silently, while a failed one logs a warning.
  // Neither pays, and both leave the claim open for the plain confirmation.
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
    // The server's forms and the log keep growing over the rows, so each row measures its own
    // additions from here.
    const std::size_t sentBefore = Updates().size();
    const int warningsBefore = CountLogLines(RewardedAdController::kFailedWarning);
    Press("AdConfirmButton");
    RunFrame();
    EXPECT_EQ(Ads().playing, kRewarded);
    EXPECT_EQ(TimeScale(), 0.0f) << "the screen's timed behaviour waits while the ad plays";

    Ads().EndAd(c.result);
    RunFrame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(CountLogLines(RewardedAdController::kFailedWarning) - warningsBefore, c.warned ? 1 : 0);
    // Waits in the unpaid rows too, so an update sent by mistake would have arrived before the
    // count is compared.
    Settle();
    if (c.paid) {
      ASSERT_EQ(Updates().size(), sentBefore + 1);
      // 1000 steps are worth 5 coins. The watched ad doubles them and adds 2, giving 10 + 12 = 22,
      // against 10 + 5 = 15 for the plain confirmation below.
      EXPECT_EQ(Updates().back().Get("coinsstring"), "22") << "10 stored + 2 x 5 + 2";
      EXPECT_EQ(Stored(keys::CoinTotal), "22");
    } else {
      EXPECT_EQ(Updates().size(), sentBefore);
      EXPECT_EQ(Stored(keys::CoinTotal), "10");
      EXPECT_TRUE(App().Find("ConvertPanel") != nullptr) << "the claim stays open";
      Press("AdMenuConfirmButton");
      Settle();
      ASSERT_EQ(Updates().size(), sentBefore + 1);
      EXPECT_EQ(Updates().back().Get("coinsstring"), "15") << "the plain confirmation still pays";
    }
    RunSeconds(1.5f);  // the panel closes after its "Done"
    // Puts the coins back to 10, since the row just finished left 22 or 15 and the next one
    // expects to start from the same sum.
    SetTotals("3", "10");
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

  // The screen opened with 3 tickets stored. Sending 4 shows that the payment reads the store when
  // it is made; a value remembered from the opening would overwrite the newer one with 3.
  Settings().SetText(keys::TicketTotal, "4");  // changed elsewhere since the screen opened
  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kFinished);
  RunFrame();
  Settle();
  EXPECT_TRUE(LogHas("VidDone"));
  ASSERT_EQ(Updates().size(), 1u);
  EXPECT_EQ(Updates()[0].Get("coinsstring"), "15");
  EXPECT_EQ(Updates()[0].Get("ticketstring"), "4");
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
  EXPECT_EQ(Stored(keys::TicketTotal), "4");
  EXPECT_EQ(Text("CoinTotalText"), "15") << "the wallet display shows it";

  // The same button is used again after a payment, so this also shows that the earlier finished ad
  // leaves nothing behind that would pay for a skipped one.
  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kSkipped);
  RunFrames(3);
  EXPECT_EQ(Updates().size(), 1u) << "a skipped ad pays nothing";
}

TEST_F(AdRewardsTest, ASecondLiveRewardedControllerDoesNotPayForTheFirstsAd) {
  Ads().MakeReady(kRewarded);
  OpenCoinWays();
  // Builds a second rewarded offer next to the screen's own. Both listen to the same ad service,
  // so both hear that an ad finished, but only the one that started it may pay.
  engine::GameObject& other = App().Find("Manager")->AddChild("SecondOffer");
  auto& reward = other.AddComponent<CoinAdUpdate>(Context());
  other.AddComponent<RewardedAdsButton>(Context()).CAUS = &reward;
  // Gives the added components a frame to set themselves up, so the second controller is already
  // live when the first one's ad begins.
  RunFrame();

  Press("PlayButton");
  RunFrame();
  Ads().EndAd(AdShowResult::kFinished);
  RunFrame();
  Settle();
  // If both had reacted there would be two "VidDone" lines, two updates and 20 coins in place of
  // 15.
  EXPECT_EQ(CountLogLines("VidDone"), 1);
  ASSERT_EQ(Updates().size(), 1u);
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
