// The step screen and the step tracker against a scripted server on loopback: counting across
// screens, the claim's rules, the conversion's exchange and every way it can fail.

#include <memory>
#include <string>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/wallet/CounterManager.h"
#include "app/wallet/StepManagerScript.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "platform/FakeHttpClient.h"
#include "platform/FakeStepSource.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

using protocol::endpoints::kClaimSteps;

// The phone's own total since it was switched on: never what the screen shows.
constexpr int kPhoneTotal = 73000;

class StepCounterScreenTest : public test::AppTest {
 protected:
  StepCounterScreenTest() {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    SetTotals("3", "10");
  }
  // The game server's stand-in on loopback: it pays each claim by the rules (twice plus 2 with a
  // view) on the 10 coins the player holds, or answers every claim with `reply` when one is given.
  test::ScriptedGameServer& Serve(std::string reply = {}) {
    test::ScriptedGameServer& server = StartScriptedServer();
    if (reply.empty()) {
      server.SetHandler(kClaimSteps, [](const protocol::UrlForm& form) {
        const int steps = std::stoi(std::string(form.Get("stepsstring")));
        const int coins = form.Get("viewstring").empty() ? steps / 200 : 2 * (steps / 200) + 2;
        test::StubReply paid;
        paid.body = "Record updated successfully|PaidCoins:" + std::to_string(coins) + "|PaidSteps:" +
                    std::to_string(steps) + "|Tickets:3|Coins:" + std::to_string(10 + coins);
        return paid;
      });
    } else {
      server.SetReply(kClaimSteps, std::move(reply));
    }
    server_ = &server;
    return server;
  }

  bool Shown(std::string_view path) { return App().Find(path) != nullptr; }
  bool Pressable(std::string_view path) {
    engine::GameObject* object = App().Find(path);
    return object != nullptr && Interactable(path) && App().GetInput().Reaches(*object);
  }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }

  void OpenSteps() { Open(screens::StepCounter); }
  CounterManager& Counter() { return Control<CounterManager>("Manager"); }
  StepManagerScript* Tracker() {
    engine::GameObject* object = App().Find(kStepManagerObject);
    return object != nullptr ? object->GetComponent<StepManagerScript>() : nullptr;
  }
  // Starts counting as the player does; the service's first reading is the zero point.
  void StartCounting() {
    Press("StartCounterButton");
    if (Shown("Notice")) Press("NoticeDismissButton");
    StepSource().Take(kPhoneTotal);
    RunFrame();
  }
  // The phone has counted `steps` since counting started; runs a frame to deliver it.
  void Walked(int steps) {
    StepSource().Take(kPhoneTotal + steps);
    RunFrames(2);
  }
  void Claim(int steps) {
    StartCounting();
    Walked(steps);
    Press("ClaimButton");
  }
  // The steps of each claim sent, with its view when it had one.
  std::vector<std::string> ClaimsSent() {
    std::vector<std::string> claims;
    for (const protocol::UrlForm& form : server_->FormsTo(std::string(kClaimSteps))) {
      const std::string view(form.Get("viewstring"));
      claims.push_back(std::string(form.Get("stepsstring")) + (view.empty() ? "" : "+" + view));
    }
    return claims;
  }
  std::vector<protocol::UrlForm> Claims() { return server_->FormsTo(std::string(kClaimSteps)); }

 private:
  test::ScriptedGameServer* server_ = nullptr;
};

TEST_F(StepCounterScreenTest, StartingShowsZeroAtOnceAndTheCountFollowsTheService) {
  OpenSteps();
  EXPECT_TRUE(Shown("StartCounterButton"));
  EXPECT_FALSE(Shown("ClaimButton"));
  Press("StartCounterButton");
  RunFrame();
  EXPECT_EQ(Text("StepText"), "0") << "before the service reported anything";
  EXPECT_FALSE(Shown("StartCounterButton"));
  EXPECT_TRUE(Shown("ClaimButton"));
  EXPECT_EQ(App().FindAll(kStepManagerObject).size(), 1u);

  StepSource().Take(kPhoneTotal);
  Walked(12);
  EXPECT_EQ(Text("StepText"), "12");
  EXPECT_TRUE(LogHas("StepTaken12"));
}

TEST_F(StepCounterScreenTest, TheCountSurvivesScreenChanges) {
  OpenSteps();
  StartCounting();
  Walked(300);
  Open(screens::SettingsScene);
  Walked(340);  // counted while on another screen
  ASSERT_NE(Tracker(), nullptr);
  EXPECT_EQ(Tracker()->stepCount, 340);
  OpenSteps();
  RunFrame();
  EXPECT_TRUE(Shown("ClaimButton"));
  EXPECT_FALSE(Shown("StartCounterButton"));
  EXPECT_EQ(Text("StepText"), "340");
}

