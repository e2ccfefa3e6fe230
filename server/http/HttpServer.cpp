#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include "server/http/HttpServer.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "server/http/EventFeed.h"
#include "server/http/HttpLimits.h"
#include "server/http/RequestHandler.h"
#include "server/http/RequestReader.h"
#include "server/http/ServerLog.h"

namespace brisk::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::size_t kLingerChunkBytes = 4096;
// An open event stream gets a comment this often, so that both ends notice a dead connection.
constexpr auto kStreamPingInterval = std::chrono::seconds(15);
constexpr std::string_view kStreamHead =
    "HTTP/1.1 200 OK\r\nServer: brisklane\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
    "Connection: close\r\n\r\n: open\n\n";

// Descriptors kept free of connections for the database, the log and the pictures.
constexpr std::size_t kReservedDescriptors = 128;
// How long accepting pauses after a failed accept, such as when descriptors run out.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// Shared by every connection: the request handling, the worker pool, the log and the trusted
// proxies.
struct Front {
  Front(const RequestHandler& requests, ServerLog& serverLog, asio::thread_pool& pool, std::chrono::milliseconds maxHold,
        std::vector<std::string> proxies)
      : handler(requests), log(serverLog), heavyPool(pool), trustedProxies(std::move(proxies)), maxAnswerHold(maxHold) {}

  const RequestHandler& handler;
  ServerLog& log;
  asio::thread_pool& heavyPool;
  std::vector<std::string> trustedProxies;
  std::atomic<int> heavyPending{0};
  std::chrono::milliseconds maxAnswerHold;
  std::atomic<std::size_t> connections{0};  // served connections open now
};

// The connection cap, lowered so that served connections never take the descriptors the rest
// of the server needs; 0 when the process may not open enough files for any.
std::size_t ConnectionCap(std::size_t wanted) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return wanted;
  const auto open = static_cast<std::size_t>(files.rlim_cur);
  return open > kReservedDescriptors ? std::min(wanted, open - kReservedDescriptors) : 0;
}

