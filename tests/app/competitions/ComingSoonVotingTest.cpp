// Coming-soon voting on the main menu's Soon page: the tiles' totals, the vote panel's sequence
// against a scripted server on loopback, and every failure the panel shows.

#include <map>
#include <memory>
#include <mutex>

#include "app/competitions/GreenLightManager.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Button.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "protocol/RequestId.h"
#include "support/StubHttpServer.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::competitions {
namespace {

namespace endpoints = protocol::endpoints;
const std::string kGetAll(endpoints::kGetAllComingSoonComps);
const std::string kGetOne(endpoints::kGetComingSoonComps);
const std::string kUpdateVote(endpoints::kUpdateComingSoonComps);
const std::string kUpdateCurrency(endpoints::kUpdateCurrency);
// The vote's reply as the server gives it: the player's totals after the coin it took.
constexpr char kCounted[] = "Record updated successfully|Tickets:2|Coins:5";

test::StubReply TextReply(std::string body) {
  test::StubReply reply;
  reply.body = std::move(body);
  return reply;
}

// The main menu for a logged-in player who has seen the one-time notices of the menu and of its
// Soon tab.
class VotingApp : public test::AppHarness {
 public:
  VotingApp() {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    Settings().SetInt(keys::MainMenuNotice, 1);
    Settings().SetInt(keys::SoonCompInt, 1);
  }

  // A scripted server that keeps the three demo totals and takes what the panel writes.
  test::ScriptedGameServer& ServeVotes() {
    test::ScriptedGameServer& server = StartScriptedServer();
    // The server's threads outlive this object's members, so the totals are shared with them.
    server.SetHandler(kGetAll, [votes = votes_](const protocol::UrlForm& form) {
      std::lock_guard lock(votes->mutex);
      const auto found = votes->totals.find(std::string(form.Get("CompNamestring")));
      return TextReply(found == votes->totals.end() ? "No Data" : "VoteTotal:" + std::to_string(found->second));
    });
    server.SetHandler(kGetOne, [votes = votes_](const protocol::UrlForm& form) {
      std::lock_guard lock(votes->mutex);
      const std::string name(form.Get("CompNamestring"));
      return TextReply("CompName:" + name + "|VoteTotal:" + std::to_string(votes->totals.at(name)));
    });
    server.SetHandler(kUpdateVote, [votes = votes_](const protocol::UrlForm& form) {
      std::lock_guard lock(votes->mutex);
      votes->totals[std::string(form.Get("CompNamestring"))] = std::stoi(std::string(form.Get("VoteTotalstring")));
      votes->coins -= 1;
      return TextReply("Record updated successfully|Tickets:" + std::to_string(votes->tickets) +
                       "|Coins:" + std::to_string(votes->coins));
    });
    server_ = &server;
    return server;
  }
  void ForgetTotal(const std::string& name) {
    std::lock_guard lock(votes_->mutex);
    votes_->totals.erase(name);
  }

