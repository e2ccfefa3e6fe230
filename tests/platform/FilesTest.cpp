/*
 * Checks directory creation, whole-file writes and reads on the real disk, inside a temporary
 * directory, and that failures come back as false results.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "platform/Files.h"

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
  const std::vector<std::uint8_t> first{1, 2, 3}, second{9};
  ASSERT_TRUE(files.WriteAllBytes(path, first));
  // The second content is shorter, one byte after three, so leftovers of the old file would show
  // in the read.
  ASSERT_TRUE(files.WriteAllBytes(path, second));
  const FileBytes read = files.ReadAllBytes(path);
  ASSERT_TRUE(read) << read.errorText;
  EXPECT_EQ(read.bytes, second);
  // No temporary file may remain beside the finished one.
  EXPECT_FALSE(files.Exists(images / "comp 1.png.tmp"));
}

TEST(DiskFiles, FailuresAreValuesWithAReason) {
  test::TempDir dir;
  DiskFiles files(dir.Path());
  const FileBytes missing = files.ReadAllBytes(dir / "missing.bin");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.errorText, "");
  // A directory cannot be read as a file.
  EXPECT_FALSE(files.ReadAllBytes(dir.Path()));
  const std::vector<std::uint8_t> bytes{1};
  // Writing does not create missing parent directories; CreateDirectory has to come first.
  EXPECT_FALSE(files.WriteAllBytes(dir / "no" / "dir" / "f.bin", bytes));
  ASSERT_TRUE(files.WriteAllBytes(dir / "plain", bytes));
  EXPECT_FALSE(files.CreateDirectory(dir / "plain")) << "a file is in the way";
}

}  // namespace
}  // namespace brisk::platform
