// Picture-path resolution over a tree with links that stay inside the pictures directory and
// links that lead out of it. Property: whatever the requested name, no file from outside is ever
// served; every file inside starts with "INSIDE".

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "server/http/PictureFiles.h"
#include "support/TempDir.h"

namespace {

// Removed when the run ends.
const std::filesystem::path& TempDirectory() {
  static const brisk::test::TempDir dir;
  return dir.Path();
}

using brisk::server::PictureFiles;

const PictureFiles& Pictures() {
  static PictureFiles* pictures = [] {
    namespace fs = std::filesystem;
    const auto root = TempDirectory();
    const auto dir = root / "pictures";
    fs::create_directories(dir / "sub" / "deeper");
    std::ofstream(dir / "a.png") << "INSIDE a";
    std::ofstream(dir / "sub" / "b.jpg") << "INSIDE b";
    std::ofstream(dir / "sub" / "deeper" / "c.gif") << "INSIDE c";
    std::ofstream(dir / "two words.png") << "INSIDE spaced";
    std::ofstream(root / "secret.txt") << "OUTSIDE secret";
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere" / "x.png") << "OUTSIDE x";
    // Links in: to a file and to a directory inside.
    fs::create_symlink(dir / "a.png", dir / "in.png");
    fs::create_symlink("deeper", dir / "sub" / "down");
    fs::create_symlink("..", dir / "sub" / "up");
    // Links out: to a file, to a directory, relative and absolute.
    fs::create_symlink(root / "secret.txt", dir / "out.png");
    fs::create_symlink("../../secret.txt", dir / "sub" / "rel-out.png");
    fs::create_symlink(root / "elsewhere", dir / "away");
    fs::create_symlink("../..", dir / "sub" / "twice-up");
    fs::create_symlink("/etc", dir / "etc");
    return new PictureFiles(dir);
  }();
  return *pictures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const auto picture = Pictures().Load(name);
  if (picture && !std::string_view(picture->bytes).starts_with("INSIDE")) {
    std::fprintf(stderr, "served a file from outside for \"%.*s\"\n", static_cast<int>(size), name.data());
    std::abort();
  }
  return 0;
}
