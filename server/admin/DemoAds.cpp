/*
 * Makes four house-ad creatives, two rewarded and two banners, out of media generated on the spot.
 * StorePicture takes each file first and returns the name it was stored under, and the store rows
 * then refer to those names, so the four files are in the pictures directory before the first row
 * is added. The first failure ends the run with its error, and nothing here takes back what
 * earlier steps wrote.
 */
#include "server/admin/DemoAds.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "server/admin/DemoCatalogue.h"
#include "server/admin/DemoVideo.h"
#include "server/admin/PictureImport.h"
#include "server/admin/PngImage.h"

namespace brisk::server {
namespace {

constexpr int kBannerWidth = 640;
constexpr int kBannerHeight = 100;
constexpr std::int64_t kStillSeconds = 5;

// The encoder writes to a path while StorePicture takes bytes, so the video goes through a scratch
// file in the pictures directory and is read back whole.
Result<std::string> StoreDemoVideo(const std::filesystem::path& picturesDir, const DemoVideoShape& shape) {
  const auto scratch = picturesDir / ".demo-video.mp4";
  BRISK_TRY(WriteDemoVideo(scratch, shape));
  std::ifstream in(scratch, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::error_code ignored;
  // A failed removal does not fail the seeding: the stored copy does not depend on the scratch
  // file, and the next run replaces it.
  std::filesystem::remove(scratch, ignored);
  return StorePicture(bytes, "walk-and-win", ".mp4", picturesDir);
}

}  // namespace

// `number` must not be negative, because its remainder by 2 indexes the two backgrounds.
std::string DemoBannerPng(int number) {
  PngImage image(kBannerWidth, kBannerHeight);
  const Rgb backgrounds[] = {{36, 52, 110}, {18, 110, 90}};
  image.SetPaletteColour(0, backgrounds[number % 2]);
  image.SetPaletteColour(1, {245, 190, 40});
  image.SetPaletteColour(2, {255, 255, 255});
  // A coin on the left, and bars standing for the sponsor's line of text.
  for (int y = 0; y < kBannerHeight; ++y) {
    for (int x = 0; x < kBannerHeight; ++x) {
      // A disc of radius 34 about (50, 50), shifted 10 to the right when set, so the coin covers x
      // 27 to 93.
      const int dx = x - 50, dy = y - 50;
      if (dx * dx + dy * dy < 34 * 34) image.Set(x + 10, y, 1);
    }
  }
  image.FillRect(140, 28, 300 + 80 * number, 16, 2);
  image.FillRect(140, 58, 200, 12, 2);
  // Drawn last to stay on top: the first bar of banner 1 is 380 wide and runs to x 519, while this
  // block starts at 510.
  image.FillRect(kBannerWidth - 130, 30, 110, 40, 1);
  return image.Encode();
}

Result<std::string> SeedDemoAds(Store& store, const Clock& clock, const std::filesystem::path& picturesDir) {
  const DemoVideoShape shape;
  auto video = StoreDemoVideo(picturesDir, shape);
  if (!video) return Error{video.ErrorText()};
  auto still = StorePicture(DemoPicturePng(2), "beach-holiday-ad", ".png", picturesDir);
  if (!still) return Error{still.ErrorText()};
  auto banner1 = StorePicture(DemoBannerPng(0), "banner-steps", ".png", picturesDir);
  if (!banner1) return Error{banner1.ErrorText()};
  auto banner2 = StorePicture(DemoBannerPng(1), "banner-coin-drop", ".png", picturesDir);
  if (!banner2) return Error{banner2.ErrorText()};

  const NewAdCreative creatives[] = {
      {"Rewarded_Android", "Walk and win", *video, shape.seconds, ""},
      {"Rewarded_Android", "Beach Holiday draw", *still, kStillSeconds, ""},
      {"Banner_Android", "Step challenge", *banner1, 0, ""},
      {"Banner_Android", "Coin drop", *banner2, 0, ""},
  };
  std::string summary;
  for (const NewAdCreative& c : creatives) {
    auto id = store.AddAdCreative(c, clock.Now());
    if (!id) return Error{id.ErrorText()};
    summary.append(c.placement).append(" creative ").append(std::to_string(*id)).append(" \"").append(c.name);
    summary.append("\" ").append(c.file).append("\n");
  }
  return summary;
}

}  // namespace brisk::server
