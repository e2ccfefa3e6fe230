// Pictures too large to decode, served as competition pictures: refused as they download, and
// refused and removed when an earlier version of the app left them in the cache, so that no visit
// decodes them and the menu still comes up with every other picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuProbes.h"
#include "app/competitions/CompImageCache.h"
#include "app/core/ScreenNames.h"
#include "server/admin/DemoCatalogue.h"
#include "support/PictureBombs.h"
#include "support/TableCase.h"
#include "support/TestImages.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Bomb {
  std::string id;
  std::string picture;
  std::string bytes;
  std::string reason;
};

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<Bomb> Bombs() {
  return {
      {"2", "huge.png", Text(PngOfSize(30000, 30000)), "30000x30000 pixels, more than 8192 pixels a side"},
      {"3", "claims.png", Text(PngClaimingSize(30000, 30000)), "30000x30000 pixels, more than 8192 pixels a side"},
      {"4", "wide.jpg", Text(JpegOfSize(8200, 8)), "8200x8 pixels, more than 8192 pixels a side"},
      {"5", "claims.jpg", Text(WithClaimedJpegSize(JpegOfSize(8, 8), 30000, 30000)),
       "30000x30000 pixels, more than 8192 pixels a side"},
  };
}

class PictureBombsTest : public AppTest {
 protected:
  PictureBombsTest() : server_(StartScriptedServer()), bombs_(Bombs()) {
    LogIn("7", "Ann", "ann@example.com", "token-7");
    const std::string ends = LocalEndDate(Clock().Now(), 86400s);
    std::string catalogue = CatalogueRecord("1", "Bike", ends, "bike.png") + ";";
    for (const Bomb& bomb : bombs_) catalogue += CatalogueRecord(bomb.id, "Prize " + bomb.id, ends, bomb.picture) + ";";
    server_.SetCatalogue(catalogue);
    server_.SetPicture("bike.png", server::DemoPicturePng(1));
  }

  // A visit of the menu up to its ready flag, and until `cards` cards stand in the open list.
  void Visit(std::size_t cards) {
    App().LoadScreen(app::screens::MainMenu);
    ASSERT_TRUE(RunUntil([&] { return OpenListReady(App()) && OpenCards(App()).size() == cards; })) << LogText();
  }
  // Runs until the one good picture shows: every card before it has had its turn.
  void UntilTheBikeShows() {
    ASSERT_TRUE(RunUntil([&] {
      for (auto* card : OpenCards(App())) {
        if (card->ID == "1") return card->UIImage->Image() != nullptr;
      }
      return false;
    })) << LogText();
  }
  void ServeTheBombs() {
    for (const Bomb& bomb : bombs_) {
      server_.SetPicture(bomb.picture, bomb.bytes);
      server_.SetPictureName(bomb.id, bomb.picture);
    }
  }
  fs::path Cached(const std::string& name) const {
    return app::competitions::CompImagesDirectory(DataDirectory()) / name;
  }

  ScriptedGameServer& server_;
  const std::vector<Bomb> bombs_;
};

TEST_F(PictureBombsTest, FreshDownloadsAreRefusedAndNothingOfThemIsKept) {
  ServeTheBombs();
  Visit(1);
  UntilTheBikeShows();
  ASSERT_EQ(CachedRows(DataDirectory()).size(), 1u) << "a refused picture is a failed download: no row";
  for (const Bomb& bomb : bombs_) {
    const TableCase row(bomb.picture);
    EXPECT_TRUE(LogHas("The picture is refused: " + bomb.reason)) << LogText();
    EXPECT_FALSE(fs::exists(Cached(bomb.picture)));
  }
}

TEST_F(PictureBombsTest, CachedOnesAreRefusedAndRemovedAndLaterVisitsDoNotTakeThemAgain) {
  // An earlier visit cached every picture whole; then each file came to hold a bomb, as a version of
  // the app that took any picture would have left it.
  for (const Bomb& bomb : bombs_) server_.SetPicture(bomb.picture, server::DemoPicturePng(2));
  Visit(5);
  UntilTheBikeShows();
  for (const Bomb& bomb : bombs_) {
    std::ofstream(Cached(bomb.picture), std::ios::binary | std::ios::trunc) << bomb.bytes;
  }
  ServeTheBombs();
  server_.SetNewContent(false);

  Visit(5);
  ASSERT_TRUE(RunUntil([&] {
    for (const Bomb& bomb : bombs_) {
      if (fs::exists(Cached(bomb.picture))) return false;
    }
    return true;
  })) << LogText();
  UntilTheBikeShows();
  for (const Bomb& bomb : bombs_) {
    const TableCase row(bomb.picture);
    const std::string path = Cached(bomb.picture).string();
    EXPECT_TRUE(LogHas("The picture " + path + " is refused: " + bomb.reason)) << LogText();
    EXPECT_TRUE(LogHas("Removed the refused picture " + path + "; the next visit fetches it again"));
  }

  // The next visit fetches each again, and the server still serves the bomb: refused as it arrives.
  Visit(5);
  UntilTheBikeShows();
  for (const Bomb& bomb : bombs_) {
    const TableCase row(bomb.picture);
    EXPECT_FALSE(fs::exists(Cached(bomb.picture)));
    for (auto* card : OpenCards(App())) {
      if (card->ID == bomb.id) {
        EXPECT_EQ(card->UIImage->Image(), nullptr);
      }
    }
  }
  EXPECT_TRUE(LogHas("The picture is refused: " + bombs_[0].reason));
}

}  // namespace
}  // namespace brisk::test
