// admin copy-store: a database moves to the other store whole (SQLite to PostgreSQL and back),
// checked table by table, and a server on the copy carries on where the old one stopped.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "server/admin/StoreCopy.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

// The parameter is the store copied from; the copy goes to the other one.
class CopyStoreTest : public ServerTest {
 protected:
  StoreKind TargetKind() const { return GetParam() == StoreKind::Sqlite ? StoreKind::Postgres : StoreKind::Sqlite; }

  // What the operator sees of a database.
  std::string Everything(AdminCommands& admin, const std::vector<TestPlayer>& players) {
    std::string text = *admin.ListPlayers() + *admin.ListCompetitions() + *admin.ListComingSoon();
    for (const auto& player : players) text += *admin.PlayerLedger(std::stoll(player.id));
    return text;
  }
  std::string Enter(const TestPlayer& player, const std::string& competition) {
    return protocol::MoneyReply::Read(Reply(paths::kEnterComp, MoneyForm(player, {{fields::kUserName, player.name},
                                                                                 {fields::kCompName, "x"},
                                                                                 {fields::kCompID, competition},
                                                                                 {fields::kAnswer, "True"}})))
        .text;
  }
};

TEST_P(CopyStoreTest, EveryTableArrivesAndAServerOnTheCopyCarriesOn) {
  if (TargetKind() == StoreKind::Postgres) {
    if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
  }
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  const auto open = AddCompetition("Open", 3600);
  const auto ended = AddCompetition("Ended", 60);
  ASSERT_EQ(Enter(ann, ended), "Entry recorded");
  ASSERT_EQ(Enter(ben, open), "Entry recorded");
  ASSERT_TRUE(Admin().SetPicture(std::stoll(open), PictureFile("new.png")).Ok());
  ASSERT_TRUE(Admin().AddComingSoon("Tablet", "4").Ok());
  ASSERT_EQ(protocol::MoneyReply::Read(
                Reply(paths::kUpdateComingSoonComps, Form({{fields::kComingSoonName, "Tablet"},
                                                          {fields::kVoteTotal, "5"},
                                                          {fields::kRequestId, NewTestRequestId()},
                                                          {fields::kToken, ann.token}})))
                .text,
            "Record updated successfully");
  SetWallet(ben, 3, 31);
  // Every table of the wallet has rows: a coin drop, a step claim, an ad view and their answers.
  ASSERT_TRUE(Admin().AddAdCreative({"Rewarded_Android", "Still", PictureFile("still.png"), "5", ""}).Ok());
  ASSERT_EQ(protocol::GetDataValue(Reply(paths::kReportAd, Form({{fields::kUserID, ben.id}, {fields::kUserEmail, ben.email},
                                                                {fields::kCreative, "1"}, {fields::kAdResult, "started"},
                                                                {fields::kAdPurpose, "coins"}, {fields::kToken, ben.token}})),
                                   "ViewID:")
                .size(),
            22u);
  ASSERT_EQ(protocol::MoneyReply::Read(Reply(paths::kStartCoinDrop, MoneyForm(ben, {}))).text,
            "Record updated successfully");
  AdvanceClock(600);
  ASSERT_EQ(protocol::MoneyReply::Read(
                Reply(paths::kClaimSteps, MoneyForm(ben, {{fields::kSteps, "1000"}, {fields::kView, ""}})))
                .text,
            "Record updated successfully");
  ASSERT_EQ(Reply(paths::kUpdateCompUI, Form({{fields::kId, ben.id}, {fields::kEmail, ben.email},
                                              {fields::kName, "Ben"}, {fields::kToken, ben.token}})),
            "Record updated successfully");
  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(ended)).Ok());
  const auto before = Everything(Admin(), {ann, ben});
  StopServer();

  std::filesystem::create_directories(dir_ / "target");
  auto target = TestDatabase::Create(TargetKind(), dir_ / "target");
  ASSERT_TRUE(target.Ok()) << target.ErrorText();
  auto targetStore = OpenStore((*target)->Location(), 2);
  ASSERT_TRUE(targetStore.Ok()) << targetStore.ErrorText();
  auto sourceStore = OpenStore(config_.database, 2);
  ASSERT_TRUE(sourceStore.Ok()) << sourceStore.ErrorText();

  const auto report = CopyStore(**sourceStore, **targetStore);
  ASSERT_TRUE(report.Ok()) << report.ErrorText();
  for (const char* line : {"players\trows 2\tchecksum ", "sessions\trows 2", "wallet_ledger\trows 8", "competitions\trows 2",
                           "entries\trows 2", "coming_soon\trows 1", "votes\trows 1", "catalogue_state\trows 1",
                           "request_answers\trows 5", "ad_view_grants\trows 1", "coin_drops\trows 1",
                           "step_claims\trows 1", "copied and checked every table"}) {
    EXPECT_NE(report->find(line), std::string::npos) << line << " in\n" << *report;
  }
  const auto again = CopyStore(**sourceStore, **targetStore);
  ASSERT_FALSE(again.Ok());
  EXPECT_NE(again.ErrorText().find("not empty"), std::string::npos) << again.ErrorText();

  AdminCommands targetAdmin(**targetStore, AdminClock(), config_.picturesDir);
  EXPECT_EQ(Everything(targetAdmin, {ann, ben}), before);

  // Sessions, totals and the catalogue state work on the copy; new keys follow the copied ones.
  config_.database = (*target)->Location();
  StartServer();
  EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ben.id}, {fields::kEmail, ben.email},
                                                 {fields::kName, "Ben"}, {fields::kToken, ben.token}})),
            "NoNewContent:NewContent|Coins:31|Tickets:3")
      << "the draw after Ben took the catalogue moved it on";
  EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ann.id}, {fields::kEmail, ann.email},
                                                 {fields::kName, "Ann"}, {fields::kToken, ann.token}})),
            "NoNewContent:NewContent|Coins:9|Tickets:0")
      << "her entry took her ticket, her vote a coin";
  const auto cara = SignUp("Cara", "cara@example.com");
  EXPECT_GT(std::stoll(cara.id), std::stoll(ben.id));
  EXPECT_EQ(Enter(cara, open), "Entry recorded");
  EXPECT_EQ(GetDataValue(Reply(paths::kGetWinnerForEndComps, Form({{fields::kId, ended}})), "Winner:").substr(0, 3), "Ann");
  StopServer();
  targetStore->reset();
  target->reset();
}

BRISK_ON_EVERY_STORE(CopyStoreTest);

}  // namespace
}  // namespace brisk::server::testing
