// The house ad service against scripted server answers and real files: ready only once a creative
// is on disk, a repeated initialize, every ending of a rewarded ad reaching every listener on a
// steered clock, a creative that does not decode, creatives too large to decode, and the banner
// shown and hidden.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FakeHttpClient.h"
#include "platform/HouseAdService.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "server/admin/DemoVideo.h"
#include "server/admin/PngImage.h"
#include "platform/LogSinks.h"
#include "support/PictureBombs.h"
#include "support/TableCase.h"
#include "support/TempDir.h"

namespace brisk::platform {
namespace {

// FakeHttpClient answers these URLs from the replies set in each test, so no server needs to run
// here.
const std::string kBase = "http://127.0.0.1:9";
const std::string kList = kBase + std::string(protocol::endpoints::kGetAdCreatives);
const std::string kFiles = kBase + std::string(protocol::endpoints::kPicturesPrefix);

// Every callback, as text, in order.
class Recorder final : public AdListener {
 public:
  void OnAdReady(const std::string& p) override { events.push_back("ready " + p); }
  void OnAdStarted(const std::string& p) override { events.push_back("started " + p); }
  void OnAdFinished(const std::string& p, AdShowResult r) override {
    // The result is recorded as its number. In the tests below 2 is an ad played to its end, 1 one
    // that was skipped and 0 one that could not be shown.
    events.push_back("finished " + p + " " + std::to_string(static_cast<int>(r)));
  }
  void OnAdError(const std::string& m) override { events.push_back("error " + m); }
  std::vector<std::string> events;
};

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A valid still, 64 by 10 pixels; the banner test knows it again by its width.
std::vector<std::uint8_t> PngBytes() {
  server::PngImage image(64, 10);
  image.SetPaletteColour(0, {200, 40, 40});
  const std::string png = image.Encode();
  return {png.begin(), png.end()};
}

class HouseAdServiceTest : public ::testing::Test {
 protected:
  // service_ is built from http_, log_, dir_ and a clock that reads now_, so those are declared
  // before it. The tests move time by changing now_.
  HouseAdServiceTest() : service_(http_, log_, {kBase, dir_.Path() / "ads", [this] { return now_; }}) {
    service_.AddListener(first_);
    service_.AddListener(second_);
  }
  // The recorders are declared after service_ and so are destroyed before it; without this the
  // service would be left with listeners that no longer exist.
  ~HouseAdServiceTest() override {
    service_.RemoveListener(first_);
    service_.RemoveListener(second_);
  }

  // The server lists `rewarded` for the rewarded placement and one banner.
  void Serve(const std::string& rewarded, std::vector<std::uint8_t> rewardedBytes) {
    // The handler answers only the list request; for other URLs it returns nullopt, which leaves
    // them to the fixed replies set below. It copies the file name because it is called after
    // Serve has returned.
    http_.SetHandler([rewarded](const FakeHttpCall& call) -> std::optional<HttpOutcome> {
      if (call.url != kList) return std::nullopt;
      if (call.form.Get(protocol::fields::kPlacement) == kRewardedPlacement) {
        // One record of the list: fields split by |, the record closed by a semicolon, and an
        // empty link.
        return MakeHttpReply("ID:1|Placement:Rewarded_Android|File:" + rewarded + "|Seconds:2|Link:;");
      }
      return MakeHttpReply("ID:2|Placement:Banner_Android|File:banner.png|Seconds:0|Link:;");
    });
    http_.SetReply(kFiles + rewarded, MakeHttpBytesReply(std::move(rewardedBytes)));
    http_.SetReply(kFiles + "banner.png", MakeHttpBytesReply(PngBytes()));
  }
  void ServeVideo() {
    const auto video = dir_.Path() / "made.mp4";
    // Ten frames a second for two seconds, 20 frames in all. A failed ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(server::WriteDemoVideo(video, {.width = 64, .height = 96, .framesPerSecond = 10, .seconds = 2}).Ok());
    Serve("ad.mp4", FileBytes(video));
  }
  // The client goes first, so that replies it completes can be picked up by the service in the
  // same round.
  void Pump(int times = 1) {
    for (int i = 0; i < times; ++i) {
      http_.Pump();
      service_.Pump();
    }
  }
  // Plays on the steered clock in steps of 1/30 s until `seconds` passed.
  void Play(double seconds) {
    // The end is fixed before the loop starts. The clock moves after each Pump, so the service
    // last sees a time up to one step short of the end; tests therefore play a little past the
    // moment they wait for.
    for (const double end = now_ + seconds; now_ < end; now_ += 1.0 / 30.0) Pump();
  }
  // Checks that both recorders hold the same events, then hands back its argument, so a test
  // compares one list and covers both listeners.
  std::vector<std::string> Both(const std::vector<std::string>& events) {
    EXPECT_EQ(first_.events, second_.events) << "every listener hears every event";
    return events;
  }

