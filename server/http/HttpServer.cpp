#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include "server/http/HttpServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/ReplyTexts.h"
#include "server/http/EventFeed.h"
#include "server/http/PictureFiles.h"
#include "server/http/Router.h"
#include "server/http/ServerLog.h"

namespace brisk::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// Heavy requests waiting for a worker beyond this are answered 503 rather than queued.
constexpr int kMaxHeavyPending = 256;
// An open event stream gets a comment this often, so that both ends notice a dead connection.
constexpr auto kStreamPingInterval = std::chrono::seconds(15);
constexpr std::string_view kStreamHead =
    "HTTP/1.1 200 OK\r\nServer: brisklane\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
    "Connection: close\r\n\r\n: open\n\n";

struct Reply {
  unsigned status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::string allow;  // for 405
  bool close = false;
};

Reply TextReply(unsigned status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

// Shared by every connection: routing, the worker pool, the log and the trusted proxies.
struct Front {
  const Router& router;
  const PictureFiles& pictures;
  ServerLog& log;
  asio::thread_pool& heavyPool;
  std::vector<std::string> trustedProxies;
  std::atomic<int> heavyPending{0};
};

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
  Connection(tcp::socket socket, Front& front) : stream_(std::move(socket)), front_(front) {
    beast::error_code error;
    const auto peer = stream_.socket().remote_endpoint(error);
    peer_ = error ? std::string("?") : peer.address().to_string();
    client_ = peer_;
  }

  void Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
  }

 private:
  void ReadHeader() {
    parser_.emplace();
    parser_->body_limit(kMaxBodyBytes);
    parser_->header_limit(kMaxHeaderBytes);
    stream_.expires_after(kIdleTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
  }

  void OnHeader(beast::error_code error) {
    if (error) return OnReadError(error);
    started_ = std::chrono::steady_clock::now();
    const auto& request = parser_->get();
    if (beast::iequals(request[http::field::expect], "100-continue")) {
      // Clients that wait for a go-ahead before a larger body get it at once.
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue),
                        [self = shared_from_this()](beast::error_code writeError, std::size_t) {
                          if (writeError) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRequest(error); });
  }

  void OnReadError(beast::error_code error) {
    if (error == http::error::body_limit) {
      started_ = std::chrono::steady_clock::now();
      auto reply = TextReply(413, "Request body too large (at most 64 KiB)");
      reply.close = true;
      return Send(std::move(reply), "?", "?");
    }
    if (error.category() == beast::error_code(http::error::bad_target).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message) {
      started_ = std::chrono::steady_clock::now();
      auto reply = TextReply(error == http::error::header_limit ? 431 : 400, "Bad request");
      reply.close = true;
      return Send(std::move(reply), "?", "?");
    }
    Close();
  }

  void OnRequest(beast::error_code error) {
    if (error) return OnReadError(error);
    const auto& request = parser_->get();
    const auto method = request.method_string();
    method_ = std::string(method.data(), method.size());
    const auto target = request.target();
    path_ = std::string(PathOf(std::string_view(target.data(), target.size())));
    keepAlive_ = request.keep_alive();
    const auto forwarded = request["X-Forwarded-For"];
    client_ = ClientAddress(peer_, std::string_view(forwarded.data(), forwarded.size()), front_);
    Dispatch();
  }

  void Dispatch() {
    const auto& request = parser_->get();
    const bool isGet = request.method() == http::verb::get;
    const std::string_view path = path_;

    if (path == "/") return Send(isGet ? TextReply(200, "Brisklane game server\n") : NotAllowed("GET"));
    if (path.starts_with(protocol::endpoints::kPicturesPrefix)) {
      if (!isGet) return Send(NotAllowed("GET"));
      auto picture = front_.pictures.Load(path.substr(protocol::endpoints::kPicturesPrefix.size()));
      if (!picture) return Send(TextReply(404, "Not Found"));
      Reply reply;
      reply.contentType = std::move(picture->contentType);
      reply.body = std::move(picture->bytes);
      return Send(std::move(reply));
    }
    if (const StreamHandler* stream = front_.router.FindStream(path)) {
      if (request.method() != http::verb::post) return Send(NotAllowed("POST"));
      const auto form = protocol::UrlForm::Decode(request.body());
      StreamStart start = form ? (*stream)(*form, RequestContext{client_})
                               : StreamStart{nullptr, std::string(protocol::replies::kError)};
      if (!start.feed) return Send(TextReply(start.refusal.status, std::move(start.refusal.body)));
      return StartStream(std::move(start.feed));
    }
    const Route* route = front_.router.Find(path);
    if (!route) return Send(TextReply(404, "Not Found"));
    const bool wantGet = route->method == HttpMethod::Get;
    if (wantGet != isGet || (!isGet && request.method() != http::verb::post)) {
      return Send(NotAllowed(wantGet ? "GET" : "POST"));
    }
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

  Reply RunScript(const Route& route) {
    const auto& request = parser_->get();
    const auto form = protocol::UrlForm::Decode(request.body());
    if (!form) return TextReply(200, route.refusal);
    auto reply = route.handler(*form, RequestContext{client_});
    return TextReply(reply.status, std::move(reply.body));
  }

  static Reply NotAllowed(std::string allow) {
    auto reply = TextReply(405, "Method Not Allowed");
    reply.allow = std::move(allow);
    return reply;
  }

  void Send(Reply reply) { Send(std::move(reply), method_, path_); }

  void Send(Reply reply, const std::string& method, const std::string& path) {
    response_ = {};
    response_.version(11);
    response_.result(reply.status);
    response_.set(http::field::server, "brisklane");
    response_.set(http::field::content_type, reply.contentType);
    if (!reply.allow.empty()) response_.set(http::field::allow, reply.allow);
    response_.body() = std::move(reply.body);
    keepAlive_ = keepAlive_ && !reply.close;
    response_.keep_alive(keepAlive_);
    response_.prepare_payload();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    front_.log.Access(client_, method, path, reply.status, response_.body().size(), took);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error || !self->keepAlive_) return self->Close();
      self->ReadHeader();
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
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  std::string peer_;
  std::string client_;  // peer_, or the address a trusted proxy forwarded for
  std::string method_;
  std::string path_;
  bool keepAlive_ = true;
  std::chrono::steady_clock::time_point started_;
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
  Impl(const Router& router, const PictureFiles& pictures, ServerLog& log)
      : router_(router), pictures_(pictures), log_(log) {}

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
    front_.emplace(router_, pictures_, log_, *heavyPool_, settings.trustedProxies);
    Accept();
    const unsigned threads = settings.networkThreads ? settings.networkThreads : cores;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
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
  void Accept() {
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (!error) {
        socket.set_option(tcp::no_delay(true), error);
        std::make_shared<Connection>(std::move(socket), *front_)->Start();
      }
      Accept();
    });
  }

  const Router& router_;
  const PictureFiles& pictures_;
  ServerLog& log_;
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{asio::make_work_guard(io_)};
  tcp::acceptor acceptor_{io_};
  std::optional<asio::thread_pool> heavyPool_;
  std::optional<Front> front_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopped_{false};
};

HttpServer::HttpServer(const Router& router, const PictureFiles& pictures, ServerLog& log)
    : impl_(std::make_unique<Impl>(router, pictures, log)) {}

HttpServer::~HttpServer() = default;

Result<std::uint16_t> HttpServer::Start(const HttpServerSettings& settings) { return impl_->Start(settings); }

void HttpServer::Stop() { impl_->Stop(); }

}  // namespace brisk::server
