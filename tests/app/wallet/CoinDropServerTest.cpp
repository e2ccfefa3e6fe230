// The coin drop on the server's word: the drop starts only once the server charged it, a claim
// sends where the coin was let go, a refusal or a lost answer says so, a lost answer is asked again
// under the same request id and acts once, the server's slot is the one paid and shown, a reward is
// claimed once however it is pressed, and a refused session ends the login.

#include "CoinDropFixture.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/SessionRefusal.h"
#include "platform/FakeAdService.h"
#include "platform/FakeHttpClient.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

using test::FieldNames;

// The scripted server keeps its own wallet and records the starts and claims it receives, and the
// tests compare these with what the phone stores and shows. A failure is set up before the press
// that is to meet it: a lost answer, a refused session, another wallet or another slot. A request
// left without an answer keeps its id for the next press, while a completed one is followed by a
// new id, which is how the server tells a repeat from a new operation. The phone takes its totals
// from the answers, so after each exchange they should match the server's wallet.
TEST_F(CoinDropTest, ADropIsStartedByTheServerAndClaimedFromWhereTheCoinWasLetGo) {
  Player("3", "20");
  OpenGame();
  const int slot = DropFrom(-130.0f);
  ASSERT_GE(slot, 0);
  ASSERT_EQ(Starts().size(), 1u);
  // The names are compared as a list, so their order counts as well as their presence.
  EXPECT_EQ(FieldNames(Starts()[0]),
            (std::vector<std::string>{"userIDstring", "userEmailstring", "requestidstring", "tokenstring"}));
  EXPECT_EQ(Starts()[0].Get("userIDstring"), "7");
  EXPECT_EQ(Starts()[0].Get("tokenstring"), ScriptedCoinDrops::kToken);
  EXPECT_EQ(Stored(keys::CoinTotal), "15") << "the server charged the drop";

  ClaimAndSettle();
  ASSERT_EQ(Claims().size(), 1u);
  const protocol::UrlForm claim = Claims()[0];
  EXPECT_EQ(FieldNames(claim), (std::vector<std::string>{"userIDstring", "userEmailstring", "dropstring", "releasestring",
                                                         "viewstring", "requestidstring", "tokenstring"}));
  EXPECT_EQ(claim.Get("dropstring"), "drop-1");
  // The release point goes out as whole-number text: -130.0f is sent as "-130".
  EXPECT_EQ(claim.Get("releasestring"), "-130");
  EXPECT_EQ(claim.Get("viewstring"), "");
  // Start and claim are separate operations, so one id must not serve for both.
  EXPECT_NE(claim.Get("requestidstring"), Starts()[0].Get("requestidstring"));
  // The expected totals come from the server's wallet, since the prize depends on the slot the
  // coin reached.
  EXPECT_EQ(Stored(keys::CoinTotal), std::to_string(Drops().Wallet().coins));
  EXPECT_EQ(Stored(keys::TicketTotal), std::to_string(Drops().Wallet().tickets));

  // The next drop is a new operation.
  ASSERT_GE(DropFrom(0.0f), 0);
  ASSERT_EQ(Starts().size(), 2u);
  EXPECT_NE(Starts()[1].Get("requestidstring"), Starts()[0].Get("requestidstring"));
}

TEST(CoinDropStart, WithNoAnswerTheDropDoesNotStartAndSaysSo) {
  const struct {
    const char* name;
    platform::HttpOutcome outcome;
    const char* message;
  } cases[] = {
      {"network error", platform::MakeHttpNetworkError("Couldn't connect to server"), "Error Please Try Again"},
      {"timeout", platform::MakeHttpTimeout(), "Request Timeout Please Try Again"},
      {"server error page", platform::MakeHttpReply("Internal error", 500), "Error Please Try Again"},
      {"empty reply", platform::MakeHttpReply("", 200), "Error Please Try Again"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.name);
    // Without the scripted server, the fake HTTP client gives the outcome set for the start
    // address, so failures before and after a reply can be told apart.
    CoinDropApp app(/*scriptedServer=*/false);
    app.FakeHttp().SetReply(app.Url(kStartCoinDrop), c.outcome);
    app.Player("3", "20");
    wallet::GameController& game = app.OpenGame();
    game.DropCoin();
    // The button is locked while the request is open, so its return marks the failure as handled.
    ASSERT_TRUE(app.RunUntil([&] { return game.dropButton->interactable; }));
    EXPECT_EQ(app.Text("ErrorText"), c.message);
    EXPECT_FALSE(app.Falling());
    EXPECT_EQ(app.Stored(keys::CoinTotal), "20");
    const float x = app.CoinX();
    app.RunFrame();
    EXPECT_NE(app.CoinX(), x) << "the coin slides on";
    // This message clears itself within 1.6 seconds, unlike the one for too few coins, which
    // stays.
    app.RunSeconds(1.6f);
    EXPECT_EQ(app.Text("ErrorText"), "");
    // The next press asks again for the same drop.
    game.DropCoin();
    app.RunFrame();
    const auto calls = app.FakeHttp().CallsTo(app.Url(kStartCoinDrop));
    ASSERT_EQ(calls.size(), 2u);
    // A missing answer does not tell whether the drop was charged, so the second request has to
    // carry the first one's id.
    EXPECT_EQ(calls[0].form.Get("requestidstring"), calls[1].form.Get("requestidstring"));
  }
}