  test::TempDir dir_;
  FakeHttpClient http_;
  Logger log_;
  double now_ = 100.0;
  HouseAdService service_;
  Recorder first_;
  Recorder second_;
};

TEST_F(HouseAdServiceTest, ReadyOnlyOnceTheCreativeIsOnDiskAndARepeatedInitializeChangesNothing) {
  ServeVideo();
  // Replies are held back, so the service can be seen between asking and receiving.
  http_.Hold(true);
  service_.Initialize("4817263", false);
  service_.Initialize("4817263", false);
  Pump(3);
  EXPECT_FALSE(service_.IsInitialized());
  EXPECT_FALSE(service_.IsReady(kRewardedPlacement));
  // The two calls are the rewarded and the banner placement; a second Initialize that asked again
  // would make it four.
  EXPECT_EQ(http_.CallsTo(kList).size(), 2u) << "one list per placement, once";
  EXPECT_EQ(http_.CallsTo(kList)[0].form.Get(protocol::fields::kGameId), "4817263");

  http_.Hold(false);
  Pump();  // the lists arrive; the files are asked for
  EXPECT_TRUE(service_.IsInitialized());
  EXPECT_FALSE(service_.IsReady(kRewardedPlacement)) << "listed is not downloaded";
  Pump(2);
  EXPECT_TRUE(service_.IsReady(kRewardedPlacement));
  EXPECT_TRUE(service_.IsReady(kBannerPlacement));
  // Repeating it after everything has arrived must neither ask for the lists again nor announce
  // the placements a second time.
  service_.Initialize("4817263", false);
  Pump(2);
  EXPECT_EQ(http_.CallsTo(kList).size(), 2u);
  EXPECT_EQ(Both(first_.events), (std::vector<std::string>{"ready Rewarded_Android", "ready Banner_Android"}));
}

TEST_F(HouseAdServiceTest, AVideoPlaysItsFramesOnTheClockToTheEndAndEveryListenerHearsIt) {
  ServeVideo();
  service_.Initialize("4817263", false);
  Pump(3);
  // Both recorders are cleared together, since Both() compares them with each other.
  first_.events.clear();
  second_.events.clear();
  service_.Show(kRewardedPlacement);
  Pump();
  const AdScreen start = service_.Screen();
  ASSERT_NE(start.picture, nullptr);
  EXPECT_EQ(start.picture->width, 64);
  EXPECT_EQ(start.creativeId, "1");
  EXPECT_NEAR(start.lengthSeconds, 2.0f, 0.2f);
  EXPECT_FALSE(start.skippable);
  service_.Skip();  // too early: nothing happens
  Play(1.0);
  const AdScreen middle = service_.Screen();
  ASSERT_NE(middle.picture, nullptr);
  EXPECT_NE(middle.picture, start.picture) << "later frames replace the first";
  EXPECT_NEAR(middle.elapsedSeconds, 1.0f, 0.05f);
  // 1.0 and 1.2 seconds make 2.2, past the end of the two-second video even with the last step
  // missing.
  Play(1.2);
  EXPECT_EQ(service_.Screen().picture, nullptr);
  EXPECT_EQ(Both(first_.events), (std::vector<std::string>{"started Rewarded_Android", "finished Rewarded_Android 2"}));
}

TEST_F(HouseAdServiceTest, AStillIsSkippableAfterThreeSecondsAndShowsUntilItsSecondsOtherwise) {
  Serve("still.png", PngBytes());
  // Replaces the handler set by Serve but keeps its file replies: the still now lasts 5 seconds,
  // and the banner placement has no creative, so no ready event for it is expected.
  http_.SetHandler([](const FakeHttpCall& call) -> std::optional<HttpOutcome> {
    if (call.url != kList) return std::nullopt;
    if (call.form.Get(protocol::fields::kPlacement) == kRewardedPlacement) {
      return MakeHttpReply("ID:7|Placement:Rewarded_Android|File:still.png|Seconds:5|Link:;");
    }
    return MakeHttpReply("No Data");
  });
  service_.Initialize("4817263", false);
  Pump(3);
  service_.Show(kRewardedPlacement);
  Play(2.0);
  // About two seconds have passed, so this call must change nothing and must not be remembered for
  // later.
  service_.Skip();
  Pump();
  EXPECT_NE(service_.Screen().picture, nullptr) << "not skippable yet";
  // Brings the time shown to about 3.2 seconds, past the limit of three.
  Play(1.2);
  EXPECT_TRUE(service_.Screen().skippable);
  service_.Skip();
  Pump();
  EXPECT_EQ(Both(first_.events),
            (std::vector<std::string>{"ready Rewarded_Android", "started Rewarded_Android", "finished Rewarded_Android 1"}));

  first_.events.clear();
  second_.events.clear();
  // The creative can be shown again without another download, and its time starts from zero: 5.1
  // seconds now carry it to its own end, which is reported as 2 instead of 1.
  service_.Show(kRewardedPlacement);
  Play(5.1);
  EXPECT_EQ(Both(first_.events), (std::vector<std::string>{"started Rewarded_Android", "finished Rewarded_Android 2"}));
}

TEST_F(HouseAdServiceTest, ACreativeThatDoesNotDecodeAndAShowWithNothingReadyFail) {
  // The download itself succeeds, so the placement becomes ready; that the bytes are no video
  // comes out only when it is shown.
  Serve("broken.mp4", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'});
  service_.Show(kRewardedPlacement);  // before anything downloaded
  Pump();
  service_.Initialize("4817263", false);
  Pump(3);
  service_.Show(kRewardedPlacement);
  Pump();
  EXPECT_EQ(service_.Screen().picture, nullptr);
  // The first 0 is the show before Initialize, the last one the creative that did not decode. Both
  // end with a finished event, so a caller waiting for the end of the ad is not left hanging.
  EXPECT_EQ(Both(first_.events), (std::vector<std::string>{"finished Rewarded_Android 0", "ready Rewarded_Android",
                                                           "ready Banner_Android", "finished Rewarded_Android 0"}));
}

TEST_F(HouseAdServiceTest, TheBannerShowsAndHidesWithoutBeingDestroyed) {
  ServeVideo();
  service_.Initialize("4817263", false);
  // Asked for before anything is downloaded, the banner must appear by itself once its file is
  // there.
  service_.ShowBanner(kBannerPlacement);
  Pump(3);
  const ImagePtr shown = service_.Screen().banner;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 64);
  service_.HideBanner();
  // There is no Pump in between: hiding takes effect on the next look at the screen.
  EXPECT_EQ(service_.Screen().banner, nullptr);
  service_.ShowBanner(kBannerPlacement);
  EXPECT_EQ(service_.Screen().banner, shown) << "the same banner, kept while hidden";
}

// A creative too large to decode never reaches the screen: a still is refused as it arrives and never
// kept; a video whose frames are larger than the player shows is refused before it decodes one,
// and its file removed. Neither stands ready again.
TEST_F(HouseAdServiceTest, PictureAndVideoBombsAreNeverShownAndLeaveNoFileBehind) {
  const auto video = dir_.Path() / "large.mp4";
  ASSERT_TRUE(server::WriteDemoVideo(video, {.width = 1296, .height = 64, .framesPerSecond = 2, .seconds = 1}).Ok());
  const struct {
    const char* label;
    std::string file;
    std::vector<std::uint8_t> bytes;
    // Whether the placement gets ready before the show. The stills are refused on arrival, but the
    // size of the video's frames is checked only when it is about to play.
    bool downloaded;
    const char* reason;
  } cases[] = {
      {"png still of 30000x30000", "ad.png", test::PngOfSize(30000, 30000), false,
       "Ads: creative 1 is refused: 30000x30000 pixels, more than 8192 pixels a side"},
      {"jpeg still claiming 30000x30000", "ad.jpg", test::JpegClaimingSize(30000, 30000), false,
       "Ads: creative 1 is refused: 30000x30000 pixels"},
      {"png header claiming 9000x9000", "ad.png", test::PngClaimingSize(9000, 9000), false,
       "Ads: creative 1 is refused: 9000x9000 pixels"},
      {"video of 1296x64 frames", "ad.mp4", FileBytes(video), true, "1296x64 pixels, not a size this player shows"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    // Each row has a log of its own, so a reason found in it cannot come from an earlier row.
    auto lines = std::make_shared<MemoryLogSink>();
    Logger log;
    log.AddSink(lines);
    Serve(c.file, c.bytes);
    const auto directory = dir_.Path() / "bombs";
    // Two rows use the name ad.png, so the folder is emptied to keep one row's files out of the
    // next.
    std::filesystem::remove_all(directory);
    HouseAdService service(http_, log, {kBase, directory, [this] { return now_; }});
    service.Initialize("4817263", false);
    for (int i = 0; i < 3; ++i) {
      http_.Pump();
      service.Pump();
    }
    EXPECT_EQ(service.IsReady(kRewardedPlacement), c.downloaded);
    service.Show(kRewardedPlacement);
    service.Pump();
    EXPECT_EQ(service.Screen().picture, nullptr);
    // For the video this is a change: it was ready before the show, and the refusal took that
    // away.
    EXPECT_FALSE(service.IsReady(kRewardedPlacement));
    EXPECT_TRUE(lines->Contains(c.reason)) << testing::PrintToString(lines->Lines());
    EXPECT_FALSE(std::filesystem::exists(directory / c.file));
  }
}

}  // namespace
}  // namespace brisk::platform
