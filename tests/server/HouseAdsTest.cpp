// The house ads: creatives per placement as the operator adds and switches them, their files
// beside the competition pictures, and the stored reports of shown rewarded ads.

#include <fstream>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/ReplyRecords.h"
#include "protocol/TaggedReply.h"
#include "server/admin/DemoVideo.h"
#include "server/domain/HouseAds.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Drives the house ads from two sides: creatives are added and switched through the operator's
// calls, then listed, fetched and reported on through the server's endpoints. The tests take a
// creative's id from its listing, and that id is what switches it on or off and what a report
// names. A view has to be reported as started before it is reported as finished or skipped,
// because the start's reply supplies the view id the end must carry. The stored reports are then
// read back through the operator's side as one tab-separated text.
class HouseAdsTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    video_ = PictureFile("prize.png").parent_path() / "house-ad.mp4";
    // One second is the shortest whole length, and the report test relies on it: it moves the
    // clock by exactly 1 before it reports the video finished. A longer video here needs a longer
    // step there.
    ASSERT_TRUE(WriteDemoVideo(video_, {.width = 64, .height = 96, .framesPerSecond = 12, .seconds = 1}).Ok());
  }
  // A failure is recorded with EXPECT and answered with an empty string, since ASSERT cannot be
  // used in a function that returns a value. The test goes on after a failed add, so later checks
  // may fail because of it.
  std::string Add(const std::string& placement, const std::string& name, const std::filesystem::path& file,
                  const std::string& seconds = "") {
    auto added = Admin().AddAdCreative({placement, name, file, seconds, ""});
    EXPECT_TRUE(added.Ok()) << added.ErrorText();
    return added.Ok() ? *added : std::string();
  }
  std::vector<protocol::AdCreativeRecord> Listed(const std::string& placement,
                                                 const std::string& gameId = kDefaultAdsGameId) {
    const std::string reply =
        Reply(paths::kGetAdCreatives, Form({{fields::kGameId, gameId}, {fields::kPlacement, placement}}));
    std::vector<protocol::AdCreativeRecord> records;
    // An empty listing comes as this text rather than as an empty reply. Without the check it
    // would be split and read as if it were a record.
    if (reply == "No Data") return records;
    for (const std::string_view record : protocol::SplitRecords(reply)) {
      records.push_back(protocol::AdCreativeRecord::Read(record));
    }
    return records;
  }
  // The report's reply text; a "started" report's view id lands in `view`.
  std::string Report(const TestPlayer& player, const std::string& creative, const std::string& result,
                     const std::string& token, std::string* view = nullptr) {
    const auto reply = protocol::MoneyReply::Read(Reply(paths::kReportAd, Form({{fields::kUserID, player.id},
                                                                                {fields::kUserEmail, player.email},
                                                                                {fields::kCreative, creative},
                                                                                {fields::kAdResult, result},
                                                                                {fields::kAdPurpose, "coins"},
                                                                                {fields::kView, view ? *view : ""},
                                                                                {fields::kRequestId, NewTestRequestId()},
                                                                                {fields::kToken, token}})));
    if (view && result == "started") *view = reply.Get("ViewID:");
    return reply.text;
  }
  std::filesystem::path video_;
};

