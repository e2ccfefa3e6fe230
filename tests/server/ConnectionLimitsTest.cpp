// The connection cap and running out of descriptors: new connections are refused clearly or
// wait, the accept loop does not spin, and service comes back by itself.

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "server/http/ServerLog.h"
#include "support/RawConnection.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

class ConnectionLimitsTest : public ServerTest {
 protected:
  std::string StoppedServerLog() {
    StopServer();
    std::ifstream in(dir_ / "server.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Asks for "/" until it is answered, for up to 5 seconds; the status of the last answer.
  unsigned RootEventually() {
    unsigned status = 0;
    for (int i = 0; i < 50 && status != 200; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      status = Client().Get("/").status;
    }
    return status;
  }
};

TEST_P(ConnectionLimitsTest, PastTheCapConnectionsAreRefusedWith503UntilOneCloses) {
  StopServer();
  config_.maxConnections = 3;
  StartServer();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(Client().Port()));
    ASSERT_TRUE(held.back()->Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(held.back()->Read()->status, 200u) << "connection " << i;
  }
  RawConnection extra(Client().Port());
  const auto refused = extra.Read();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 503u);
  EXPECT_EQ(refused->body, "Too many connections, try again shortly");
  EXPECT_FALSE(refused->keepAlive);
  EXPECT_TRUE(extra.WaitForClose());

  held.pop_back();
  EXPECT_EQ(RootEventually(), 200u);
  const auto log = StoppedServerLog();
  EXPECT_NE(log.find(ServerLog::Escape("connection limit of 3 reached")), std::string::npos) << log;
}

// Lowers this process's open-file limit and fills it, so that the server's next accept fails
// with "Too many open files"; gives everything back when it goes.
class DescriptorDrought {
 public:
  DescriptorDrought() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = OpenDescriptors() + 16;
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = dup(0)) >= 0;) filler_.push_back(fd);
  }
  ~DescriptorDrought() {
    for (const int fd : filler_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  // Frees one descriptor, for the client's own socket.
  void FreeOne() {
    close(filler_.back());
    filler_.pop_back();
  }

 private:
  static rlim_t OpenDescriptors() {
    rlim_t count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    return count;
  }
  rlimit saved_{};
  std::vector<int> filler_;
};

TEST_P(ConnectionLimitsTest, OutOfDescriptorsTheServerWaitsAndThenServesTheWaitingClient) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks open pipes; without a free descriptor they report false faults.
  GTEST_SKIP() << "needs every descriptor of the process, which the sanitizers' checks use too";
#endif
  auto drought = std::make_unique<DescriptorDrought>();
  drought->FreeOne();
  RawConnection waiting(Client().Port());  // taken by the kernel, not yet by the server
  ASSERT_TRUE(waiting.IsOpen());
  ASSERT_TRUE(waiting.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  drought.reset();

  const auto answer = waiting.Read();
  ASSERT_TRUE(answer.has_value()) << "the waiting client is served once descriptors are back";
  EXPECT_EQ(answer->status, 200u);
  EXPECT_EQ(RootEventually(), 200u);

  const auto log = StoppedServerLog();
  EXPECT_NE(log.find(ServerLog::Escape("cannot accept connections: Too many open files")), std::string::npos) << log;
  // One line when it starts and one when it ends, with the tries in between: about one per
  // 100 ms, where a spinning loop made thousands.
  const auto again = log.find(ServerLog::Escape("accepting connections again after "));
  ASSERT_NE(again, std::string::npos) << log;
  const auto tries = std::stoul(log.substr(again + ServerLog::Escape("accepting connections again after ").size()));
  EXPECT_GE(tries, 1u);
  EXPECT_LT(tries, 100u);
}

BRISK_ON_SQLITE_ONLY(ConnectionLimitsTest);

}  // namespace
}  // namespace brisk::server::testing
