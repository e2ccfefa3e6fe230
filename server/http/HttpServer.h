#pragma once
// The HTTP front: an asynchronous Boost.Beast server, one io_context per network thread, one
// acceptor that hands each new connection to the thread serving the fewest, keep-alive, the
// limits of HttpLimits.h. What a request is answered is RequestHandler's. Heavy
// scripts run on a separate bounded worker pool so password hashing never stalls the network
// threads.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Result.h"
#include "server/http/HttpLimits.h"

namespace brisk::server {

class RequestHandler;
class RequestMetrics;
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
  // A write script that waited this long after its header, for a thread to run it, is answered
  // 503 without running: its client (or the load balancer in front) has given up on it by now,
  // and a write nobody hears of should not commit. 0: no deadline.
  std::chrono::milliseconds requestDeadline{10000};
  // Where every answered request is counted; null: nowhere. Must outlive the server.
  RequestMetrics* metrics = nullptr;
};

// What the front holds at one moment.
struct HttpStats {
  std::size_t connections = 0;  // served connections open
  std::size_t streams = 0;      // of those, event streams
  std::size_t inFlight = 0;     // requests read (at least their header) and not yet answered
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
  // The way out on SIGTERM: takes the connections already waiting, stops accepting, ends every
  // event stream with a "retry:" so that its client reconnects at once (to another server), closes
  // idle connections, and answers every request in flight (with "Connection: close"); returns once
  // none is left or `deadline` has passed, then stops. True when every request was answered.
  bool Drain(std::chrono::milliseconds deadline);
  HttpStats Stats() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisk::server
