// The operator's commands: competitions with pictures (and pictures too large to take), winner draws,
// coming-soon competitions, players, ledgers and the demo seed.

#include <fstream>
#include <iterator>
#include <set>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "server/admin/DemoVideo.h"
#include "server/domain/EndDate.h"
#include "support/PictureBombs.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Runs the operator's commands through Admin() and checks them from two sides: the text or error
// the command returns, and what a client then reads from the server over the same database.
// Valid() supplies input that passes, so a refusal test can spoil one field and know what was
// refused. Time is moved with AdvanceClock, so a competition has to be added and entered before
// the clock passes its end and a winner can be drawn. Every test runs once for each store that the
// last line of the suite names.
class AdminCommandsTest : public ServerTest {
 protected:
  // The end date is taken from Now() on each call, so the input stays valid after a test has moved
  // the clock. The picture's name has a space, capitals and an exclamation mark, which gives the
  // safe-name test something to change.
  CompetitionInput Valid() {
    CompetitionInput input;
    input.name = "Prize";
    input.endDate = EndDateAfter(Now(), 3600);
    input.ticketAmount = "2";
    input.description = "A prize";
    input.question = "Is it?";
    input.answer = "True";
    input.rules = "Rules";
    input.picture = PictureFile("My Prize!.PNG");
    return input;
  }
  // Binary mode keeps every byte as stored, which a comparison of pictures needs. A file that
  // cannot be opened reads as an empty string.
  std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_P(AdminCommandsTest, AddCompetitionCopiesThePictureUnderASafeName) {
  const auto added = Admin().AddCompetition(Valid());
  ASSERT_TRUE(added.Ok()) << added.ErrorText();
  const auto catalogue = Client().Get(paths::kGetComps).body;
  const auto records = protocol::SplitRecords(catalogue);
  ASSERT_EQ(records.size(), 1u);
  const auto name = protocol::GetDataValue(records[0], "UILocation:");
  // "My Prize!.PNG" becomes "my-prize-", a part the test leaves open, and ".png". The checks pin
  // only the two ends and the set of characters allowed between them.
  EXPECT_TRUE(name.starts_with("my-prize-")) << name;
  EXPECT_TRUE(name.ends_with(".png")) << name;
  EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-."), std::string::npos) << name;
  // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of the failure message, which
  // EXPECT_EQ would print.
  EXPECT_TRUE(ReadFile(config_.picturesDir / name) == ReadFile(dir_ / "My Prize!.PNG")) << "the copy differs";
}

TEST_P(AdminCommandsTest, AddCompetitionRefusesBadInputAndAddsNothing) {
  // The name ends in .png but the content is text, so the refusal must come from reading the file.
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // command opens it.
  std::ofstream(dir_ / "notes.png") << "not a picture";
  struct Case {
    const char* what;
    std::function<void(CompetitionInput&)> change;
    const char* message;
  };
  // Dates of the right shape must still name a real moment: 2030-13-01 fails on its month, while
  // 2030-02-30 has a good month and fails on its day. Bars, semicolons and tags are refused
  // because the catalogue reply joins fields with "|", ends records with ";" and finds values by
  // tag, so such text inside a value would be read as structure.
  const Case cases[] = {
      {"end date with slashes", [](auto& c) { c.endDate = "2030/01/01 00:00:00"; }, "YYYY-MM-DD-hh-mm-ss"},
      {"end date too short", [](auto& c) { c.endDate = "2030-1-1-0-0-0"; }, "YYYY-MM-DD-hh-mm-ss"},
      {"month 13", [](auto& c) { c.endDate = "2030-13-01-00-00-00"; }, "month"},
      {"30 February", [](auto& c) { c.endDate = "2030-02-30-00-00-00"; }, "day"},
      {"hour 24", [](auto& c) { c.endDate = "2030-01-01-24-00-00"; }, "time"},
      {"tickets not a number", [](auto& c) { c.ticketAmount = "two"; }, "ticket amount"},
      {"bar in name", [](auto& c) { c.name = "A|B"; }, "\"|\""},
      {"semicolon in rules", [](auto& c) { c.rules = "one; two"; }, "\";\""},
      {"later tag in description", [](auto& c) { c.description = "see CompRules:x"; }, "CompRules:"},
      {"tag in name", [](auto& c) { c.name = "UILocation:evil.png"; }, "UILocation:"},
      {"empty question", [](auto& c) { c.question = ""; }, "empty"},
      {"answer the app cannot read", [](auto& c) { c.answer = "TRUE"; }, "True, False, Yes or No"},
      {"missing picture", [this](auto& c) { c.picture = dir_ / "none.png"; }, "no picture"},
      {"not a picture", [this](auto& c) { c.picture = dir_ / "notes.png"; }, "not a PNG"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // Fresh input for each row keeps one row's bad field from causing the next row's refusal.
    auto input = Valid();
    c.change(input);
    const auto result = Admin().AddCompetition(input);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.ErrorText().find(c.message), std::string::npos) << result.ErrorText();
  }
  // "No Data" is the reply for an empty catalogue, so one check covers all the rows above.
  EXPECT_EQ(Client().Get(paths::kGetComps).body, "No Data");
}

// Pictures the app would refuse to decode are refused by every command that takes one, with the
// size in the message, and nothing of them reaches the pictures directory.
TEST_P(AdminCommandsTest, PicturesAndVideosOverTheBoundsAreRefusedNamingTheirSize) {
  // Returns the path so that a row of the table can create its file in place. The stream is a
  // temporary that closes before the return, so the bytes are flushed by the time a command reads
  // them.
  const auto write = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return dir_ / name;
  };
  // The rows separate the two bounds. 4097x4097 keeps both sides under 8192 but holds 16,785,409
  // pixels, just over 4096x4096, so only the area can refuse it. 9000x10 holds a mere 90,000
  // pixels and fails on its width alone.
  const struct {
    const char* label;
    std::filesystem::path file;
    const char* message;
  } cases[] = {
      {"png of 30000x30000", write("huge.png", test::PngOfSize(30000, 30000)),
       "is 30000x30000 pixels, more than 8192 pixels a side"},
      {"png header claiming 30000x30000", write("claims.png", test::PngClaimingSize(30000, 30000)),
       "is 30000x30000 pixels"},
      {"png of 4097x4097", write("square.png", test::PngOfSize(4097, 4097)), "more than 16 megapixels"},
      {"jpeg claiming 9000x10", write("wide.jpg", test::JpegClaimingSize(9000, 10)), "is 9000x10 pixels"},
      {"gif", write("old.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}), "not a PNG or JPEG"},
  };
  // SetPicture needs an id that exists, or it could fail for a reason other than the picture. This
  // competition's own picture is also the single file counted at the end.
  const auto id = AddCompetition("Has a picture", 3600, "1");
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    auto input = Valid();
    input.picture = c.file;
    // All four commands run before the first check, and each must give the same reason for the
    // same file.
    const Result<std::string> refused[] = {
        Admin().AddCompetition(input),
        Admin().SetPicture(std::stoll(id), c.file),
        Admin().AddAdCreative({"Banner_Android", "Banner", c.file, "", ""}),
        Admin().AddAdCreative({"Rewarded_Android", "Still", c.file, "5", ""}),
    };
    for (const auto& result : refused) {
      ASSERT_FALSE(result.Ok());
      EXPECT_NE(result.ErrorText().find(c.message), std::string::npos) << result.ErrorText();
    }
  }
  // MPEG-4 sides stop short of 8192, so this one is too large by its area; its container leaves the
  // size to the stream, whose first picture the check refuses to decode.
  const auto video = dir_ / "huge.mp4";
  // 4200 x 4200 is 17,640,000 pixels, over the area bound with both sides well under 8192. The
  // assertion matters: without the file, the next command would fail for the wrong reason.
  ASSERT_TRUE(WriteDemoVideo(video, {.width = 4200, .height = 4200, .framesPerSecond = 1, .seconds = 1}).Ok());
  const auto added = Admin().AddAdCreative({"Rewarded_Android", "Huge video", video, "", ""});
  ASSERT_FALSE(added.Ok());
  EXPECT_NE(added.ErrorText().find("has pictures larger than 8192 pixels a side or 16 megapixels"), std::string::npos)
      << added.ErrorText();

  EXPECT_EQ(protocol::SplitRecords(Client().Get(paths::kGetComps).body).size(), 1u);
  // Counting directory entries also catches a file that a refused command copied and left behind,
  // which the catalogue would not show.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(config_.picturesDir)) ++files;
  EXPECT_EQ(files, 1u) << "only the first competition's picture";
}

TEST_P(AdminCommandsTest, ListCompetitionsShowsEntryCounts) {
  const auto ann = SignUp("Ann", "ann@example.com");
  // A ticket amount of 0 lets Ann enter three times whatever her ticket balance is.
  const auto id = AddCompetition("Counted", 3600, "0");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(protocol::MoneyReply::Read(Reply(paths::kEnterComp, Form({{fields::kUserID, ann.id}, {fields::kUserName, "Ann"},
                                             {fields::kUserEmail, ann.email}, {fields::kCompName, "Counted"},
                                             {fields::kCompID, id}, {fields::kAnswer, "True"}, {fields::kRequestId, NewTestRequestId()},
                                             {fields::kToken, ann.token}}))).text,
              "Entry recorded");
  }
  auto list = Admin().ListCompetitions();
  ASSERT_TRUE(list.Ok());
  EXPECT_NE(list->find(id + "\t"), std::string::npos);
  // Columns are separated by tabs, so the 3 is matched between its neighbours and cannot be
  // mistaken for part of an id or a date.
  EXPECT_NE(list->find("\topen\t3\t-\tCounted\n"), std::string::npos) << *list;
}