TEST_F(CoinDropTest, TheServersRefusalIsShownWithItsTotalsAndTheCoinSlidesOn) {
  Player("3", "20");
  // The server knows better than the phone: the player spent the coins elsewhere.
  Drops().SetWallet({3, 2});
  wallet::GameController& game = OpenGame();
  // The phone still believes it holds 20 coins, so its own check passes and the server is the one
  // to refuse.
  game.DropCoin();
  ASSERT_TRUE(RunUntil([&] { return game.dropButton->interactable; }));
  EXPECT_EQ(Text("ErrorText"), "Not Enough Coins: it takes 5, you hold 2");
  EXPECT_TRUE(App().Find("EarnCoinsButton") != nullptr) << "the way to more coins";
  EXPECT_EQ(game.dropButton->normalColour, app::theme::kPrimaryDisabled);
  EXPECT_EQ(Stored(keys::CoinTotal), "2");
  EXPECT_EQ(Text("CoinTotalText"), "2");
  EXPECT_EQ(game.totalGold, 2);
  EXPECT_FALSE(Falling());
  // The phone now holds the server's total of 2, below the cost of 5, so this press is turned down
  // without a request.
  Press("DropButton");
  EXPECT_EQ(Starts().size(), 1u) << "the phone now knows the coins are short";
}

TEST_F(CoinDropTest, ALostStartIsAskedAgainUnderTheSameIdAndChargesOnce) {
  Player("3", "20");
  wallet::GameController& game = OpenGame();
  // The server still carries out the request and only its answer is dropped, so its wallet falls
  // to 15 while the phone sees an error.
  Drops().LoseNextAnswers(1);
  game.DropCoin();
  ASSERT_TRUE(RunUntil([&] { return game.dropButton->interactable; }));
  EXPECT_FALSE(Falling());
  EXPECT_EQ(Text("ErrorText"), "Error Please Try Again");
  EXPECT_EQ(Drops().Wallet().coins, 15) << "the server acted; its answer was lost";

  // This asks for the start again, and the server answers with the drop it has already made. A
  // second charge would leave 10 coins, not 15.
  ASSERT_GE(DropFrom(40.0f), 0);
  ASSERT_EQ(Starts().size(), 2u);
  EXPECT_EQ(Starts()[0].Get("requestidstring"), Starts()[1].Get("requestidstring"));
  EXPECT_EQ(Drops().DropsStarted(), 1);
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
  EXPECT_EQ(game.CurrentDrop()->id, "drop-1");
}

TEST_F(CoinDropTest, ALostClaimShowsItsErrorAndTheNextPressRepeatsItAndPaysOnce) {
  Player("3", "20");
  OpenGame();
  const int slot = DropFrom(-130.0f);
  ASSERT_GE(slot, 0);
  // The ad is made ready first, so that the button being disabled later is due to the sent claim
  // and not to a missing ad.
  Ads().MakeReady(std::string(platform::kRewardedPlacement));
  RunFrame();
  ASSERT_TRUE(Interactable("WatchAdButton"));
  Drops().LoseNextAnswers(1);
  // The loopback server may lose the answer within the press's own frame, so what the buttons show
  // while the claim is on its way is not checked here; what the claim sends is.
  Press("ClaimButton");
  Settle();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(Text("ClaimErrorText"), "Error Please Try Again");
  EXPECT_TRUE(Interactable("ClaimButton"));
  EXPECT_FALSE(Interactable("WatchAdButton")) << "the claim went out without the ad's bonus";
  Game().CallRewardedAd("view-9");  // an ad that finishes now adds nothing to a claim already sent
  // A frame passes so that a claim sent by the late ad would be counted.
  RunFrame();
  EXPECT_EQ(Claims().size(), 1u);

  ClaimAndSettle();
  ASSERT_EQ(Claims().size(), 2u);
  // All fields are compared, not just the id: the repeat still has its empty view even though an
  // ad finished in between.
  EXPECT_EQ(Claims()[0].Fields(), Claims()[1].Fields()) << "the same request, the same id";
  EXPECT_EQ(Drops().ClaimsPaid(), 1);
  EXPECT_EQ(Stored(keys::CoinTotal), std::to_string(Drops().Wallet().coins));
  EXPECT_EQ(Game().claimErrorText->Text(), "") << "cleared for the next drop";
}