TEST_F(StepCounterScreenTest, ASecondTrackerDestroysItselfAndTheLiveOneKeepsCounting) {
  OpenSteps();
  StartCounting();
  Walked(25);
  StepManagerScript* live = Tracker();
  App().Instantiate(MakeStepManagerTemplate(Context()));
  RunFrames(2);
  EXPECT_EQ(App().FindAll(kStepManagerObject).size(), 1u);
  EXPECT_EQ(Tracker(), live);
  Walked(30);
  EXPECT_EQ(live->stepCount, 30);
}

// 999 steps show the message with the amounts for 3 seconds and open nothing, and lead on to the
// coin drop; the claim button looks dimmed while short, and pressable all the same.
TEST_F(StepCounterScreenTest, TooFewStepsSayHowManyAndLeadOnToTheCoinDrop) {
  OpenSteps();
  EXPECT_FALSE(Shown("CoinDropButton"));
  Claim(999);
  const std::string message = "Not Enough Steps To Convert: it takes 1000, you hold 999";
  EXPECT_EQ(Text("ErrorText"), message);
  EXPECT_FALSE(Shown("ConvertPanel"));
  EXPECT_TRUE(Control<engine::Button>("ClaimButton").interactable);
  EXPECT_EQ(Control<engine::Button>("ClaimButton").normalColour, theme::kPrimaryDisabled);
  RunSeconds(2.9f);
  EXPECT_EQ(Text("ErrorText"), message);
  RunSeconds(0.2f);
  EXPECT_EQ(Text("ErrorText"), "");
  EXPECT_TRUE(FakeHttp().Calls().empty());
  Press("CoinDropButton");
  EXPECT_TRUE(WaitForScreen(screens::CoinDrop));
}

TEST_F(StepCounterScreenTest, AClaimPaysOneCoinForEveryFull200Steps) {
  const struct {
    int steps;
    std::string coins;
  } cases[] = {{1000, "5"}, {1199, "5"}, {1200, "6"}, {5321, "26"}};
  for (const auto& c : cases) {
    const test::TableCase row(c.steps);
    OpenSteps();
    if (Tracker() == nullptr) StartCounting();
    // A fresh tracker per case: its subscription's zero point is the phone's total.
    Walked(c.steps);
    Press("ClaimButton");
    EXPECT_TRUE(Shown("ConvertPanel"));
    EXPECT_EQ(Text("ConvertPanelTotalSteps"), std::to_string(c.steps));
    EXPECT_EQ(Text("ConvertPanelTotalCoins"), c.coins);
    Press("ConvertCloseButton");
  }
}

TEST_F(StepCounterScreenTest, APlainConversionStoresTheServersTotalsAndStartsAFreshCountAtZero) {
  Serve();
  OpenSteps();
  Claim(1250);
  Press("NonAdConfirmButton");
  EXPECT_EQ(Text("ConvertPanelText"), "Sending...") << "inside the panel, where the player looks";
  EXPECT_TRUE(Shown("NonAdLoadingWheel"));
  EXPECT_FALSE(Shown("NonAdConfirmButton/Text"));
  ASSERT_TRUE(RunUntil([&] { return Counter().NonAdConfirmText->Text() == "Done"; }));
  EXPECT_TRUE(Shown("NonAdConfirmButton/Text"));
  EXPECT_FALSE(Shown("NonAdLoadingWheel"));
  EXPECT_EQ(Stored(keys::CoinTotal), "16");
  EXPECT_EQ(Stored(keys::TicketTotal), "3");
  EXPECT_EQ(Text("CoinTotalText"), "16");
  EXPECT_EQ(Text("ConvertPanelText"), "+6 coins");
  ASSERT_EQ(ClaimsSent(), std::vector<std::string>{"1250"});
  EXPECT_EQ(test::FieldNames(Claims()[0]),
            (std::vector<std::string>{"userIDstring", "userEmailstring", "stepsstring", "viewstring",
                                      "requestidstring", "tokenstring"}));

  // A second press in the "Done" second pays nothing more.
  Press("NonAdConfirmButton");
  RunFrames(3);
  EXPECT_EQ(Claims().size(), 1u);

  RunFrame();
  EXPECT_EQ(Text("StepText"), "0") << "the fresh tracker's count";
  EXPECT_EQ(App().FindAll(kStepManagerObject).size(), 1u);
  RunSeconds(1.1f);
  EXPECT_FALSE(Shown("ConvertPanel"));
  EXPECT_EQ(Counter().NonAdConfirmText->Text(), "Confirm");
  EXPECT_FALSE(Shown("NonAdLoadingWheel"));

  // Whatever the phone counted before, the fresh tracker counts from its own zero point.
  StepSource().Take(kPhoneTotal + 4000);
  Walked(4007);
  EXPECT_EQ(Text("StepText"), "7");
}