TEST_P(AdminCommandsTest, DrawWinnerOnceOverEndedCompetitions) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto withEntries = AddCompetition("With entries", 60);
  const auto empty = AddCompetition("Empty", 60);
  ASSERT_EQ(protocol::MoneyReply::Read(Reply(paths::kEnterComp, Form({{fields::kUserID, ann.id}, {fields::kUserName, "Ann"},
                                           {fields::kUserEmail, ann.email}, {fields::kCompName, "x"},
                                           {fields::kCompID, withEntries}, {fields::kAnswer, "True"}, {fields::kRequestId, NewTestRequestId()},
                                           {fields::kToken, ann.token}}))).text,
            "Entry recorded");
  // Both competitions end 60 seconds from now, so this draw is too early. It must also change
  // nothing, since the same competition is drawn successfully further down.
  EXPECT_NE(Admin().DrawWinner(std::stoll(withEntries)).ErrorText().find("not ended"), std::string::npos);
  // One second past the 60, so both competitions have ended.
  AdvanceClock(61);
  // Drawing a competition without entries succeeds and closes it. Only a second attempt is an
  // error.
  const auto nobody = Admin().DrawWinner(std::stoll(empty));
  ASSERT_TRUE(nobody.Ok()) << nobody.ErrorText();
  EXPECT_NE(nobody->find("ended as \"No entries\""), std::string::npos) << *nobody;
  EXPECT_NE(Admin().DrawWinner(std::stoll(empty)).ErrorText().find("no entries"), std::string::npos);
  EXPECT_NE(Admin().DrawWinner(999).ErrorText().find("no competition"), std::string::npos);
  const auto drawn = Admin().DrawWinner(std::stoll(withEntries));
  ASSERT_TRUE(drawn.Ok()) << drawn.ErrorText();
  EXPECT_NE(drawn->find("Ann"), std::string::npos);
  // A repeated draw must fail rather than pick again, so the first winner stands.
  const auto again = Admin().DrawWinner(std::stoll(withEntries));
  ASSERT_FALSE(again.Ok());
  EXPECT_NE(again.ErrorText().find("already has its winner"), std::string::npos);
}

