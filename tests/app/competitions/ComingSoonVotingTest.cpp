// Coming-soon voting on the main menu's Soon page: the tiles' totals, the vote panel's sequence
// against a scripted server on loopback, and every failure the panel shows.

#include <map>
#include <mutex>

#include "app/competitions/GreenLightManager.h"
#include "app/core/ScreenNames.h"
#include "../wallet/WalletHarness.h"

namespace brisk::app::competitions {
namespace {

using test::TextReply;

constexpr std::string_view kCheckNewContent = "/Brisklane/ServerPHP/CheckNewContent.php";
constexpr std::string_view kGetAll = "/Brisklane/ServerPHP/GetAllComingSoonComps.php";
constexpr std::string_view kGetOne = "/Brisklane/ServerPHP/GetComingSoonComps.php";
constexpr std::string_view kUpdateVote = "/Brisklane/ServerPHP/UpdateComingSoonComps.php";
constexpr std::string_view kUpdateCurrency = "/Brisklane/ServerPHP/UpdateCurrency.php";

class ComingSoonVotingTest : public test::WalletTest {
 protected:
  // A server that keeps the three demo totals and counts what the panel writes.
  void ServeVotes() {
    server.SetHandler(kGetAll, [this](const protocol::UrlForm& form) {
      std::lock_guard lock(mutex_);
      const auto found = totals_.find(std::string(form.Get("CompNamestring")));
      return TextReply(found == totals_.end() ? "No Data" : "VoteTotal:" + std::to_string(found->second));
    });
    server.SetHandler(kGetOne, [this](const protocol::UrlForm& form) {
      std::lock_guard lock(mutex_);
      const std::string name(form.Get("CompNamestring"));
      return TextReply("CompName:" + name + "|VoteTotal:" + std::to_string(totals_.at(name)));
    });
    server.SetHandler(kUpdateVote, [this](const protocol::UrlForm& form) {
      std::lock_guard lock(mutex_);
      totals_[std::string(form.Get("CompNamestring"))] = std::stoi(std::string(form.Get("VoteTotalstring")));
      return TextReply("Record updated successfully");
    });
    server.SetReply(kUpdateCurrency, "Record updated successfully");
  }
  // The main menu for a player with these totals, on its Soon page once the tiles have totals.
  void OpenSoonPage(const std::string& tickets, const std::string& coins) {
    LogIn(tickets, coins);
    fake.platform->settings->SetInt(keys::MainMenuNotice, 1);
    const std::string check = "NoNewContent:NoNewContent|Coins:" + coins + "|Tickets:" + tickets;
    server.SetReply(kCheckNewContent, check);
    fake.http->SetReply(context.ServerUrl(kCheckNewContent), platform::MakeHttpReply(check));
    fake.http->SetReply(context.ServerUrl(kGetAll), platform::MakeHttpReply("VoteTotal:41"));
    Open(screens::MainMenu);
    ASSERT_TRUE(RunUntil([&] { return Pressable("SoonTab"); })) << "the loading screen lifts";
    Press("SoonTab");
    ASSERT_TRUE(RunUntil([&] { return !Text("Comp3/VoteTotalTXT").empty(); }));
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

  std::mutex mutex_;
  std::map<std::string, int> totals_{{"Electric Scooter", 41}, {"Beach Holiday", 17}, {"Tablet", 8}};
};

TEST_F(ComingSoonVotingTest, AVoteSendsTheTotalPlusOneChargesACoinRefreshesTheTilesAndCloses) {
  ServeVotes();
  OpenSoonPage("3", "10");
  EXPECT_EQ(Text("Comp1/CompNameText"), "Electric Scooter");
  EXPECT_EQ(Text("Comp1/VoteTotalTXT"), "41");
  EXPECT_EQ(Text("Comp2/VoteTotalTXT"), "17");
  EXPECT_EQ(Text("Comp3/VoteTotalTXT"), "8");

  // A purchase elsewhere since the panel was set up: the vote sends the wallet as stored now.
  Press("Comp1/VoteButton");
  app.RunFrame();
  EXPECT_EQ(Text("NameText"), "Electric Scooter");
  fake.platform->settings->SetText(keys::TicketTotal, "5");
  Press("SendButton");
  EXPECT_FALSE(SendUsable());
  ASSERT_TRUE(RunUntil([&] { return Message() == "Done."; }));

  const auto votes = server.FormsTo(kUpdateVote);
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(test::FieldNames(votes[0]), (std::vector<std::string>{"CompNamestring", "VoteTotalstring", "tokenstring"}));
  EXPECT_EQ(votes[0].Get("CompNamestring"), "Electric Scooter");
  EXPECT_EQ(votes[0].Get("VoteTotalstring"), "42");
  const auto wallet = server.FormsTo(kUpdateCurrency);
  ASSERT_EQ(wallet.size(), 1u);
  EXPECT_EQ(wallet[0].Get("ticketstring"), "5");
  EXPECT_EQ(wallet[0].Get("coinsstring"), "9");
  EXPECT_EQ(Stored(keys::CoinTotal), "9");
  EXPECT_EQ(Stored(keys::TicketTotal), "5");
  EXPECT_TRUE(LogHas("Start Search"));

  ASSERT_TRUE(RunUntil([&] { return Text("Comp1/VoteTotalTXT") == "42"; })) << "the tiles fetch their totals again";
  EXPECT_EQ(server.FormsTo(kGetAll).size(), 6u) << "all three tiles, twice";
  EXPECT_TRUE(Shown("GLGB"));
  RunSeconds(1.05f);
  EXPECT_FALSE(Shown("GLGB")) << "closed a second after Done.";
  EXPECT_TRUE(SendUsable());
  EXPECT_EQ(Panel().cointotal, "9");
}

TEST_F(ComingSoonVotingTest, ACoinTotalOfOneAllowsOneVoteThenNotEnoughCoins) {
  ServeVotes();
  OpenSoonPage("1", "1");
  StartVote();
  ASSERT_TRUE(RunUntil([&] { return !Shown("GLGB"); }));
  EXPECT_EQ(Stored(keys::CoinTotal), "0");

  StartVote("Comp2");
  EXPECT_EQ(Message(), "Not Enought Coins");
  EXPECT_FALSE(SendUsable());
  RunSeconds(1.4f);
  EXPECT_EQ(Message(), "Not Enought Coins");
  RunSeconds(0.2f);
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(SendUsable());
  EXPECT_EQ(server.FormsTo(kGetOne).size(), 1u) << "nothing sent for the refused vote";
  EXPECT_EQ(server.FormsTo(kUpdateCurrency).size(), 1u);
}

// One row of the panel's failure table, played over the fake client so that each request can fail
// in its own way (a timeout included).
struct VoteFailure {
  const char* what;
  std::string_view path;        // the request that fails
  platform::HttpOutcome outcome;
  std::string message;          // the panel's message line afterwards
  bool sendUsable;
  bool voteWritten;             // UpdateComingSoonComps.php was asked
  bool walletSent;              // UpdateCurrency.php was asked
};

class VoteFailureTest : public ComingSoonVotingTest, public ::testing::WithParamInterface<VoteFailure> {};

TEST_P(VoteFailureTest, ShowsItsMessageAndKeepsTheCoin) {
  const VoteFailure& failure = GetParam();
  UseFakeHttp();
  fake.http->SetReply(context.ServerUrl(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
  fake.http->SetReply(context.ServerUrl(kUpdateVote), platform::MakeHttpReply("Record updated successfully"));
  fake.http->SetReply(context.ServerUrl(kUpdateCurrency), platform::MakeHttpReply("Record updated successfully"));
  fake.http->SetReply(context.ServerUrl(failure.path), failure.outcome);
  OpenSoonPage("2", "6");
  StartVote("Comp3");
  RunSeconds(2.0f);
  EXPECT_EQ(Message(), failure.message) << failure.what;
  EXPECT_EQ(SendUsable(), failure.sendUsable) << failure.what;
  EXPECT_TRUE(Shown("GLGB")) << failure.what;
  EXPECT_EQ(fake.http->CallsTo(context.ServerUrl(kUpdateVote)).empty(), !failure.voteWritten) << failure.what;
  EXPECT_EQ(fake.http->CallsTo(context.ServerUrl(kUpdateCurrency)).empty(), !failure.walletSent) << failure.what;
  EXPECT_EQ(Stored(keys::CoinTotal), "6") << failure.what;

  Press("CloseButton");
  EXPECT_FALSE(Shown("GLGB")) << failure.what;
  EXPECT_TRUE(SendUsable()) << "Close is the way out: " << failure.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VoteFailureTest,
    ::testing::Values(
        VoteFailure{"reading fails", kGetOne, platform::MakeHttpNetworkError("Couldn't connect to server"),
                    "Sending...", false, false, false},
        VoteFailure{"reading answers No Data", kGetOne, platform::MakeHttpReply("No Data"), "", false, false, false},
        VoteFailure{"a total that is no number", kGetOne, platform::MakeHttpReply("CompName:Tablet|VoteTotal:8x"), "",
                    false, false, false},
        VoteFailure{"writing fails", kUpdateVote, platform::MakeHttpTimeout(), "", false, true, false},
        VoteFailure{"writing is refused", kUpdateVote, platform::MakeHttpReply("Error"), "", false, true, false},
        VoteFailure{"charging times out", kUpdateCurrency, platform::MakeHttpTimeout(),
                    "Request Timeout Please Try Again", false, true, true},
        VoteFailure{"charging fails", kUpdateCurrency, platform::MakeHttpNetworkError("Couldn't connect to server"),
                    "Error Please Try Again", false, true, true},
        VoteFailure{"charging meets an error page", kUpdateCurrency, platform::MakeHttpReply("<html>500</html>", 500),
                    "Error Please Try Again", false, true, true},
        VoteFailure{"charging answers empty text", kUpdateCurrency, platform::MakeHttpReply(""), "Error Try Again",
                    true, true, true}));

TEST_F(ComingSoonVotingTest, ClosingMidVoteMakesTheButtonUsableAtOnceAndEndsTheVote) {
  UseFakeHttp();
  fake.http->SetReply(context.ServerUrl(kGetOne), platform::MakeHttpReply("CompName:Tablet|VoteTotal:8"));
  OpenSoonPage("2", "6");
  fake.http->Hold(true);
  StartVote("Comp3");
  EXPECT_EQ(Message(), "Sending...");
  Press("CloseButton");
  EXPECT_FALSE(Shown("GLGB"));
  EXPECT_TRUE(SendUsable());
  EXPECT_EQ(Message(), "");
  fake.http->Hold(false);
  RunSeconds(1.0f);
  EXPECT_TRUE(fake.http->CallsTo(context.ServerUrl(kUpdateVote)).empty()) << "the reply came to a closed panel";

  Press("Comp3/VoteButton");
  EXPECT_TRUE(SendUsable()) << "the panel opens ready for a vote";
}

TEST_F(ComingSoonVotingTest, ATileWhoseTotalIsMissingKeepsItsLabel) {
  ServeVotes();
  {
    std::lock_guard lock(mutex_);
    totals_.erase("Tablet");
  }
  LogIn("1", "1");
  fake.platform->settings->SetInt(keys::MainMenuNotice, 1);
  server.SetReply(kCheckNewContent, "NoNewContent:NoNewContent|Coins:1|Tickets:1");
  Open(screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return Pressable("SoonTab"); }));
  Press("SoonTab");
  ASSERT_TRUE(RunUntil([&] { return Text("Comp2/VoteTotalTXT") == "17"; }));
  RunSeconds(0.5f);
  EXPECT_EQ(Text("Comp3/VoteTotalTXT"), "");
}

}  // namespace
}  // namespace brisk::app::competitions
