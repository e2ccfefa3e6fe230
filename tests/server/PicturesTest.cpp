// Pictures are served from the pictures directory only; every way out of it is a 404. Files go
// out from disk in pieces, and a single byte range is answered 206 (video players seek).

#include <fstream>

#include "protocol/Endpoints.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace paths = protocol::endpoints;

// Serves a small tree of pictures to each case, with a secret file outside the pictures directory
// and a link to it inside. Picture appends the name to the prefix unescaped, so a case decides
// itself how its path is encoded.
class PicturesTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    std::filesystem::create_directories(config_.picturesDir / "sub");
    std::ofstream(config_.picturesDir / "a.png") << "\x89PNG picture";
    std::ofstream(config_.picturesDir / "sub" / "b.jpg") << "jpeg bytes";
    std::ofstream(config_.picturesDir / "two words.png") << "spaced";
    // The word "outside" is the marker the traversal case looks for in every answer.
    std::ofstream(dir_ / "secret.txt") << "outside";
    // A link has a harmless name in the right directory, so checking the path's text alone would
    // not stop it.
    std::filesystem::create_symlink(dir_ / "secret.txt", config_.picturesDir / "link.png");
  }
  HttpAnswer Picture(const std::string& name) { return Client().Get(std::string(paths::kPicturesPrefix) + name); }
};

TEST_P(PicturesTest, ServesFilesWithTheirContentType) {
  struct Case {
    const char* name;
    const char* type;
    const char* body;
  };
  // The last row shows that %20 is decoded before the file is looked up.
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
  // The attempts mix plain, encoded and doubly encoded dots, backslashes, absolute paths, a NUL,
  // directories and a broken escape. "sub/../a.png" and "./a.png" would lead to an existing
  // picture, yet they are refused too: dot segments are not resolved.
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
    EXPECT_EQ(answer.body.find("outside"), std::string::npos);
  }
  EXPECT_EQ(Client().Get("/Brisklane/CompetitionsUI/../../etc/passwd").status, 404u);
  // The picture exists, so the refusal is about the method and not the path.
  EXPECT_EQ(Client().Send("POST", std::string(paths::kPicturesPrefix) + "a.png", "").status, 405u);
}

TEST_P(PicturesTest, ASingleByteRangeIsAnswered206AndAnythingElseTheWholeFile) {
  // Larger than the pieces a file is sent in, with every byte telling its place.
  std::string video(300'000, '\0');
  // The pattern repeats only every 251 bytes, so a piece sent from a wrong offset shows up unless
  // it is off by a multiple of that. Byte 36, for example, is 252 % 251 = 1.
  for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 7 % 251);
  std::ofstream(config_.picturesDir / "spot.mp4", std::ios::binary) << video;
  const std::string size = std::to_string(video.size());
  struct Case {
    const char* header;  // the request's extra header lines
    unsigned status;
    std::size_t first, length;  // the bytes answered
  };
  // An end past the file is cut to its last byte: 150000-999999 gives 150,000 bytes. A suffix
  // longer than the file gives all of it, still as 206. A start at the size, a reversed range,
  // several ranges or a number of 2^64, which 64 bits cannot hold, leave the header ignored.
  const Case cases[] = {
      {"", 200, 0, video.size()},
      {"Range: bytes=0-99\r\n", 206, 0, 100},
      {"Range: bytes=299990-\r\n", 206, 299'990, 10},
      {"Range: bytes=-500\r\n", 206, 299'500, 500},
      {"Range: bytes=-900000\r\n", 206, 0, video.size()},
      {"Range: bytes=150000-999999\r\n", 206, 150'000, 150'000},
      {"Range: BYTES=7-7\r\n", 206, 7, 1},
      {"Range: bytes=0-1,5-6\r\n", 200, 0, video.size()},
      {"Range: bytes=300000-\r\n", 200, 0, video.size()},
      {"Range: bytes=5-1\r\n", 200, 0, video.size()},
      {"Range: bytes=-0\r\n", 200, 0, video.size()},
      {"Range: bytes=-\r\n", 200, 0, video.size()},
      {"Range: items=0-1\r\n", 200, 0, video.size()},
      {"Range: bytes=0-18446744073709551616\r\n", 200, 0, video.size()},
      {"Range: bytes=x-1\r\n", 200, 0, video.size()},
      {"Range: bytes=0-99\r\nIf-Range: \"v1\"\r\n", 200, 0, video.size()},
  };
  // One connection carries every row, so an answer with too many or too few bytes would upset the
  // row after it.
  RawConnection connection(Client().Port());
  for (const auto& c : cases) {
    const test::TableCase row(c.header);
    // Each row's header ends its own line, so the last line break is the empty line that ends the
    // request.
    ASSERT_TRUE(connection.Send("GET " + std::string(paths::kPicturesPrefix) + "spot.mp4 HTTP/1.1\r\nHost: x\r\n" +
                                c.header + "\r\n"));
    const auto answer = connection.Read();
    ASSERT_TRUE(answer.has_value()) << "the connection stays open for the next request";
    EXPECT_EQ(answer->status, c.status);
    EXPECT_NE(answer->header.find("Accept-Ranges: bytes"), std::string::npos) << answer->header;
    // Not EXPECT_EQ, which would print up to 300,000 bytes on a failure.
    EXPECT_TRUE(answer->body == video.substr(c.first, c.length)) << answer->body.size() << " bytes";
    // The last position is inclusive: first 0 and length 100 give "bytes 0-99/300000".
    const std::string range = "Content-Range: bytes " + std::to_string(c.first) + "-" +
                              std::to_string(c.first + c.length - 1) + "/" + size;
    // Compares two truths, so a 200 must not carry the range either.
    EXPECT_EQ(answer->header.find(range) != std::string::npos, c.status == 206) << answer->header;
  }
  ASSERT_TRUE(connection.Send("HEAD " + std::string(paths::kPicturesPrefix) +
                              "spot.mp4 HTTP/1.1\r\nHost: x\r\nRange: bytes=10-19\r\n\r\n"));
  // The answer announces ten bytes that a HEAD does not send, so the reader must not wait for
  // them.
  const auto head = connection.Read(true);
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->status, 206u);
  EXPECT_NE(head->header.find("Content-Length: 10\r\n"), std::string::npos) << head->header;
  ASSERT_TRUE(connection.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(connection.Read()->status, 200u) << "a HEAD sends no body to trip the next answer";
}

BRISK_ON_SQLITE_ONLY(PicturesTest);

}  // namespace
}  // namespace brisk::server::testing
