// Every phone of a player holds the catalogue, against the real game server: a second phone that
// logs in after the first took the catalogue, and a phone whose local catalogue was cleared.

#include <gtest/gtest.h>

#include "MenuProbes.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

constexpr const char* kEmail = "ann.phones@example.com";

// Opens the main menu on `phone` and waits for its open list to hold cards.
::testing::AssertionResult VisitMenu(AppHarness& phone) {
  phone.Settings().SetInt(app::keys::MainMenuNotice, 1);
  phone.Open(app::screens::MainMenu);
  return phone.RunUntil([&phone] { return OpenListReady(phone.App()) && !OpenCards(phone.App()).empty(); });
}

TEST(CatalogueOnEveryPhone, ASecondPhoneAndAClearedPhoneBothFetchTheCatalogue) {
  AppHarness first;
  GameServerOptions demo;
  demo.demoCatalogue = true;
  ASSERT_TRUE(first.StartGameServer(demo));
  ASSERT_TRUE(first.SignUp(kEmail));
  ASSERT_TRUE(VisitMenu(first)) << first.LogText();
  const std::size_t cards = OpenCards(first.App()).size();

  AppHarness second;
  second.UseLoopbackServer(first.GameServer().BaseUrl());
  ASSERT_TRUE(second.LogInAgain(first.Settings().GetText(app::keys::UserID), kEmail));
  ASSERT_TRUE(VisitMenu(second)) << second.LogText();
  EXPECT_EQ(OpenCards(second.App()).size(), cards);
  EXPECT_EQ(CachedRows(second.DataDirectory()).size(), CachedRows(first.DataDirectory()).size());

  // The first phone's session on an empty local catalogue (a cleared cache): the server says
  // nothing is new for that session, and the phone fetches the catalogue all the same.
  AppHarness cleared;
  cleared.UseLoopbackServer(first.GameServer().BaseUrl());
  const auto& settings = first.Settings();
  cleared.LogIn(settings.GetText(app::keys::UserID), "Ann", kEmail, settings.GetText(app::keys::Token));
  ASSERT_TRUE(VisitMenu(cleared)) << cleared.LogText();
  EXPECT_EQ(OpenCards(cleared.App()).size(), cards);
  EXPECT_TRUE(cleared.LogContains("NoNewContent:NoNewContent"));
  EXPECT_TRUE(cleared.LogHas("Starting Content Search"));
}

}  // namespace
}  // namespace brisk::test