  // The menu for a player with these totals (the server's new-content check answers the same
  // ones), on its Coming soon page once its tiles (but `withoutTotal`) show their totals.
  void OpenSoonPage(int tickets, int coins, std::string_view withoutTotal = {}) {
    SetTotals(std::to_string(tickets), std::to_string(coins));
    const std::string check =
        "NoNewContent:NoNewContent|Coins:" + std::to_string(coins) + "|Tickets:" + std::to_string(tickets);
    if (server_ != nullptr) {
      server_->SetNewContent(false, coins, tickets);
      std::lock_guard lock(votes_->mutex);
      votes_->tickets = tickets;
      votes_->coins = coins;
    } else {
      FakeHttp().SetReply(Url(endpoints::kCheckNewContent), platform::MakeHttpReply(check));
      FakeHttp().SetReply(Url(kGetAll), platform::MakeHttpReply("VoteTotal:41"));
      FakeHttp().SetReply(Url(endpoints::kGetComps), platform::MakeHttpReply("No Data"));  // the empty catalogue asked for
    }
    Open(screens::MainMenu);
    ASSERT_TRUE(RunUntil([&] { return Interactable("SoonTab") && App().GetInput().Reaches(Object("SoonTab")); }))
        << "the loading screen lifts";
    // The tracking prompt comes up 10 s of app time after the menu is ready, and the frames spent
    // waiting on a loopback server are app time too; it has no part in these tests.
    Control<FadeScreenScript>("SceneManager").StopAllCoroutines();
    Press("SoonTab");
    RunSeconds(1.1f);  // the page slides into view
    ASSERT_TRUE(RunUntil([&] {
      for (const char* tile : {"Comp1", "Comp2", "Comp3"}) {
        if (tile != withoutTotal && Text(std::string(tile) + "/VoteTotalTXT").empty()) return false;
      }
      return true;
    }));
  }
  void StartVote(std::string_view tile = "Comp1") {
    Press(std::string(tile) + "/VoteButton");
    ASSERT_TRUE(Shown("GLGB"));
    Press("SendButton");
  }
  // The panel, shown or hidden.
  GreenLightManager& Panel() {
    engine::GameObject* panel = Object("Canvas").FindChild("GLGB", true);
    EXPECT_NE(panel, nullptr);
    if (panel == nullptr) std::abort();
    return *panel->GetComponent<GreenLightManager>();
  }
  bool SendUsable() { return Panel().SendButton->interactable; }
  std::string Message() { return Panel().ErrorText->Text(); }
  bool Shown(const std::string& path) {
    engine::GameObject* object = App().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }

 private:
  struct Votes {
    std::mutex mutex;
    std::map<std::string, int> totals{{"Electric Scooter", 41}, {"Beach Holiday", 17}, {"Tablet", 8}};
    int tickets = 0;  // the player's wallet as the server holds it
    int coins = 0;
  };
  std::shared_ptr<Votes> votes_ = std::make_shared<Votes>();
  test::ScriptedGameServer* server_ = nullptr;
};

TEST(ComingSoonVotingTest, AVoteSendsTheTotalPlusOneStoresTheServersTotalsRefreshesTheTilesAndCloses) {
  VotingApp app;
  test::ScriptedGameServer& server = app.ServeVotes();
  app.OpenSoonPage(3, 10);
  EXPECT_EQ(app.Text("Comp1/CompNameText"), "Electric Scooter");
  EXPECT_EQ(app.Text("Comp1/VoteTotalTXT"), "41");
  EXPECT_EQ(app.Text("Comp2/VoteTotalTXT"), "17");
  EXPECT_EQ(app.Text("Comp3/VoteTotalTXT"), "8");

  app.Press("Comp1/VoteButton");
  app.RunFrame();
  EXPECT_EQ(app.Text("NameText"), "Electric Scooter");
  // What the phone holds is not what the vote stores: the server's reply decides.
  app.Settings().SetText(keys::TicketTotal, "5");
  app.Press("SendButton");
  EXPECT_FALSE(app.SendUsable());
  ASSERT_TRUE(app.RunUntil([&] { return app.Message() == "Done."; }));

  const auto votes = server.FormsTo(kUpdateVote);
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(test::FieldNames(votes[0]),
            (std::vector<std::string>{"CompNamestring", "VoteTotalstring", "requestidstring", "tokenstring"}));
  EXPECT_EQ(votes[0].Get("CompNamestring"), "Electric Scooter");
  EXPECT_EQ(votes[0].Get("VoteTotalstring"), "42");
  EXPECT_TRUE(protocol::IsWellFormedRequestId(votes[0].Get("requestidstring")));
  EXPECT_TRUE(server.FormsTo(kUpdateCurrency).empty()) << "the vote's own reply carries the totals";
  EXPECT_EQ(app.Stored(keys::CoinTotal), "9");
  EXPECT_EQ(app.Stored(keys::TicketTotal), "3");
  EXPECT_EQ(app.Text("CoinTotalText"), "9") << "the wallet shows the vote's coin spent at once";

  app.RunSeconds(0.95f);
  EXPECT_TRUE(app.Shown("GLGB"));
  app.RunSeconds(0.1f);
  EXPECT_FALSE(app.Shown("GLGB")) << "closed a second after Done.";
  EXPECT_TRUE(app.SendUsable());
  EXPECT_EQ(app.Panel().cointotal, "9");
  ASSERT_TRUE(app.RunUntil([&] { return app.Text("Comp1/VoteTotalTXT") == "42"; }))
      << "the tiles fetch their totals again";
  EXPECT_TRUE(app.RunUntil([&] { return server.FormsTo(kGetAll).size() == 6u; })) << "all three tiles, twice";
}

TEST(ComingSoonVotingTest, ACoinTotalOfOneAllowsOneVoteThenNotEnoughCoins) {
  VotingApp app;
  test::ScriptedGameServer& server = app.ServeVotes();
  app.OpenSoonPage(1, 1);
  app.StartVote();
  ASSERT_TRUE(app.RunUntil([&] { return !app.Shown("GLGB"); }));
  EXPECT_EQ(app.Stored(keys::CoinTotal), "0");

  app.StartVote("Comp2");
  EXPECT_EQ(app.Message(), "Not Enought Coins");
  EXPECT_FALSE(app.SendUsable());
  app.RunSeconds(1.4f);
  EXPECT_EQ(app.Message(), "Not Enought Coins");
  app.RunSeconds(0.2f);
  EXPECT_EQ(app.Message(), "");
  EXPECT_TRUE(app.SendUsable());
  EXPECT_EQ(server.FormsTo(kGetOne).size(), 1u) << "nothing sent for the refused vote";
  EXPECT_EQ(server.FormsTo(kUpdateVote).size(), 1u);
}

// Each row of the panel's failure table, played over the scripted HTTP client so that each request
// can fail in its own way (a timeout included). Every failure says so and lets the player try again.
TEST(ComingSoonVotingTest, EachFailureSaysSoKeepsTheCoinAndMakesTheButtonUsable) {
  const struct {
    const char* what;
    const std::string& path;  // the request that fails
    platform::HttpOutcome outcome;
    std::string message;  // the panel's message line afterwards
    bool voteWritten;     // UpdateComingSoonComps.php was asked
  } cases[] = {
      {"reading fails", kGetOne, platform::MakeHttpNetworkError("Couldn't connect to server"), "Error Please Try Again",
       false},
      {"reading answers No Data", kGetOne, platform::MakeHttpReply("No Data"), "Error Please Try Again", false},
      {"a total that is no number", kGetOne, platform::MakeHttpReply("CompName:Tablet|VoteTotal:8x"),
       "Error Please Try Again", false},
      {"writing times out", kUpdateVote, platform::MakeHttpTimeout(), "Request Timeout Please Try Again", true},
      {"writing meets an error page", kUpdateVote, platform::MakeHttpReply("<html>500</html>", 500),
       "Error Please Try Again", true},
      {"writing is refused", kUpdateVote, platform::MakeHttpReply("Error|Tickets:2|Coins:6"), "Error Please Try Again",
       true},
      {"writing is refused with a reason", kUpdateVote,
       platform::MakeHttpReply("Error: not enough coins|Tickets:2|Coins:6"), "Error: not enough coins", true},
  };
  for (const auto& failure : cases) {
    const test::TableCase row(failure.what);
    VotingApp app;
    platform::FakeHttpClient& http = app.FakeHttp();
    http.SetReply(app.Url(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
    http.SetReply(app.Url(kUpdateVote), platform::MakeHttpReply(kCounted));
    http.SetReply(app.Url(failure.path), failure.outcome);
    app.OpenSoonPage(2, 6);
    app.StartVote("Comp3");
    app.RunSeconds(2.0f);
    EXPECT_EQ(app.Message(), failure.message);
    EXPECT_TRUE(app.SendUsable());
    EXPECT_TRUE(app.Shown("GLGB"));
    EXPECT_EQ(http.CallsTo(app.Url(kUpdateVote)).empty(), !failure.voteWritten);
    EXPECT_EQ(app.Stored(keys::CoinTotal), "6");

    app.Press("CloseButton");
    EXPECT_FALSE(app.Shown("GLGB"));
    EXPECT_TRUE(app.SendUsable());
  }
}

TEST(ComingSoonVotingTest, AVoteWhoseAnswerWasLostIsSentAgainUnchangedAndCountsOnce) {
  VotingApp app;
  platform::FakeHttpClient& http = app.FakeHttp();
  http.SetReply(app.Url(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
  http.SetReply(app.Url(kUpdateVote), platform::MakeHttpTimeout());
  app.OpenSoonPage(2, 6);
  app.StartVote("Comp3");
  ASSERT_TRUE(app.RunUntil([&] { return app.Message() == "Request Timeout Please Try Again"; }));
  app.Press("CloseButton");

  // Someone else voted meanwhile; the lost vote is still the one with 9.
  http.SetReply(app.Url(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:11"));
  http.SetReply(app.Url(kUpdateVote), platform::MakeHttpReply(kCounted));
  app.StartVote("Comp3");
  ASSERT_TRUE(app.RunUntil([&] { return app.Message() == "Done."; }));
  const auto votes = http.CallsTo(app.Url(kUpdateVote));
  ASSERT_EQ(votes.size(), 2u);
  EXPECT_EQ(votes[1].form.Get("requestidstring"), votes[0].form.Get("requestidstring"));
  EXPECT_EQ(votes[1].form.Get("VoteTotalstring"), "9");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "5");

  // Settled: the next vote is a new one.
  ASSERT_TRUE(app.RunUntil([&] { return !app.Shown("GLGB"); }));
  app.StartVote("Comp3");
  ASSERT_TRUE(app.RunUntil([&] { return app.Message() == "Done."; }));
  const auto later = http.CallsTo(app.Url(kUpdateVote));
  ASSERT_EQ(later.size(), 3u);
  EXPECT_NE(later[2].form.Get("requestidstring"), votes[0].form.Get("requestidstring"));
  EXPECT_EQ(later[2].form.Get("VoteTotalstring"), "12");
}

TEST(ComingSoonVotingTest, ARefusedSessionLogsThePlayerOut) {
  VotingApp app;
  app.FakeHttp().SetReply(app.Url(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
  app.FakeHttp().SetReply(app.Url(kUpdateVote), platform::MakeHttpReply("Error: session"));
  app.OpenSoonPage(2, 6);
  app.StartVote("Comp3");
  EXPECT_TRUE(app.ArrivesToLogInAgain("walker@example.com"));
  EXPECT_EQ(app.Stored(keys::Token), "");
}

TEST(ComingSoonVotingTest, ClosingMidVoteMakesTheButtonUsableAtOnceAndEndsTheVote) {
  VotingApp app;
  app.FakeHttp().SetReply(app.Url(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
  app.OpenSoonPage(2, 6);
  app.FakeHttp().Hold(true);
  app.StartVote("Comp3");
  EXPECT_EQ(app.Message(), "Sending...");
  app.Press("CloseButton");
  EXPECT_FALSE(app.Shown("GLGB"));
  EXPECT_TRUE(app.SendUsable());
  EXPECT_EQ(app.Message(), "");
  app.FakeHttp().Hold(false);
  app.RunSeconds(1.0f);
  EXPECT_TRUE(app.FakeHttp().CallsTo(app.Url(kUpdateVote)).empty()) << "the reply came to a closed panel";

  app.Press("Comp3/VoteButton");
  EXPECT_TRUE(app.SendUsable()) << "the panel opens ready for a vote";
}

TEST(ComingSoonVotingTest, ATileWhoseTotalIsMissingKeepsItsLabel) {
  VotingApp app;
  app.ServeVotes();
  app.ForgetTotal("Tablet");
  app.OpenSoonPage(1, 1, "Comp3");
  app.RunSeconds(0.5f);
  EXPECT_EQ(app.Text("Comp2/VoteTotalTXT"), "17");
  EXPECT_EQ(app.Text("Comp3/VoteTotalTXT"), "");
}

}  // namespace
}  // namespace brisk::app::competitions
