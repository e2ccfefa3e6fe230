/*
 * Checks on a real temporary folder that files are replaced whole or not at all. DiskFiles writes
 * a file in one call, while ArrivingFile takes it in pieces through Append and puts it under its
 * final name only when Keep is called. Both report a failure as a value rather than an exception,
 * and the tests look for leftover temporary files as well as at the content.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/TempDir.h"
#include "platform/Files.h"
#include "platform/detail/AtomicFile.h"

namespace brisk::platform {
namespace {

TEST(DiskFiles, CreatesNestedDirectoriesAndReplacesFilesWhole) {
  test::TempDir dir;
  DiskFiles files(dir.Path());
  const auto images = dir / "CompetitionsUI" / "cache";
  ASSERT_TRUE(files.CreateDirectory(images)) << "nested";
  ASSERT_TRUE(files.CreateDirectory(images)) << "existing";
  EXPECT_TRUE(files.Exists(images));

  const auto path = images / "comp 1.png";
  // The second content is shorter on purpose: written over the first without cutting it, it would
  // leave 9, 2, 3.
  const std::vector<std::uint8_t> first{1, 2, 3}, second{9};
  ASSERT_TRUE(files.WriteAllBytes(path, first));
  ASSERT_TRUE(files.WriteAllBytes(path, second));
  const FileBytes read = files.ReadAllBytes(path);
  ASSERT_TRUE(read) << read.errorText;
  EXPECT_EQ(read.bytes, second);
  EXPECT_FALSE(files.Exists(images / "comp 1.png.tmp"));
}

TEST(DiskFiles, FailuresAreValuesWithAReason) {
  test::TempDir dir;
  DiskFiles files(dir.Path());
  const FileBytes missing = files.ReadAllBytes(dir / "missing.bin");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.errorText, "");
  // A folder exists but has no bytes to read, so this is a failure and not an empty file.
  EXPECT_FALSE(files.ReadAllBytes(dir.Path()));
  const std::vector<std::uint8_t> bytes{1};
  // WriteAllBytes does not make missing folders; CreateDirectory has to come first.
  EXPECT_FALSE(files.WriteAllBytes(dir / "no" / "dir" / "f.bin", bytes));
  ASSERT_TRUE(files.WriteAllBytes(dir / "plain", bytes));
  EXPECT_FALSE(files.CreateDirectory(dir / "plain")) << "a file is in the way";
}

// A download kept as it arrives (a picture of the cache), in pieces.
void KeepInPieces(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  detail::ArrivingFile file(path);
  constexpr std::size_t kPiece = 16 << 10;
  // The last piece may be shorter, hence the min; 4 MiB makes 256 pieces of 16 KiB.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    file.Append(std::span(bytes).subspan(at, std::min(kPiece, bytes.size() - at)));
  }
  // Keep returns an empty text on success and otherwise the reason, including that of an earlier
  // failure to create the file.
  error = file.Keep();
}

// Killed at any moment, a process keeping a file as it arrives leaves the old file or the whole
// new one under its name, never a part: the app that starts again takes no half-written picture.
TEST(ArrivingFile, AWriteKilledAtAnyMomentLeavesAWholeFile) {
  test::TempDir dir;
  DiskFiles files(dir.Path());
  const auto path = dir / "CompImages" / "bike.png";
  // Equal sizes but different fill bytes: a mix of the two, or a part of one, equals neither.
  const std::vector<std::uint8_t> older(4 << 20, 'o'), newer(4 << 20, 'n');
  std::string error;
  KeepInPieces(path, older, error);
  ASSERT_EQ(error, "") << "the folder is made as the first piece arrives";
  for (int delayMs : {0, 1, 2, 3, 5, 8}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; only the
      // kill ends it.
      for (;;) KeepInPieces(path, newer, error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so nothing is writing while the file is read.
    const FileBytes left = files.ReadAllBytes(path);
    ASSERT_TRUE(left) << left.errorText;
    EXPECT_TRUE(left.bytes == older || left.bytes == newer)
        << "killed after " << delayMs << " ms: " << left.bytes.size() << " bytes";
  }
}

TEST(ArrivingFile, OneNotKeptLeavesNothingAndAFailureLeavesTheOldFile) {
  test::TempDir dir;
  const auto path = dir / "bike.png";
  const std::vector<std::uint8_t> piece{1, 2, 3};
  {
    // The block ends without Keep, so the destructor has to remove what was written.
    detail::ArrivingFile dropped(path);
    dropped.Append(piece);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(detail::TemporaryPathFor(path)));

  std::string error;
  KeepInPieces(path, piece, error);
  ASSERT_EQ(error, "");
  // A folder where the temporary file must go makes the write fail.
  std::filesystem::create_directories(detail::TemporaryPathFor(path));
  KeepInPieces(path, {9, 9}, error);
  // rfind from position 0 tests how the text starts; the system's reason may follow.
  EXPECT_EQ(error.rfind("Cannot create " + detail::TemporaryPathFor(path).string(), 0), 0u) << error;
  EXPECT_EQ(DiskFiles(dir.Path()).ReadAllBytes(path).bytes, piece);
}

}  // namespace
}  // namespace brisk::platform
