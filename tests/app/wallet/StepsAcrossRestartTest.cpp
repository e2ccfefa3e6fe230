// The steps walked and not yet claimed outlive a restart of the app, against the real game server:
// the first claim after the restart pays for the steps of both runs, once.

#include <string>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "platform/FakeStepSource.h"
#include "server/store/SqliteStore.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

TEST(StepsAcrossRestart, TheClaimAfterARestartPaysForTheStepsOfBothRuns) {
  test::AppHarness phone;
  test::GameServerOptions server;
  server.walkingPaceBound = false;  // the fake source walks at once
  ASSERT_TRUE(phone.StartGameServer(server));
  ASSERT_TRUE(phone.SignUp("kept.steps@example.com"));
  phone.Open(screens::StepCounter);
  phone.Press("StartCounterButton");
  phone.Press("NoticeDismissButton");
  phone.StepSource().Take(73000);  // the phone's own total: the zero point
  phone.StepSource().Take(73000 + 700);
  phone.RunFrames(2);
  ASSERT_EQ(phone.Text("StepText"), "700");

  phone.Restart();
  phone.StepSource().Take(500);  // the phone restarted too: its total began again
  phone.StepSource().Take(500 + 560);
  phone.RunFrames(2);
  phone.Open(screens::StepCounter);
  EXPECT_EQ(phone.Text("StepText"), "1260");
  phone.Press("ClaimButton");
  EXPECT_EQ(phone.Text("ConvertPanelTotalCoins"), "6");
  phone.Press("NonAdConfirmButton");
  ASSERT_TRUE(phone.RunUntil([&] { return phone.Text("ConvertPanelText") == "+6 coins"; }))
      << phone.Text("ConvertPanelText");
  EXPECT_EQ(phone.Settings().GetText(keys::CoinTotal), "16");

  auto store = server::SqliteStore::Open(phone.GameServer().DatabasePath());
  ASSERT_TRUE(store) << store.ErrorText();
  auto ledger = (*store)->Ledger(std::stoll(phone.Settings().GetText(keys::UserID)));
  ASSERT_TRUE(ledger);
  ASSERT_EQ(ledger->size(), 2u) << "the sign-up's gift and one claim";
  EXPECT_EQ(ledger->back().reason, "steps");
  EXPECT_EQ(ledger->back().newCoins - ledger->back().oldCoins, 6);
  auto audit = (*store)->AuditLedger();
  ASSERT_TRUE(audit) << audit.ErrorText();
  EXPECT_TRUE(audit->empty());
}

}  // namespace
}  // namespace brisk::app::wallet
