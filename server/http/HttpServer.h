#pragma once
// The HTTP front: an asynchronous Boost.Beast server, one io_context per network thread, one
// acceptor that hands each new connection to the thread serving the fewest, keep-alive, the
// limits of HttpLimits.h. What a request is answered is RequestHandler's. Heavy
// scripts run on a separate bounded worker pool so password hashing never stalls the network
// threads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Result.h"
#include "server/http/HttpLimits.h"

namespace brisk::server {

class RequestHandler;
class ServerLog;

struct HttpServerSettings {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8080;  // 0 picks a free port
  unsigned networkThreads = 0;  // 0: one per core
  unsigned heavyWorkers = 0;    // 0: up to 4
  // Connections served at once; more are answered 503 and closed. Lowered at start when the
  // process may not open that many files.
  std::size_t maxConnections = kMaxConnections;
  // A longer request body is answered 413.
  std::size_t maxBodyBytes = kMaxBodyBytes;
  // The longest a script's answer is held back (ScriptReply::hold).
  std::chrono::milliseconds maxAnswerHold = kMaxAnswerHold;
  // Load balancers whose X-Forwarded-For is believed: for their requests the client is the
  // header's last address. Everyone else's header is ignored, so no client can pick its address.
  std::vector<std::string> trustedProxies;
};

class HttpServer {
 public:
  // The handler and the log must outlive the server.
  HttpServer(const RequestHandler& requests, ServerLog& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds, starts the threads and returns the bound port.
  Result<std::uint16_t> Start(const HttpServerSettings& settings);
  // Stops accepting, ends every connection and joins the threads; safe to call twice.
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisk::server
