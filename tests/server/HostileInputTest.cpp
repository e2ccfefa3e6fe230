// Requests an attacker shapes byte by byte: each is answered (or the connection ended) as the
// table says, and the server goes on answering the next client.

#include <string>

#include "protocol/Endpoints.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace paths = protocol::endpoints;

// A POST to a script with `framing` as its Transfer-Encoding and `body` as sent.
std::string PostWithCodings(const std::string& framing, const std::string& body) {
  return "POST " + std::string(paths::kUserLoginEmail) +
         " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" + framing + "\r\n" + body;
}
// A chunked POST to a script whose chunks, extensions and trailer are `chunkedBody`.
std::string ChunkedPost(const std::string& chunkedBody) {
  return PostWithCodings("Transfer-Encoding: chunked\r\n", chunkedBody);
}
// A body that a reader taking it as chunked sees as one field, and any other reader as a
// request of its own.
const std::string kSmuggled = "32\r\nGET /Brisklane/ServerPHP/GetComps.php HTTP/1.1\r\n\r\n\r\n0\r\n\r\n";

class HostileInputTest : public ServerTest {
 protected:
  void ExpectStillServing() {
    const auto answer = Client().Get("/");
    EXPECT_EQ(answer.status, 200u) << "the next client is not answered";
  }
};

TEST_P(HostileInputTest, EachIsRefusedAndTheNextClientIsAnswered) {
  struct Case {
    const char* what;
    std::string request;
    unsigned status;  // 0: the connection ends without an answer
  };
  const Case cases[] = {
      {"chunked after another coding", PostWithCodings("Transfer-Encoding: gzip, chunked\r\n", kSmuggled), 501},
      {"chunked after another coding in its own field",
       PostWithCodings("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", kSmuggled), 501},
      {"a coding after chunked", PostWithCodings("Transfer-Encoding: chunked, identity\r\n", kSmuggled), 400},
      {"identity alone", PostWithCodings("Transfer-Encoding: identity\r\n", kSmuggled), 400},
      {"chunked twice", PostWithCodings("Transfer-Encoding: chunked, chunked\r\n", kSmuggled), 400},
      {"chunked with a Content-Length", PostWithCodings("Content-Length: 4\r\nTransfer-Encoding: chunked\r\n", kSmuggled),
       400},
      {"chunked in any case, with spaces", PostWithCodings("Transfer-Encoding:  Chunked \r\n", "0\r\n\r\n"), 200},
      {"a short trailer is fine", ChunkedPost("5\r\nEmail\r\n0\r\nX-Note: fine\r\n\r\n"), 200},
      {"trailer field value of 65534 bytes", ChunkedPost("0\r\nX-Pad: " + std::string(65534, 'v') + "\r\n\r\n"), 400},
      {"trailer field name of 65534 bytes", ChunkedPost("0\r\n" + std::string(65534, 'n') + ": v\r\n\r\n"), 400},
      {"a chunk extension that never ends", ChunkedPost("1;" + std::string(64 * 1024, 'e')), 400},
      {"a chunk extension longer than all of them may be", ChunkedPost("1;e=" + std::string(1100, 'x') + "\r\nE\r\n0\r\n\r\n"), 400},
      {"extensions on many chunks that add up", ChunkedPost([] {
         std::string chunks;
         for (int i = 0; i < 40; ++i) chunks += "1;ext=" + std::string(30, 'x') + "\r\nE\r\n";
         return chunks + "0\r\n\r\n";
       }()), 400},
      {"many short trailer fields that add up", ChunkedPost([] {
         std::string trailer = "0\r\n";
         for (int i = 0; i < 200; ++i) trailer += "X-" + std::to_string(i) + ": " + std::string(30, 'v') + "\r\n";
         return trailer + "\r\n";
       }()), 400},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    RawConnection connection(Client().Port());
    ASSERT_TRUE(connection.IsOpen());
    connection.Send(c.request);
    const auto answer = connection.Read();
    if (c.status == 0) {
      EXPECT_FALSE(answer.has_value());
    } else {
      ASSERT_TRUE(answer.has_value());
      EXPECT_EQ(answer->status, c.status) << answer->body;
      // A refused request ends its connection, so nothing of its body is read as a request.
      if (answer->status >= 400) {
        EXPECT_TRUE(connection.WaitForClose());
      }
    }
    ExpectStillServing();
  }
}

TEST_P(HostileInputTest, HeadIsAnsweredWithoutABodySoTheNextAnswerKeepsItsFrame) {
  struct Case {
    std::string target;
    unsigned status;
    const char* allow;
  };
  const Case cases[] = {
      {"/", 200, ""},
      {std::string(paths::kGetComps), 200, ""},
      {std::string(paths::kPicturesPrefix) + "missing.png", 404, ""},
      {std::string(paths::kSignUp), 405, "POST"},
  };
  RawConnection connection(Client().Port());
  for (const auto& c : cases) {
    const test::TableCase row(c.target);
    const auto get = Client().Get(c.target);
    ASSERT_TRUE(connection.Send("HEAD " + c.target + " HTTP/1.1\r\nHost: x\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    const auto head = connection.Read(true);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->status, c.status);
    if (c.status != 405) {
      EXPECT_NE(head->header.find("Content-Length: " + std::to_string(get.body.size()) + "\r\n"), std::string::npos)
          << head->header;
    }
    if (*c.allow) {
      EXPECT_NE(head->header.find(std::string("Allow: ") + c.allow), std::string::npos) << head->header;
    }
    const auto next = connection.Read();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->status, 200u);
    EXPECT_EQ(next->body, "Brisklane game server\n") << "the answer after HEAD starts where HEAD's ended";
  }
  EXPECT_EQ(Client().Send("POST", "/", "").allow, "GET, HEAD");
}

BRISK_ON_SQLITE_ONLY(HostileInputTest);

}  // namespace
}  // namespace brisk::server::testing