TEST_F(StepCounterScreenTest, AnAdConversionSendsTheViewAndTheWatchButtonKeepsItsCaption) {
  Serve();
  OpenSteps();
  Claim(1000);
  const std::string caption = Counter().AdConfirmText->Text();
  Counter().ConfirmAdConvert("view-5");
  ASSERT_TRUE(RunUntil([&] { return Counter().AdConfirmText->Text() == "Done"; }));
  EXPECT_EQ(ClaimsSent(), std::vector<std::string>{"1000+view-5"});
  EXPECT_EQ(Stored(keys::CoinTotal), "22");  // 10 held, 5 * 2 + 2 paid
  RunSeconds(1.1f);
  EXPECT_FALSE(Shown("ConvertPanel"));
  EXPECT_TRUE(Counter().AdMenuConfirmImage->ActiveSelf()) << "ready for the next claim";
  EXPECT_FALSE(Counter().AdMenuLoadingIcon->ActiveSelf());
  EXPECT_EQ(Counter().AdConfirmText->Text(), caption);
}

TEST_F(StepCounterScreenTest, APaymentBelowTheClaimShowsWhy) {
  Serve("Record updated successfully|PaidCoins:2|PaidSteps:400|Limited:the day's steps are paid|Tickets:3|Coins:12");
  OpenSteps();
  Claim(1400);
  Press("NonAdConfirmButton");
  ASSERT_TRUE(RunUntil([&] { return Counter().NonAdConfirmText->Text() == "Done"; }));
  EXPECT_EQ(Text("ConvertPanelText"), "Paid for 400 steps: the day's steps are paid");
  EXPECT_EQ(Text("ConvertPanelTotalCoins"), "2");
  EXPECT_EQ(Stored(keys::CoinTotal), "12");
}

// A refusal or a lost answer keeps the panel open with its controls usable and says why inside it;
// the next confirm sends the same claim (steps and request id) again, so the server pays it once.
TEST_F(StepCounterScreenTest, EachFailureSaysSoInThePanelAndTheNextConfirmSendsTheSameClaim) {
  const struct {
    platform::HttpOutcome outcome;
    std::string message;
    bool sameId;
  } cases[] = {{platform::MakeHttpTimeout(), "Request Timeout Please Try Again", true},
               {platform::MakeHttpNetworkError("Couldn't connect to server"), "Error Please Try Again", true},
               {platform::MakeHttpReply("Error: at least 1000 steps are needed|Tickets:3|Coins:10"),
                "Error: at least 1000 steps are needed", false}};
  for (const auto& c : cases) {
    const test::TableCase row(c.message);
    FakeHttp().SetReply(Url(kClaimSteps), c.outcome);
    OpenSteps();
    if (Tracker() == nullptr) StartCounting();
    Walked(1000);
    Press("ClaimButton");
    Press("NonAdConfirmButton");
    ASSERT_TRUE(RunUntil([&] { return Text("ConvertPanelText") == c.message; })) << Text("ConvertPanelText");
    EXPECT_TRUE(Shown("ConvertPanel"));
    EXPECT_FALSE(Shown("NonAdLoadingWheel"));
    EXPECT_EQ(Stored(keys::CoinTotal), "10");
    Walked(1010);
    EXPECT_EQ(Text("StepText"), "1010");

    const std::size_t before = FakeHttp().CallsTo(Url(kClaimSteps)).size();
    Press("NonAdConfirmButton");
    ASSERT_TRUE(RunUntil([&] { return FakeHttp().CallsTo(Url(kClaimSteps)).size() == before + 1; }));
    const auto calls = FakeHttp().CallsTo(Url(kClaimSteps));
    EXPECT_EQ(calls.back().form.Get("stepsstring"), "1000") << "the claim as first sent";
    EXPECT_EQ(calls.back().form.Get("requestidstring") == calls[before - 1].form.Get("requestidstring"), c.sameId);
    RunUntil([&] { return Context().Http().InFlight() == 0; });
    Press("ConvertCloseButton");
  }
}

TEST_F(StepCounterScreenTest, ARefusedSessionLogsThePlayerOut) {
  Serve("Error: session");
  OpenSteps();
  Claim(1000);
  Press("NonAdConfirmButton");
  EXPECT_TRUE(ArrivesToLogInAgain("walker@example.com"));
}