// The client of a request from `peer`: the last address of X-Forwarded-For when `peer` is a
// trusted proxy (the one that proxy appended), otherwise `peer` itself.
std::string ClientAddress(const std::string& peer, std::string_view forwardedFor, const Front& front) {
  if (forwardedFor.empty() ||
      std::find(front.trustedProxies.begin(), front.trustedProxies.end(), peer) == front.trustedProxies.end()) {
    return peer;
  }
  auto last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  beast::error_code error;
  const auto address = asio::ip::make_address(std::string(last), error);
  return error ? peer : address.to_string();
}

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // A `served` connection counts towards the cap until it is destroyed.
  Connection(tcp::socket socket, Front& front, bool served)
      : stream_(std::move(socket)), front_(front), served_(served) {
    beast::error_code error;
    const auto peer = stream_.socket().remote_endpoint(error);
    peer_ = error ? std::string("?") : peer.address().to_string();
    client_ = peer_;
    if (served_) front_.connections.fetch_add(1);
  }
  ~Connection() {
    if (served_) front_.connections.fetch_sub(1);
  }

  void Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
  }
  // Answers `reply` before reading anything, then ends the connection.
  void Refuse(HttpReply reply) {
    reply.close = true;
    asio::dispatch(stream_.get_executor(), [self = shared_from_this(), reply = std::move(reply)]() mutable {
      self->started_ = std::chrono::steady_clock::now();
      self->method_ = self->path_ = "?";
      self->Send(std::move(reply));
    });
  }

 private:
  using Progress = RequestReader::Progress;

  void ReadRequest() {
    reader_.StartRequest();
    stream_.expires_after(kHeaderDeadline);
    Advance(reader_.Parse());  // a pipelined request may already be here
  }

  void Advance(Progress progress) {
    switch (progress) {
      case Progress::NeedMore: return ReadSome();
      case Progress::HeaderDone: return OnHeader();
      case Progress::RequestDone: return OnRequest();
      case Progress::Failed: return OnReadFailure();
    }
  }

  void ReadSome() {
    const auto room = reader_.Room();
    if (room.size() == 0) return Advance(reader_.Parse());  // which reports the overflow
    stream_.async_read_some(room, [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
      if (error == asio::error::eof) return self->Advance(self->reader_.EndOfStream());
      if (error) return self->Close();
      self->reader_.Commit(bytes);
      self->Advance(self->reader_.Parse());
    });
  }

  void OnHeader() {
    started_ = std::chrono::steady_clock::now();
    stream_.expires_after(kBodyDeadline);
    NameRequest();
    if (beast::iequals(reader_.Request()[http::field::expect], "100-continue")) {
      // Clients that wait for a go-ahead before a larger body get it at once.
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue),
                        [self = shared_from_this()](beast::error_code writeError, std::size_t) {
                          if (writeError) return self->Close();
                          self->Advance(self->reader_.Parse());
                        });
      return;
    }
    Advance(reader_.Parse());
  }

  // The method and path for the access log, and the client the scripts and the log name, from
  // the header.
  void NameRequest() {
    const auto& request = reader_.Request();
    const auto method = request.method_string();
    method_ = std::string(method.data(), method.size());
    verb_ = request.method();
    const auto target = request.target();
    path_ = std::string(PathOf(std::string_view(target.data(), target.size())));
    const auto forwarded = request["X-Forwarded-For"];
    client_ = ClientAddress(peer_, std::string_view(forwarded.data(), forwarded.size()), front_);
  }

  void OnReadFailure() {
    auto refusal = reader_.Refusal();
    if (!refusal) return Close();
    if (method_.empty()) {
      started_ = std::chrono::steady_clock::now();
      method_ = path_ = "?";
    }
    Send(std::move(*refusal));
  }

  void OnRequest() {
    keepAlive_ = reader_.Request().keep_alive();
    Dispatch();
  }

  void Dispatch() {
    auto plan = front_.handler.Plan(reader_.Request());
    if (plan.reply) return Send(std::move(*plan.reply));
    if (plan.stream) {
      StreamStart start = front_.handler.StartStream(*plan.stream, reader_.Request(), RequestContext{client_});
      if (!start.feed) return Send(TextReply(start.refusal.status, std::move(start.refusal.body)));
      return StartStream(std::move(start.feed));
    }
    const Route* route = plan.script;
    if (route->cost == HandlerCost::Light) return Send(RunScript(*route));

    if (front_.heavyPending.fetch_add(1) >= kMaxHeavyPending) {
      front_.heavyPending.fetch_sub(1);
      return Send(TextReply(503, "Busy, try again"));
    }
    asio::post(front_.heavyPool, [self = shared_from_this(), route] {
      auto reply = self->RunScript(*route);
      self->front_.heavyPending.fetch_sub(1);
      asio::post(self->stream_.get_executor(),
                 [self, reply = std::move(reply)]() mutable { self->Send(std::move(reply)); });
    });
  }

  HttpReply RunScript(const Route& route) {
    return front_.handler.RunScript(route, reader_.Request(), RequestContext{client_});
  }

  void Send(HttpReply reply) {
    const auto hold = std::min(reply.hold, front_.maxAnswerHold);
    if (hold.count() > 0) {
      reply.hold = {};
      holdTimer_.expires_after(hold);
      holdTimer_.async_wait([self = shared_from_this(), reply = std::move(reply)](beast::error_code) mutable {
        self->Send(std::move(reply));
      });
      return;
    }
    response_ = Frame(std::move(reply), verb_, keepAlive_);
    keepAlive_ = response_.keep_alive();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    front_.log.Access(client_, method_, path_, response_.result_int(), response_.body().size(), took);
    stream_.expires_after(kSendDeadline);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Close();
      if (!self->keepAlive_) return self->Linger();
      self->method_.clear();
      self->path_.clear();
      self->verb_ = http::verb::unknown;
      self->client_ = self->peer_;
      self->ReadRequest();
    });
  }

  // Closing a socket with unread bytes resets the connection, and the peer may lose the answer
  // just sent; so the sending side is shut first and the rest of the request is read and dropped.
  void Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerTime);
    lingerBuffer_ = std::make_unique<char[]>(kLingerChunkBytes);
    DropIncoming();
  }

  void DropIncoming() {
    stream_.async_read_some(asio::buffer(lingerBuffer_.get(), kLingerChunkBytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                              self->lingered_ += bytes;
                              if (error || self->lingered_ > kLingerBytes) return self->Close();
                              self->DropIncoming();
                            });
  }

  // The connection now only writes the feed's events, a ping now and then, until either side
  // closes it; it reads only to notice that the client has gone.
  void StartStream(std::shared_ptr<EventFeed> feed) {
    feed_ = std::move(feed);
    stream_.expires_never();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    front_.log.Access(client_, method_, path_, 200, 0, took);
    std::weak_ptr<Connection> weak = shared_from_this();
    feed_->SetWaker([weak] {
      if (auto self = weak.lock()) asio::post(self->stream_.get_executor(), [self] { self->WriteFeed(); });
    });
    queued_.assign(kStreamHead);
    WriteFeed();
    pingTimer_.emplace(stream_.get_executor());
    Ping();
    WatchForHangUp();
  }

  void WriteFeed() {
    if (!feed_ || feed_->IsClosed()) return;
    for (std::string& event : feed_->Take()) queued_ += event;
    if (writing_ || queued_.empty()) return;
    writing_ = true;
    sending_ = std::exchange(queued_, {});
    asio::async_write(stream_, asio::buffer(sending_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->writing_ = false;
      if (error) return self->EndStream();
      self->WriteFeed();
    });
  }

  void Ping() {
    pingTimer_->expires_after(kStreamPingInterval);
    pingTimer_->async_wait([self = shared_from_this()](beast::error_code error) {
      if (error || !self->feed_ || self->feed_->IsClosed()) return;
      self->queued_ += ": ping\n\n";
      self->WriteFeed();
      self->Ping();
    });
  }

  void WatchForHangUp() {
    stream_.async_read_some(asio::buffer(hangUp_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->EndStream();
      self->WatchForHangUp();
    });
  }

  void EndStream() {
    if (!feed_ || feed_->IsClosed()) return;
    feed_->Close();
    if (pingTimer_) pingTimer_->cancel();
    Close();
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  Front& front_;
  bool served_;
  RequestReader reader_;
  http::response<http::string_body> response_;
  std::string peer_;
  std::string client_;  // peer_, or the address a trusted proxy forwarded for
  std::string method_;
  http::verb verb_ = http::verb::unknown;
  std::string path_;
  bool keepAlive_ = true;
  std::chrono::steady_clock::time_point started_;
  asio::steady_timer holdTimer_{stream_.get_executor()};
  std::unique_ptr<char[]> lingerBuffer_;
  std::size_t lingered_ = 0;
  // An event stream's state.
  std::shared_ptr<EventFeed> feed_;
  std::string queued_;
  std::string sending_;
  bool writing_ = false;
  std::optional<asio::steady_timer> pingTimer_;
  std::array<char, 256> hangUp_{};
};

}  // namespace