// Each entry is one chance: the derivation sees one entrant per entry, in entry order, and the
// line it gives is that entry.
TEST_P(AdminCommandsTest, DrawPicksOneSlotPerEntry) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  const auto id = AddCompetition("Odds", 60, "0");
  // Returns the reply text, so each caller can assert that its entry was recorded. The order of
  // the calls is what the derivation is later expected to see.
  const auto enter = [&](const TestPlayer& p) {
    return protocol::MoneyReply::Read(Reply(paths::kEnterComp, Form({{fields::kUserID, p.id}, {fields::kUserName, p.name},
                                          {fields::kUserEmail, p.email}, {fields::kCompName, "Odds"},
                                          {fields::kCompID, id}, {fields::kAnswer, "True"},
                                          {fields::kRequestId, NewTestRequestId()}, {fields::kToken, p.token}}))
        ).text;
  };
  ASSERT_EQ(enter(ann), "Entry recorded");
  ASSERT_EQ(enter(ben), "Entry recorded");
  ASSERT_EQ(enter(ben), "Entry recorded");
  // Opening the store directly lets the test pass its own derivation and see the entrants.
  auto store = OpenStore(config_.database);
  ASSERT_TRUE(store.Ok());
  std::vector<PlayerId> seen;
  // The competition ends after 60 seconds. Passing a time 120 seconds ahead makes it count as
  // ended without moving the server's clock.
  const auto later = EndDateAfter(Now(), 120);
  // The returned index counts from zero in the entrants' list. With Ann, Ben, Ben entered in that
  // order the list is {a, b, b}, so index 2 is valid and must make Ben the winner.
  auto drawn = (*store)->DrawWinner(std::stoll(id), later, Now(), [&](const DrawEntrants& entrants) {
    seen = entrants.players;
    return DerivedDraw{2, std::string(64, '0')};  // the last line: Ben's second entry
  }, {});
  ASSERT_TRUE(drawn.Ok()) << drawn.ErrorText();
  const PlayerId a = std::stoll(ann.id), b = std::stoll(ben.id);
  EXPECT_EQ(seen, (std::vector<PlayerId>{a, b, b}));
  EXPECT_EQ(drawn->winner, b);
  EXPECT_EQ(drawn->outcome, DrawOutcome::Drawn);
  EXPECT_TRUE(drawn->winnerHandle.starts_with("Ben"));
}

