// Pictures are served from the pictures directory only; every way out of it is a 404.

#include <fstream>

#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace paths = protocol::endpoints;

// Lays out a small picture tree on disk, requests names from it through the running server and
// compares status, content type and body. SetUp writes the files after the base fixture's own
// SetUp, and Picture turns a name into a request below the pictures prefix. One test holds names
// that must be served, the other names that must end in 404.
class PicturesTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    std::filesystem::create_directories(config_.picturesDir / "sub");
    std::ofstream(config_.picturesDir / "a.png") << "\x89PNG picture";
    std::ofstream(config_.picturesDir / "sub" / "b.jpg") << "jpeg bytes";
    std::ofstream(config_.picturesDir / "two words.png") << "spaced";
    std::ofstream(dir_ / "secret.txt") << "outside";
    // The link's own name lies inside the pictures directory and only its target is outside, so a
    // check of the requested path alone would let it through.
    std::filesystem::create_symlink(dir_ / "secret.txt", config_.picturesDir / "link.png");
  }
  // Adds no encoding of its own; the rows write it themselves, as two%20words.png for the file
  // "two words.png".
  HttpAnswer Picture(const std::string& name) { return Client().Get(std::string(paths::kPicturesPrefix) + name); }
};

TEST_P(PicturesTest, ServesFilesWithTheirContentType) {
  struct Case {
    const char* name;
    const char* type;
    const char* body;
  };
  const Case cases[] = {
      {"a.png", "image/png", "\x89PNG picture"},
      {"sub/b.jpg", "image/jpeg", "jpeg bytes"},
      {"two%20words.png", "image/png", "spaced"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.name);
    const auto answer = Picture(c.name);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.contentType, c.type);
    EXPECT_EQ(answer.body, c.body);
  }
}

TEST_P(PicturesTest, TraversalAndMissingFilesAre404) {
  // Some rows test how often a name is decoded: %252e%252e becomes %2e%2e after one pass and ".."
  // only after a second. Others, such as ./a.png and sub/../a.png, lead to a picture that exists
  // and are refused all the same.
  const char* attempts[] = {
      "../secret.txt",        "..%2fsecret.txt",         "%2e%2e/secret.txt",     "%2E%2E%2Fsecret.txt",
      "sub/../../secret.txt", "sub/%2e%2e/%2e%2e/secret.txt", "%252e%252e/secret.txt", "..\\secret.txt",
      "%5c..%5csecret.txt",   "/etc/passwd",             "%2fetc%2fpasswd",       "sub/../a.png",
      "./a.png",              "a.png%00.txt",            "link.png",              "missing.png",
      "",                     "sub",                     "sub/",                  "%zz.png",
  };
  for (const char* attempt : attempts) {
    const test::TableCase row(attempt);
    const auto answer = Picture(attempt);
    EXPECT_EQ(answer.status, 404u);
    // "outside" is the content of secret.txt, so a 404 that still carried the file would fail
    // here.
    EXPECT_EQ(answer.body.find("outside"), std::string::npos);
  }
  EXPECT_EQ(Client().Get("/Brisklane/CompetitionsUI/../../etc/passwd").status, 404u);
  // a.png exists, so the 405 comes from the method and not from the name.
  EXPECT_EQ(Client().Send("POST", std::string(paths::kPicturesPrefix) + "a.png", "").status, 405u);
}

BRISK_ON_SQLITE_ONLY(PicturesTest);

}  // namespace
}  // namespace brisk::server::testing