TEST_P(HouseAdsTest, ActiveCreativesAreListedPerPlacementAndDisabledOnesAreNot) {
  Add("Rewarded_Android", "Walk and win", video_);
  Add("Rewarded_Android", "Beach still", PictureFile(), "5");
  Add("Banner_Android", "Step banner", PictureFile());

  auto rewarded = Listed("Rewarded_Android");
  // The size is asserted, not just expected, because the lines below index both entries. They also
  // rely on the order of adding: the video is entry 0 and the still with its 5 seconds is entry 1.
  ASSERT_EQ(rewarded.size(), 2u);
  EXPECT_EQ(rewarded[0].placement, "Rewarded_Android");
  EXPECT_TRUE(rewarded[0].file.ends_with(".mp4")) << rewarded[0].file;
  EXPECT_EQ(rewarded[1].seconds, "5");
  EXPECT_EQ(Listed("Banner_Android").size(), 1u);
  EXPECT_TRUE(Listed("Rewarded_Android", "1234567").empty()) << "another game's id gets nothing";
  EXPECT_TRUE(Listed("Interstitial").empty());

  // Switching off hides the creative without losing it: the list goes from two entries to the
  // still alone, and switching the same id on again brings back both. An id that no creative has,
  // 999, is an error and not a silent success.
  ASSERT_TRUE(Admin().SetAdActive(std::stoll(rewarded[0].id), false).Ok());
  ASSERT_EQ(Listed("Rewarded_Android").size(), 1u);
  EXPECT_EQ(Listed("Rewarded_Android")[0].id, rewarded[1].id);
  ASSERT_TRUE(Admin().SetAdActive(std::stoll(rewarded[0].id), true).Ok());
  EXPECT_EQ(Listed("Rewarded_Android").size(), 2u);
  EXPECT_FALSE(Admin().SetAdActive(999, false).Ok());

  // The file is served beside the pictures, byte for byte.
  std::ifstream in(video_, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The name asked for is the one the listing gave, not the name of the operator's own file, so
  // this follows the path a client takes from a listed record to its bytes.
  const auto served = Client().Get(std::string(paths::kPicturesPrefix) + rewarded[0].file);
  EXPECT_EQ(served.status, 200u);
  EXPECT_EQ(served.body, bytes);
}

TEST_P(HouseAdsTest, TheOperatorsBadInputIsRefusedWithAReason) {
  const std::filesystem::path notVideo = video_.parent_path() / "fake.mp4";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before a case reads it.
  std::ofstream(notVideo) << "not a video";
  struct Case {
    const char* label;
    AdCreativeInput input;
  };
  // Each row spoils one thing and keeps the rest acceptable, so the refusal can be put down to
  // that one thing. Empty seconds are fine for a video or a banner, as the listing test shows, but
  // not for a rewarded still. "5s" starts with a valid number, so reading only the leading digits
  // would wrongly let it through.
  const Case cases[] = {
      {"unknown placement", {"Interstitial", "x", video_, "", ""}},
      {"empty name", {"Rewarded_Android", "", video_, "", ""}},
      {"separator in the name", {"Rewarded_Android", "a|b", video_, "", ""}},
      {"still without seconds", {"Rewarded_Android", "x", PictureFile(), "", ""}},
      {"seconds not a number", {"Rewarded_Android", "x", PictureFile(), "5s", ""}},
      {"video banner", {"Banner_Android", "x", video_, "", ""}},
      {"file that does not decode", {"Rewarded_Android", "x", notVideo, "", ""}},
      {"missing file", {"Banner_Android", "x", video_.parent_path() / "none.png", "", ""}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    auto added = Admin().AddAdCreative(c.input);
    EXPECT_FALSE(added.Ok());
    EXPECT_FALSE(added.ErrorText().empty());
  }
  // A refusal must also leave nothing behind: both real placements are still empty after all the
  // rows.
  EXPECT_TRUE(Listed("Rewarded_Android").empty());
  EXPECT_TRUE(Listed("Banner_Android").empty());
}

TEST_P(HouseAdsTest, ReportsNeedTheSessionAndAreKeptPerCreativeAndResult) {
  Add("Rewarded_Android", "Walk and win", video_);
  const std::string creative = Listed("Rewarded_Android")[0].id;
  const TestPlayer ann = SignUp("Ann", "ann@example.com");
  std::string watched, skipped;
  EXPECT_EQ(Report(ann, creative, "started", ann.token, &watched), "Record updated successfully");
  AdvanceClock(1);  // the video's length
  EXPECT_EQ(Report(ann, creative, "finished", ann.token, &watched), "Record updated successfully");
  // A second start of the same creative by the same player opens a view of its own. It is skipped
  // without moving the clock, unlike the finished one, which waits out the video's length.
  EXPECT_EQ(Report(ann, creative, "started", ann.token, &skipped), "Record updated successfully");
  EXPECT_EQ(Report(ann, creative, "skipped", ann.token, &skipped), "Record updated successfully");
  EXPECT_EQ(watched.size(), 22u);
  EXPECT_NE(watched, skipped);
  struct Case {
    const char* label;
    std::string creative;
    std::string result;
    std::string token;
    std::string reply;
  };
  // These reports pass no view, which is normal for a start and is the very fault of the last row.
  // "1 OR 1=1" begins with a digit, so the whole text has to be checked as a number.
  const Case refused[] = {
      {"wrong session", creative, "started", "not-the-token", "Error: session"},
      {"unknown result", creative, "watched", ann.token, "Error"},
      {"unknown creative", "999", "started", ann.token, "Error"},
      {"creative not a number", "1 OR 1=1", "started", ann.token, "Error"},
      {"an end without its view", creative, "finished", ann.token, "Error: no such ad view"},
  };
  for (const Case& c : refused) {
    const test::TableCase row(c.label);
    EXPECT_EQ(Report(ann, c.creative, c.result, c.token), c.reply);
  }
  auto views = Admin().AdViews();
  ASSERT_TRUE(views.Ok()) << views.ErrorText();
  // Two starts, one finish and one skip were accepted, and the rows are ordered by result. The
  // refused reports must not show: had the one with the wrong session counted, started would be 3,
  // and had the end without a view counted, finished would be 2.
  EXPECT_EQ(*views, "creative\tresult\tviews\n" + creative + "\tfinished\t1\n" + creative + "\tskipped\t1\n" +
                        creative + "\tstarted\t2\n");
}

// A TEST_P body runs only once its suite is instantiated, so without this line none of the tests
// above would run.
BRISK_ON_EVERY_STORE(HouseAdsTest);

}  // namespace
}  // namespace brisk::server::testing