TEST_P(AdminCommandsTest, ComingSoonCompetitions) {
  ASSERT_TRUE(Admin().AddComingSoon("Tablet", "8").Ok());
  ASSERT_TRUE(Admin().AddComingSoon("Beach Holiday", "").Ok());
  EXPECT_FALSE(Admin().AddComingSoon("Tablet", "1").Ok()) << "names are unique";
  EXPECT_NE(Admin().AddComingSoon("A|B", "1").ErrorText().find("\"|\""), std::string::npos);
  EXPECT_NE(Admin().AddComingSoon("Hi VoteTotal:9", "1").ErrorText().find("VoteTotal:"), std::string::npos);
  EXPECT_FALSE(Admin().AddComingSoon("Scooter", "-3").Ok());
  // An empty vote count is stored as 0. The exact text also proves that none of the refused names
  // was added and that the rows keep the order of adding.
  EXPECT_EQ(*Admin().ListComingSoon(), "Tablet\t8\nBeach Holiday\t0\n");
}

TEST_P(AdminCommandsTest, PlayersAreListedWithTotals) {
  SignUp("Ann", "ann@example.com");
  SignUp("Ben", "ben@example.com");
  auto players = Admin().ListPlayers();
  ASSERT_TRUE(players.Ok());
  // The 1 and the 10 are the ticket and the coins that a new account starts with.
  EXPECT_NE(players->find("\t1\t10\tAnn"), std::string::npos) << *players;
  EXPECT_NE(players->find("ben@example.com\tBen Tester"), std::string::npos) << *players;
}