class HttpServer::Impl {
 public:
  Impl(const RequestHandler& requests, ServerLog& log) : handler_(requests), log_(log) {}

  ~Impl() { Stop(); }

  Result<std::uint16_t> Start(const HttpServerSettings& settings) {
    beast::error_code error;
    const auto address = asio::ip::make_address(settings.address, error);
    if (error) return Error{"cannot listen on \"" + settings.address + "\": not an IP address"};
    const tcp::endpoint endpoint(address, settings.port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      return Error{"cannot listen on " + settings.address + ":" + std::to_string(settings.port) + ": " +
                   error.message()};
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned heavy = settings.heavyWorkers ? settings.heavyWorkers : std::min(4u, cores);
    heavyPool_.emplace(heavy);
    front_.emplace(handler_, log_, *heavyPool_, settings.maxAnswerHold, settings.trustedProxies);
    maxConnections_ = ConnectionCap(settings.maxConnections);
    if (maxConnections_ < settings.maxConnections) {
      log_.Problem("at most " + std::to_string(maxConnections_) + " connections, not " +
                   std::to_string(settings.maxConnections) + ": the process may not open more files");
    }
    Accept();
    const unsigned threads = settings.networkThreads ? settings.networkThreads : cores;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { RunNetworkThread(); });
    return acceptor_.local_endpoint().port();
  }