TEST_F(CoinDropTest, AClaimIsSentOnceHoweverItsButtonsArePressed) {
  const struct {
    const char* name;
    bool adFirst;
  } cases[] = {{"claim pressed twice, then an ad finishes", false}, {"an ad finishes, then claim pressed", true}};
  for (const auto& c : cases) {
    const test::TableCase row(c.name);
    Player("3", "100");
    OpenGame();
    ASSERT_GE(DropFrom(90.0f), 0);
    // Both cases run in one app and the list of claims keeps growing, so each case counts from
    // where it began.
    const std::size_t before = Claims().size();
    if (c.adFirst) {
      Game().CallRewardedAd("view-1");
      Press("ClaimButton");
    } else {
      // These calls go past the buttons and follow each other with no frame between, so the game's
      // own state has to turn the second one away.
      Game().ClaimReward();
      Game().ClaimReward();
      Settle();
      Game().CallRewardedAd("view-1");
      Game().ClaimReward();
    }
    Settle();
    ASSERT_EQ(Claims().size(), before + 1);
    EXPECT_EQ(Claims().back().Get("viewstring"), c.adFirst ? "view-1" : "");
    EXPECT_TRUE(RunUntil([&] { return !PopupShown(); })) << "the popup goes once its way out is over";
  }
  // One paid claim for each of the two cases.
  EXPECT_EQ(Drops().ClaimsPaid(), 2);
}

TEST_F(CoinDropTest, WhereTheServersSlotDiffersItIsTheOnePaidAndShown) {
  Player("3", "20");
  wallet::GameController& game = OpenGame();
  const int phoneSlot = DropFrom(-130.0f);
  ASSERT_GE(phoneSlot, 0);
  // The server's slot has to differ from the phone's: a coin that landed in 4 is answered with 2,
  // any other with 4.
  const int serverSlot = phoneSlot == 4 ? 2 : 4;  // 10 coins, or the ticket
  Drops().PaySlot(serverSlot);
  Press("ClaimButton");
  // Until the answer comes the index is that of the phone's slot, so this wait ends only when the
  // server's has replaced it.
  ASSERT_TRUE(RunUntil([&] { return game.CollectedRewardIndex() == serverSlot; }));
  // The popup is still open at this point, so the player sees the corrected prize before it
  // closes.
  EXPECT_TRUE(PopupShown());
  const wallet::MultiDimensionalArray& won = game.RewardSlots[static_cast<std::size_t>(serverSlot)];
  EXPECT_EQ(Text("RewardAmount"), wallet::RewardText(won.rewardType, won.rewardAmount));
  EXPECT_TRUE(LogContains("The server's replay reached slot " + std::to_string(serverSlot)));
  ASSERT_TRUE(RunUntil([&] { return !PopupShown(); }));
  EXPECT_EQ(game.confetiEffect->Texture(), game.RewardSlots[static_cast<std::size_t>(serverSlot)].confetiIcon);
  EXPECT_EQ(Stored(keys::CoinTotal), std::to_string(Drops().Wallet().coins));
  EXPECT_EQ(Stored(keys::TicketTotal), std::to_string(Drops().Wallet().tickets));
  EXPECT_EQ(Text("TicketTotalText"), Stored(keys::TicketTotal));
}

TEST(CoinDropSession, ARefusedSessionEndsTheLoginFromTheStartAndFromTheClaim) {
  for (const bool atClaim : {false, true}) {
    const test::TableCase row(atClaim ? "at the claim" : "at the start");
    CoinDropApp app;
    app.Player("3", "20");
    wallet::GameController& game = app.OpenGame();
    // For the claim the refusal is set only after the drop, because the start must succeed for
    // there to be a reward to claim.
    if (atClaim) {
      ASSERT_GE(app.DropFrom(0.0f), 0);
      app.Drops().RefuseSession();
      app.Press("ClaimButton");
    } else {
      app.Drops().RefuseSession();
      game.DropCoin();
    }
    EXPECT_TRUE(app.ArrivesToLogInAgain("walker@example.com"));
    // The automatic login is switched off along with the token, so the refused session is not
    // taken up again.
    EXPECT_EQ(app.Settings().GetInt(keys::AutoLogin), 0);
    EXPECT_EQ(app.Stored(keys::Token), "");
  }
}

}  // namespace
}  // namespace brisk::app::testing