TEST_P(AdminCommandsTest, SeedDemoFillsOnlyAnEmptyDatabase) {
  const auto seeded = Admin().SeedDemo();
  ASSERT_TRUE(seeded.Ok()) << seeded.ErrorText();
  // Read after seeding, so it can be a second or two later than the time the seed worked from. The
  // end date check below allows for that.
  const auto now = Now();
  const auto catalogue = Client().Get(paths::kGetComps).body;
  const auto open = protocol::SplitRecords(catalogue);
  ASSERT_GE(open.size(), 6u);
  // Sets drop duplicates, so comparing the number of pictures with the number of records shows
  // whether two competitions share one.
  std::set<std::string> endDates, pictures;
  for (const auto record : open) {
    endDates.insert(protocol::GetDataValue(record, "CompEndDate:"));
    const auto picture = Client().Get(std::string(paths::kPicturesPrefix) +
                                      protocol::GetDataValue(record, "UILocation:"));
    EXPECT_EQ(picture.status, 200u);
    EXPECT_EQ(picture.contentType, "image/png");
    ASSERT_GT(picture.body.size(), 24u);
    EXPECT_TRUE(picture.body.starts_with("\x89PNG"));
    // A PNG starts with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so width
    // and height sit at offset 16 as big-endian numbers: 0x0258 is 600 and 0x0190 is 400. The
    // explicit length 8 is needed because the literal contains zero bytes.
    EXPECT_EQ(picture.body.substr(16, 8), std::string("\0\0\x02\x58\0\0\x01\x90", 8)) << "600 x 400";
    pictures.insert(picture.body);
  }
  EXPECT_EQ(pictures.size(), open.size()) << "every picture differs";
  for (const std::int64_t endsIn : {2 * 3600, 27 * 3600, 10 * 86400}) {
    const test::TableCase row(endsIn);
    // Tries now and the two seconds before it. The sum must be exactly 1, so one open competition
    // end date matches each distance: 2 hours, 27 hours and 10 days.
    EXPECT_EQ(endDates.count(EndDateAfter(now, endsIn)) + endDates.count(EndDateAfter(now - 1, endsIn)) +
                  endDates.count(EndDateAfter(now - 2, endsIn)),
              1u)
        << "from " << Clock::LocalText(now) << "; first open end " << *endDates.begin();
  }
  auto list = Admin().ListCompetitions();
  ASSERT_TRUE(list.Ok());
  EXPECT_NE(list->find("\tended\t"), std::string::npos);
  auto soon = Admin().ListComingSoon();
  EXPECT_EQ(std::count(soon->begin(), soon->end(), '\n'), 3);
  // The ended competition's winner is public through the script.
  std::string endedId;
  // Starts after the first newline, which skips the heading, and then steps from row to row. The
  // step relies on every row ending with a newline. The id is the text before the row's first tab.
  for (auto line = list->find('\n') + 1; line < list->size(); line = list->find('\n', line) + 1) {
    const auto row = list->substr(line, list->find('\n', line) - line);
    if (row.find("\tended\t") != std::string::npos) endedId = row.substr(0, row.find('\t'));
  }
  EXPECT_TRUE(Reply(paths::kGetWinnerForEndComps, Form({{fields::kId, endedId}})).starts_with("Winner:"));

  // The first seeding filled the database, so a second one must be refused instead of adding the
  // demo twice.
  const auto again = Admin().SeedDemo();
  ASSERT_FALSE(again.Ok());
  EXPECT_NE(again.ErrorText().find("not empty"), std::string::npos);
}

// TEST_P only defines the tests. This line supplies the stores they run on.
BRISK_ON_EVERY_STORE(AdminCommandsTest);

}  // namespace
}  // namespace brisk::server::testing