  void Stop() {
    if (stopped_.exchange(true)) return;
    if (heavyPool_) {
      heavyPool_->stop();
      heavyPool_->join();
    }
    work_.reset();
    io_.stop();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    beast::error_code ignored;
    acceptor_.close(ignored);
    log_.Flush();
  }

 private:
  // An exception that escapes a completion handler ends that handler's connection, never the
  // thread or the process: the thread logs it and runs on.
  void RunNetworkThread() {
    for (;;) {
      try {
        io_.run();
        return;
      } catch (const std::exception& error) {
        log_.Problem(std::string("network thread: ") + error.what());
      } catch (...) {
        log_.Problem("network thread: an exception that is not a std::exception");
      }
    }
  }

  void Accept() {
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (error && error != asio::error::connection_aborted) return PauseAccepting(error);
      if (failedAccepts_ > 0) {
        log_.Problem("accepting connections again after " + std::to_string(failedAccepts_) + " failed tries");
        failedAccepts_ = 0;
      }
      if (!error) TakeConnection(std::move(socket));
      Accept();
    });
  }

  // Out of descriptors (or memory) every accept fails at once; trying again only after a pause
  // keeps the loop from spinning, and the waiting connections are taken once it clears.
  void PauseAccepting(beast::error_code error) {
    if (failedAccepts_++ == 0) {
      log_.Problem("cannot accept connections: " + error.message() + "; trying again every " +
                   std::to_string(kAcceptRetry.count()) + " ms");
    }
    acceptRetry_.expires_after(kAcceptRetry);
    acceptRetry_.async_wait([this](beast::error_code waitError) {
      if (!waitError) Accept();
    });
  }

  void TakeConnection(tcp::socket socket) {
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (front_->connections.load() < maxConnections_) {
      if (refusedConnections_ > 0) {
        log_.Problem("below the connection limit again after refusing " + std::to_string(refusedConnections_));
        refusedConnections_ = 0;
      }
      std::make_shared<Connection>(std::move(socket), *front_, true)->Start();
      return;
    }
    if (refusedConnections_++ == 0) {
      log_.Problem("connection limit of " + std::to_string(maxConnections_) + " reached; refusing new connections");
    }
    std::make_shared<Connection>(std::move(socket), *front_, false)
        ->Refuse(TextReply(503, "Too many connections, try again shortly"));
  }

  const RequestHandler& handler_;
  ServerLog& log_;
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{asio::make_work_guard(io_)};
  tcp::acceptor acceptor_{io_};
  std::optional<asio::thread_pool> heavyPool_;
  std::optional<Front> front_;
  std::size_t maxConnections_ = 0;
  asio::steady_timer acceptRetry_{io_};
  // Touched only by the accept and retry handlers, which never run at once.
  std::size_t failedAccepts_ = 0;
  std::size_t refusedConnections_ = 0;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopped_{false};
};

HttpServer::HttpServer(const RequestHandler& requests, ServerLog& log)
    : impl_(std::make_unique<Impl>(requests, log)) {}

HttpServer::~HttpServer() = default;

Result<std::uint16_t> HttpServer::Start(const HttpServerSettings& settings) { return impl_->Start(settings); }

void HttpServer::Stop() { impl_->Stop(); }

}  // namespace brisk::server