// The ad menu is offered only where ads can be shown, and every claim opens on the plain menu.
TEST_F(StepCounterScreenTest, ThePanelOpensOnThePlainMenuAndOffersTheAdMenu) {
  Serve();
  OpenSteps();
  Claim(1000);
  EXPECT_TRUE(Shown("NonAdConfirmButton"));
  ASSERT_TRUE(Pressable("AdMenuButton"));
  Press("AdMenuButton");
  EXPECT_TRUE(Shown("AdConfirmButton"));
  EXPECT_TRUE(Shown("AdMenuConfirmButton"));
  EXPECT_FALSE(Shown("NonAdConfirmButton"));
  Press("AdMenuConfirmButton");  // the plain confirm of the ad menu
  ASSERT_TRUE(RunUntil([&] { return Counter().AdMenuConfirmText->Text() == "Done"; }));
  EXPECT_EQ(ClaimsSent(), std::vector<std::string>{"1000"});
  RunSeconds(1.1f);
  StepSource().Take(kPhoneTotal);  // the fresh tracker's zero point
  Walked(1000);
  Press("ClaimButton");
  EXPECT_TRUE(Shown("NonAdConfirmButton")) << "the next claim opens on the plain menu";
}

// Started once, counting starts with every later start of the app and goes on from the steps not
// yet claimed; the notice stays a first-start-ever one.
TEST_F(StepCounterScreenTest, AfterTheFirstStartCountingStartsWithTheAppAndKeepsTheSteps) {
  OpenSteps();
  Press("StartCounterButton");
  EXPECT_TRUE(Shown("Notice"));
  Press("NoticeDismissButton");
  EXPECT_FALSE(Shown("Notice"));
  StepSource().Take(kPhoneTotal);
  Walked(640);

  Restart();
  ASSERT_NE(Tracker(), nullptr) << "counting started with the app";
  EXPECT_EQ(Tracker()->stepCount, 640);
  StepSource().Take(12);  // the phone's total as this run finds it: the zero point
  StepSource().Take(12 + 410);
  RunFrames(2);
  OpenSteps();
  EXPECT_FALSE(Shown("StartCounterButton"));
  EXPECT_TRUE(Shown("ClaimButton"));
  EXPECT_FALSE(Shown("Notice"));
  EXPECT_EQ(Text("StepText"), "1050");
  EXPECT_EQ(Settings().GetInt(keys::NoticeRead), 1);
}

// A claim paid clears what the service keeps: the next run counts from 0, not from the paid steps.
TEST_F(StepCounterScreenTest, PaidStepsAreNotKeptForTheNextRun) {
  Serve();
  OpenSteps();
  Claim(1250);
  Press("NonAdConfirmButton");
  ASSERT_TRUE(RunUntil([&] { return Counter().NonAdConfirmText->Text() == "Done"; }));
  StepSource().Take(kPhoneTotal + 1250);  // the fresh tracker's zero point
  Walked(1250 + 30);
  EXPECT_EQ(Text("StepText"), "30");

  Restart();
  OpenSteps();
  EXPECT_EQ(Text("StepText"), "30");
}

// The bar runs from 0 to the minimum claim and then stays full; the lines say what is left, and
// then what a claim pays, by the server's rules.
TEST_F(StepCounterScreenTest, TheBarRunsToTheFirstClaimThenTheScreenSaysWhatAClaimPays) {
  const struct {
    int steps;
    float share;
    std::string next;
    std::string coins;
  } cases[] = {
      {0, 0.0f, "1000 steps until you can claim", "Every 200 steps pay 1 coin"},
      {250, 0.25f, "750 steps until you can claim", "Every 200 steps pay 1 coin"},
      {999, 0.999f, "1 step until you can claim", "Every 200 steps pay 1 coin"},
      {1000, 1.0f, "200 steps to the next coin", "A claim pays 5 coins"},
      {1250, 1.0f, "150 steps to the next coin", "A claim pays 6 coins"},
      {5399, 1.0f, "1 step to the next coin", "A claim pays 26 coins"},
  };
  OpenSteps();
  StartCounting();
  for (const auto& c : cases) {
    const test::TableCase row(c.steps);
    Walked(c.steps);
    EXPECT_FLOAT_EQ(Object("ProgressFill").Rect().anchorMax.x, c.share);
    EXPECT_EQ(Text("ProgressText"), c.next);
    EXPECT_EQ(Text("ClaimCoinsText"), c.coins);
  }
}

TEST_F(StepCounterScreenTest, ADeviceWithoutStepCountingSaysSo) {
  OpenSteps();
  EXPECT_FALSE(Shown("NoStepsText"));
  Platform().stepCounter =
      std::make_unique<platform::StepCounter>(std::make_unique<platform::FakeStepSource>(false));
  OpenSteps();
  EXPECT_TRUE(Shown("NoStepsText"));
  EXPECT_EQ(Text("NoStepsText"), "This device counts no steps");
  EXPECT_FALSE(Interactable("StartCounterButton")) << "nothing to start: the button looks disabled";
}

}  // namespace
}  // namespace brisk::app::wallet
