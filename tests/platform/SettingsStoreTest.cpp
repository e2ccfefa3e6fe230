/*
 * Checks the settings stores, first with a shared contract run over the memory and file versions,
 * then with tests of the file version alone. Changes are readable at once in the store that made
 * them and reach the disk on Flush or when the store is destroyed. WaitUntilWritten has to follow
 * Flush before a test inspects the file, since the write may still be in flight. Reopening the
 * path with a second store is how the tests see what is really on disk, and inode numbers show
 * whether the file was replaced.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "support/TempDir.h"
#include "platform/FileSettingsStore.h"
#include "platform/MemorySettingsStore.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

// A failed open is recorded but does not stop the test, so the returned pointer can be null in
// that case.
std::unique_ptr<FileSettingsStore> OpenStore(const std::filesystem::path& path) {
  auto opened = FileSettingsStore::Open(path);
  EXPECT_TRUE(opened.store) << opened.errorText;
  return std::move(opened.store);
}

// Binary mode keeps the bytes as they are, so line ends can be compared exactly.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// The contract every store keeps, run over the memory fake and the file store alike.
class SettingsContractTest : public ::testing::TestWithParam<bool> {
 protected:
  SettingsContractTest() {
    // The parameter picks the store: true for the file version, false for memory. The test name
    // suffix below follows the same meaning.
    if (GetParam()) {
      store_ = OpenStore(dir_ / "settings.txt");
    } else {
      store_ = std::make_unique<MemorySettingsStore>();
    }
  }
  // Declared before the store, so it is destroyed after it and the folder still exists when the
  // store makes its last write.
  test::TempDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsContractTest, MissingKeysReadAsEmptyTextAndZero) {
  EXPECT_EQ(store_->GetText("UserID"), "");
  EXPECT_EQ(store_->GetInt("AutoLogin"), 0);
  EXPECT_FALSE(store_->HasKey("UserID"));
  store_->DeleteKey("UserID");  // deleting a missing key is harmless
}

TEST_P(SettingsContractTest, TextAndIntegerKindsStayDistinct) {
  store_->SetText("TicketTotal", "1");
  EXPECT_EQ(store_->GetText("TicketTotal"), "1");
  // A key has one kind at a time. Reading text as a number gives 0 even though "1" would parse,
  // and setting the number replaces the text.
  EXPECT_EQ(store_->GetInt("TicketTotal"), 0);
  store_->SetInt("TicketTotal", 1);
  EXPECT_EQ(store_->GetText("TicketTotal"), "");
  EXPECT_EQ(store_->GetInt("TicketTotal"), 1);
  EXPECT_TRUE(store_->HasKey("TicketTotal"));
  store_->DeleteKey("TicketTotal");
  EXPECT_FALSE(store_->HasKey("TicketTotal"));
  EXPECT_EQ(store_->GetInt("TicketTotal"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsContractTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "File" : "Memory"; });

TEST(FileSettingsStore, ValuesLastAcrossARestartInAReadableFile) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  {
    auto store = OpenStore(path);
    store->SetText("UserID", "42");
    store->SetInt("AutoLogin", 1);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
    // negating it would not be an int constant.
    store->SetInt("Negative", -2147483647 - 1);
    store->SetText("Gone", "x");
    store->DeleteKey("Gone");
  }
  const std::string text = ReadFile(path);
  // The leading line break ties the match to the start of a line, so there must be a line before
  // it.
  EXPECT_NE(text.find("\ntext UserID=42\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nint AutoLogin=1\n"), std::string::npos) << text;

  auto reopened = OpenStore(path);
  EXPECT_EQ(reopened->GetText("UserID"), "42");
  EXPECT_EQ(reopened->GetInt("AutoLogin"), 1);
  EXPECT_EQ(reopened->GetInt("Negative"), -2147483647 - 1);
  EXPECT_FALSE(reopened->HasKey("Gone"));
}

TEST(FileSettingsStore, OddKeysAndValuesRoundTrip) {
  // Covers characters that clash with the file's own syntax: line breaks, equals signs,
  // backslashes, a leading hash and outer spaces. The explicit length of 12 is needed because a
  // string built from the plain literal would stop at the zero byte. An empty key and an empty
  // value are both valid.
  const std::pair<std::string, std::string> cases[] = {
      {"Plain", "value"},
      {"Line\nBreak", "first\nsecond\r\n"},
      {"Key=With=Equals", "a=b==c"},
      {"Back\\slash", "\\n is not a line break \\"},
      {"\xC3\x9C" "nicode \xE2\x9C\x93", "\xF0\x9F\x8E\x9F tickets"},
      {"#NotAComment", "  leading and trailing spaces  "},
      {"Control\x01\x7F", std::string("nul\0byte\ttab", 12)},
      {"Empty", ""},
      {"", "empty key"},
  };
  test::TempDir dir;
  {
    auto store = OpenStore(dir / "settings.txt");
    for (const auto& [key, value] : cases) store->SetText(key, value);
  }
  auto reopened = OpenStore(dir / "settings.txt");
  for (const auto& [key, value] : cases) {
    const test::TableCase row(key);
    // HasKey is checked separately because the row with an empty value would read the same as a
    // missing key.
    EXPECT_TRUE(reopened->HasKey(key));
    EXPECT_EQ(reopened->GetText(key), value);
  }
}

TEST(FileSettingsStore, AnUnfinishedWriteLeavesTheCommittedFileIntact) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  // The store is a temporary that is destroyed at the end of the statement, and its end writes the
  // value to disk.
  OpenStore(path)->SetText("CoinTotal", "10");
  // A crash while writing leaves a cut-off temporary file beside the committed one.
  std::ofstream(dir / "settings.txt.tmp", std::ios::binary) << "# Brisklane settings\ntext CoinTotal=99\ntext Ticke";

  auto store = OpenStore(path);
  EXPECT_EQ(store->GetText("CoinTotal"), "10");
  // Nothing of the leftover file is taken over, neither its complete line nor the cut-off one.
  EXPECT_FALSE(store->HasKey("Ticke"));
  store->SetText("TicketTotal", "3");
  store->Flush();
  store->WaitUntilWritten();
  // The next successful write uses up the leftover temporary file, so none remains beside the
  // settings.
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.txt.tmp"));
  auto reopened = OpenStore(path);
  EXPECT_EQ(reopened->GetText("CoinTotal"), "10");
  EXPECT_EQ(reopened->GetText("TicketTotal"), "3");
}

TEST(FileSettingsStore, AnUnchangedValueIsNotRewritten) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  auto store = OpenStore(path);
  store->SetText("Name", "Ann");
  store->SetInt("MainMenuNotice", 1);
  store->Flush();
  store->WaitUntilWritten();
  // Reference point for the check: a replaced file would have another inode, and one rewritten in
  // place another modification time.
  const struct stat before = StatOf(path);

  store->SetText("Name", "Ann");
  store->SetInt("MainMenuNotice", 1);
  store->DeleteKey("NeverThere");
  store->Flush();
  store->WaitUntilWritten();
  const struct stat same = StatOf(path);
  EXPECT_EQ(same.st_ino, before.st_ino);
  EXPECT_EQ(same.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(same.st_mtim.tv_sec, before.st_mtim.tv_sec);

  store->SetText("Name", "Lee");
  store->Flush();
  store->WaitUntilWritten();
  EXPECT_NE(StatOf(path).st_ino, before.st_ino) << "a change replaces the file";
}

TEST(FileSettingsStore, ChangesUntilAFlushAreWrittenTogetherInOneReplace) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  auto store = OpenStore(path);
  store->SetText("Name", "Ann");
  store->Flush();
  store->WaitUntilWritten();
  const struct stat before = StatOf(path);

  store->SetText("Name", "Lee");
  store->SetInt("CoinTotal", 12);
  // Name is set, deleted and set again before the flush, and the last change counts: "Kim".
  store->DeleteKey("Name");
  store->SetText("Name", "Kim");
  EXPECT_EQ(StatOf(path).st_ino, before.st_ino) << "nothing written before the flush";
  // A second store reads the disk while the first still holds unwritten changes, so it sees the
  // earlier version.
  EXPECT_EQ(OpenStore(path)->GetText("Name"), "Ann") << "the file is the whole earlier version";
  EXPECT_EQ(store->GetText("Name"), "Kim") << "readable at once";

  store->Flush();
  store->WaitUntilWritten();
  EXPECT_NE(StatOf(path).st_ino, before.st_ino);
  auto reopened = OpenStore(path);
  EXPECT_EQ(reopened->GetText("Name"), "Kim");
  EXPECT_EQ(reopened->GetInt("CoinTotal"), 12);
}

TEST(FileSettingsStore, FlushesInQuickSuccessionEndWithTheNewestValuesOnDisk) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  auto store = OpenStore(path);
  for (int frame = 1; frame <= 200; ++frame) {
    store->SetInt("CoinTotal", frame);
    store->SetText("Name", "Player " + std::to_string(frame));
    store->Flush();
    // Whatever write is in flight, the file on disk is one whole version.
    auto seen = OpenStore(path);
    // The first write may not have landed yet, and then both values are missing: empty text and 0.
    // One present without the other would mean a half-written version.
    EXPECT_EQ(seen->GetText("Name").empty(), seen->GetInt("CoinTotal") == 0);
    if (seen->GetInt("CoinTotal") != 0) {
      // Both values must come from the same frame, though that may be an older one than the
      // current frame.
      EXPECT_EQ(seen->GetText("Name"), "Player " + std::to_string(seen->GetInt("CoinTotal")));
    }
  }
  store.reset();  // the store's end waits for its last write
  auto reopened = OpenStore(path);
  EXPECT_EQ(reopened->GetInt("CoinTotal"), 200);
  EXPECT_EQ(reopened->GetText("Name"), "Player 200");
}

TEST(FileSettingsStore, BrokenLinesAreSkippedReportedAndKept) {
  test::TempDir dir;
  const auto path = dir / "settings.txt";
  // The first and last lines are valid. Between them are a number that is not one, an unknown kind
  // and an unknown escape.
  const std::string original = "text UserID=42\nint AutoLogin=one\nfloat X=1.5\ntext Bad\\qEscape=1\ntext Name=Ann\n";
  std::ofstream(path, std::ios::binary) << original;

  auto opened = FileSettingsStore::Open(path);
  ASSERT_TRUE(opened.store);
  EXPECT_EQ(opened.store->GetText("UserID"), "42");
  EXPECT_EQ(opened.store->GetText("Name"), "Ann");
  EXPECT_FALSE(opened.store->HasKey("AutoLogin"));
  EXPECT_EQ(opened.warnings.size(), 4u) << "three bad lines and where the original is kept";
  // The original is kept byte for byte beside the settings, so a later write does not lose the
  // lines that could not be read.
  EXPECT_EQ(ReadFile(dir / "settings.txt.broken"), original);
}

TEST(FileSettingsStore, AFailedWriteKeepsTheValueAndSaysWhy) {
  test::TempDir dir;
  // The parent folder is missing, yet opening succeeds; the trouble shows up when the store
  // writes.
  auto store = OpenStore(dir / "no-such-dir" / "settings.txt");
  store->SetText("UserID", "7");
  store->Flush();
  EXPECT_EQ(store->GetText("UserID"), "7");
  EXPECT_NE(store->LastWriteError(), "");
  std::filesystem::create_directory(dir / "no-such-dir");
  store->SetText("UserID", "7");  // the same value is written again, since the file is behind
  store->Flush();
  // A successful write clears the earlier error.
  EXPECT_EQ(store->LastWriteError(), "");
  EXPECT_EQ(OpenStore(dir / "no-such-dir" / "settings.txt")->GetText("UserID"), "7");
}

}  // namespace
}  // namespace brisk::platform
