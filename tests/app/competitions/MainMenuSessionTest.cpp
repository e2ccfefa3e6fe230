// A scripted session against the real game server with its demo catalogue: a new player opens the
// main menu, the catalogue and its pictures are cached, the cards count down, and the menu is
// drawn offscreen to a screenshot. A second visit builds the same cards from the local table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "MenuProbes.h"
#include "app/core/ScreenNames.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "engine/SdlRenderer.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace fs = std::filesystem;

// Where the session's screenshot goes: BRISK_TEST_SCREENSHOTS when set, else a temporary folder.
fs::path ScreenshotFolder(const TempDir& fallback) {
  const char* chosen = std::getenv("BRISK_TEST_SCREENSHOTS");
  return chosen != nullptr && *chosen != '\0' ? fs::path(chosen) : fallback.Path();
}

TEST(MainMenuSession, ANewPlayerSeesTheDemoCatalogueAsCountingCards) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_RENDER_DRIVER", "software", 0);
  engine::SdlRendererOptions window;
  window.hidden = true;
  std::string error;
  auto renderer = engine::CreateSdlRenderer(window, error);
  ASSERT_NE(renderer, nullptr) << error;

  AppHarnessOptions drawn;
  drawn.renderer = std::move(renderer);
  AppHarness menu(std::move(drawn));
  GameServerOptions demo;
  demo.demoCatalogue = true;
  ASSERT_TRUE(menu.StartGameServer(demo));
  ASSERT_TRUE(menu.SignUp("ann.session@example.com"));

  const auto steps = app::session::ParseSessionScript(
      "timeout 20\n"
      "open MainMenu\n"
      "wait-log Record Inserted!\n"
      "wait-shown CompUI(Clone)\n"
      "press NoticeDismissButton\n"
      "seconds 1.5\n"
      "screenshot main-menu\n");
  ASSERT_TRUE(steps.error.empty()) << steps.error;
  TempDir fallback;
  app::session::SessionOptions options;
  options.screenshotDirectory = ScreenshotFolder(fallback);
  fs::create_directories(options.screenshotDirectory);
  std::ostringstream progress;
  options.progress = &progress;
  options.log = &menu.Log();
  const auto result = app::session::SessionRunner(menu.App(), options).Run(steps.steps);
  ASSERT_TRUE(result.passed) << result.message << "\n" << menu.LogText();
  ASSERT_EQ(result.screenshots.size(), 1u) << progress.str();
  EXPECT_TRUE(fs::exists(result.screenshots[0]));
  std::cout << "main menu screenshot: " << result.screenshots[0].string() << "\n";

  const auto cards = OpenCards(menu.App());
  ASSERT_GE(cards.size(), 5u) << menu.LogText();
  // The demo's ended competition comes with the catalogue, its winner drawn: its card ends at once.
  int ended = 0;
  for (auto* card : cards) {
    const TableCase row(card->CompName);
    EXPECT_NE(card->UIImage->Image(), nullptr);
    if (card->iscompfinished) {
      ++ended;
      EXPECT_EQ(card->DaysTxt->Text(), "Ended");
      continue;
    }
    EXPECT_TRUE(card->DateGB->ActiveSelf() != card->HoursGB->ActiveSelf());
  }
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(CachedRows(menu.DataDirectory()).size(), cards.size());
  EXPECT_EQ(menu.Settings().GetText("TicketTotal"), "1");
  EXPECT_EQ(menu.Settings().GetText("CoinTotal"), "10");

  // The server now knows the player holds the catalogue: the next visit asks for no catalogue.
  menu.App().LoadScreen(app::screens::MainMenu);
  ASSERT_TRUE(menu.RunUntil([&menu] { return OpenListReady(menu.App()); })) << menu.LogText();
  EXPECT_EQ(menu.CountLogLines("Starting Content Search"), 1);
  EXPECT_EQ(menu.CountLogLines("No New Content get from local DB"), 2);
  EXPECT_EQ(OpenCards(menu.App()).size(), cards.size() - 1) << "the ended competition gets no card again";
}

}  // namespace
}  // namespace brisk::test
