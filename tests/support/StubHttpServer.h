#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: one thread per connection, one request per
// connection, answers from a handler, and every request kept for the test to inspect.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brisk::test {

struct StubRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct StubReply {
  // An answer the handler gives after reading the request.
  static StubReply Silent() {
    StubReply reply;
    reply.neverAnswer = true;
    return reply;
  }

  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  bool neverAnswer = false;  // keep the connection open and silent until the server stops
};

class StubHttpServer {
 public:
  using Handler = std::function<StubReply(const StubRequest&)>;

  // Listens on 127.0.0.1 on a free port at once.
  explicit StubHttpServer(Handler handler);
  // Closes every connection and joins every thread.
  ~StubHttpServer();
  StubHttpServer(const StubHttpServer&) = delete;
  StubHttpServer& operator=(const StubHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path) const;
  std::vector<StubRequest> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int connection);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<StubRequest> requests_;
  std::vector<int> connections_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 that nothing listens on (bound, then released).
int UnusedLoopbackPort();

}  // namespace brisk::test
