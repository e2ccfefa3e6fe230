#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include "server/http/HttpServer.h"

#include <sys/resource.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "server/http/EventFeed.h"
#include "server/http/HttpLimits.h"
#include "server/http/ReadOnlyFile.h"
#include "server/http/RequestHandler.h"
#include "server/http/RequestMetrics.h"
#include "server/http/RequestReader.h"
#include "server/http/ServerLog.h"
#include "server/http/StreamWakeups.h"

namespace brisk::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::size_t kLingerChunkBytes = 4096;
// What a connection holds of a file it sends.
constexpr std::size_t kFilePieceBytes = 64 * 1024;
// An open event stream gets a comment this often, so that both ends notice a dead connection. The
// head tells a proxy in front (nginx) to pass each event on as it comes rather than buffer it.
constexpr auto kStreamPingInterval = std::chrono::seconds(15);
constexpr std::string_view kStreamHead =
    "HTTP/1.1 200 OK\r\nServer: brisklane\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
    "X-Accel-Buffering: no\r\nConnection: close\r\n\r\n: open\n\n";

// Descriptors kept free of connections for the database, the log and the pictures.
constexpr std::size_t kReservedDescriptors = 128;
// How long accepting pauses after a failed accept, such as when descriptors run out.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
// How often each network thread ends the connections that outran their deadline: one sweep
// instead of a timer per request, so every deadline of HttpLimits.h holds to within this.
constexpr auto kSweepInterval = std::chrono::seconds(1);
// Threads that wait for the commit of a write script; as many writes can share one commit. A
// waiting thread costs only its stack, and with fewer than a busy server's connections the
// writes of the next group would wait for the answers of the last instead of forming beside it.
constexpr unsigned kWriteWaiters = 128;
// Connections taken from the listen queue in one turn before the thread serves its others.
constexpr int kAcceptsPerTurn = 256;
// What a draining server tells its event streams: reconnect after this many milliseconds, which a
// load balancer sends to another server.
constexpr std::string_view kDrainRetry = "retry: 500\n\n";
constexpr std::string_view kStreamPing = ": ping\n\n";
// How often a draining server looks whether its requests are answered.
constexpr auto kDrainPoll = std::chrono::milliseconds(10);

// Shared by every connection: the request handling, the worker pool, the log and the trusted
// proxies.
struct Front {
  Front(const RequestHandler& requests, ServerLog& serverLog, asio::thread_pool& heavy, asio::thread_pool& writes,
        const HttpServerSettings& settings)
      : handler(requests),
        log(serverLog),
        heavyPool(heavy),
        writePool(writes),
        trustedProxies(settings.trustedProxies),
        maxAnswerHold(settings.maxAnswerHold),
        maxBodyBytes(settings.maxBodyBytes),
        requestDeadline(settings.requestDeadline),
        metrics(settings.metrics) {}

  const RequestHandler& handler;
  ServerLog& log;
  asio::thread_pool& heavyPool;
  asio::thread_pool& writePool;
  std::vector<std::string> trustedProxies;
  std::atomic<int> heavyPending{0};
  std::chrono::milliseconds maxAnswerHold;
  std::size_t maxBodyBytes;
  std::chrono::milliseconds requestDeadline;
  RequestMetrics* metrics;
  std::atomic<std::size_t> connections{0};  // served connections open now
  std::atomic<std::size_t> streams{0};      // of those, the open event streams
  std::atomic<std::size_t> inFlight{0};     // requests read and not yet answered
  std::atomic<bool> draining{false};
  std::size_t maxStreams = 0;
  // Since the last log line about them; shared so that one line speaks for every thread.
  std::atomic<std::size_t> failedAccepts{0};
  std::atomic<std::size_t> refusedConnections{0};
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
bool IsTrustedProxy(const std::string& peer, const Front& front) {
  return std::find(front.trustedProxies.begin(), front.trustedProxies.end(), peer) != front.trustedProxies.end();
}

std::string ClientAddress(const std::string& peer, std::string_view forwardedFor, const Front& front) {
  if (forwardedFor.empty() || !IsTrustedProxy(peer, front)) return peer;
  auto last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  beast::error_code error;
  const auto address = asio::ip::make_address(std::string(last), error);
  return error ? peer : address.to_string();
}

// A stream's own lines (its head, the pings, the drain's "retry:") as the event texts they are
// written beside, made once for every stream.
EventText StreamLine(std::string_view line) { return std::make_shared<const std::string>(line); }

class Connection final : public StreamWriter, public std::enable_shared_from_this<Connection> {
 public:
  // A `served` connection counts towards the cap until it is destroyed; `onThread` counts it
  // among its network thread's connections until then, and `wakeups` are its thread's.
  Connection(tcp::socket socket, Front& front, bool served, std::atomic<std::size_t>& onThread,
             StreamWakeups& wakeups)
      : socket_(std::move(socket)),
        front_(front),
        served_(served),
        onThread_(onThread),
        wakeups_(wakeups),
        reader_(front.maxBodyBytes) {
    beast::error_code error;
    const auto peer = socket_.remote_endpoint(error);
    peer_ = error ? std::string("?") : peer.address().to_string();
    client_ = peer_;
    if (served_) front_.connections.fetch_add(1);
  }
  ~Connection() {
    SetInFlight(false);
    onThread_.fetch_sub(1, std::memory_order_relaxed);
    if (served_) front_.connections.fetch_sub(1);
    if (holdsStreamSlot_) front_.streams.fetch_sub(1);
  }

  // Both run on the thread that owns the socket, as everything of a connection does.
  void Start() { ReadRequest(); }
  // Answers `reply` before reading anything, then ends the connection.
  void Refuse(HttpReply reply) {
    reply.close = true;
    SetInFlight(true);
    started_ = std::chrono::steady_clock::now();
    method_ = path_ = "?";
    Send(std::move(reply));
  }

  // Called by its thread's sweep: ends the connection once its deadline has passed.
  void CloseIfOverdue(std::chrono::steady_clock::time_point now) {
    if (now >= deadline_) Close();
  }

  // On its thread, as the server drains: a stream is told to reconnect and ended, a connection
  // waiting for its next request is closed, and a request under way is answered as usual (its
  // answer then closes the connection, since the front is draining).
  void Drain() {
    if (feed_ && !streamEnded_) {
      endAfterWrite_ = true;
      static const EventText retry = StreamLine(kDrainRetry);
      queued_.push_back(retry);
      return WriteFeed();
    }
    if (awaitingRequest_) Close();
  }

 private:
  using Progress = RequestReader::Progress;

  void ExpiresAfter(std::chrono::steady_clock::duration time) { deadline_ = std::chrono::steady_clock::now() + time; }

  void ReadRequest() {
    reader_.StartRequest();
    ExpiresAfter(kHeaderDeadline);
    awaitingRequest_ = true;
    Advance(reader_.Parse());  // a pipelined request may already be here
  }

  // A request counts as in flight from its first byte until its answer is written.
  void SetInFlight(bool inFlight) {
    if (inFlight == inFlight_) return;
    inFlight_ = inFlight;
    if (inFlight) {
      front_.inFlight.fetch_add(1);
    } else {
      front_.inFlight.fetch_sub(1);
    }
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
    socket_.async_read_some(room, [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
      if (error == asio::error::eof) return self->Advance(self->reader_.EndOfStream());
      if (error) return self->Close();
      self->awaitingRequest_ = false;
      self->SetInFlight(true);
      self->reader_.Commit(bytes);
      self->Advance(self->reader_.Parse());
    });
  }

  void OnHeader() {
    awaitingRequest_ = false;
    SetInFlight(true);
    started_ = std::chrono::steady_clock::now();
    ExpiresAfter(kBodyDeadline);
    NameRequest();
    if (beast::iequals(reader_.Request()[http::field::expect], "100-continue")) {
      // Clients that wait for a go-ahead before a larger body get it at once.
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(socket_, asio::buffer(kContinue),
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
    fromTrustedProxy_ = IsTrustedProxy(peer_, front_);
  }

  void OnReadFailure() {
    auto refusal = reader_.Refusal();
    if (!refusal) return Close();
    SetInFlight(true);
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
    if (plan.file) return SendFile(std::move(*plan.file));
    if (plan.stream) return OpenStream(*plan.stream);
    const Route* route = plan.script;
    switch (route->cost) {
      case HandlerCost::Light: return Send(RunScript(*route));
      case HandlerCost::Write: return RunWrite(*route);
      case HandlerCost::Heavy:
        if (front_.heavyPending.fetch_add(1) >= kMaxHeavyPending) {
          front_.heavyPending.fetch_sub(1);
          return Send(TextReply(503, "Busy, try again"));
        }
        return RunOnPool(front_.heavyPool, *route, &front_.heavyPending);
    }
  }

  // Runs the script on `pool` and sends its answer from this connection's thread; `pending`, when
  // given, counts the request until it has run.
  void RunOnPool(asio::thread_pool& pool, const Route& route, std::atomic<int>* pending) {
    asio::post(pool, [self = shared_from_this(), &route, pending]() mutable {
      auto reply = self->RunScript(route);
      if (pending) pending->fetch_sub(1);
      // The last reference goes back with the answer, so the connection ends on its own thread.
      const auto home = self->socket_.get_executor();
      asio::post(home, [self = std::move(self), reply = std::move(reply)]() mutable { self->Send(std::move(reply)); });
    });
  }

  // A write waits for a thread of the write pool; one that waited past the request's deadline is
  // answered 503 before its write is queued, so nothing commits that its client gave up on.
  void RunWrite(const Route& route) {
    asio::post(front_.writePool, [self = shared_from_this(), &route]() mutable {
      const auto deadline = self->front_.requestDeadline;
      const bool late = deadline.count() > 0 && std::chrono::steady_clock::now() - self->started_ > deadline;
      auto reply = late ? TextReply(503, route.refusal) : self->RunScript(route);
      const auto home = self->socket_.get_executor();
      asio::post(home, [self = std::move(self), reply = std::move(reply)]() mutable { self->Send(std::move(reply)); });
    });
  }

  HttpReply RunScript(const Route& route) {
    return front_.handler.RunScript(route, reader_.Request(), RequestContext{client_, fromTrustedProxy_, {}});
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
    if (front_.draining.load()) reply.close = true;
    response_ = Frame(std::move(reply), verb_, keepAlive_);
    keepAlive_ = response_.keep_alive();
    Record(response_.result_int(), response_.body().size());
    ExpiresAfter(kSendDeadline);
    http::async_write(socket_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Close();
      self->AnswerSent();
    });
  }

  // The access log's line and the metrics' count of the request being answered.
  void Record(unsigned status, std::size_t bytes) {
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_);
    front_.log.Access(client_, method_, path_, status, bytes, took);
    if (front_.metrics) front_.metrics->Count(path_, status, took);
  }

  // The next request, or the end of the connection.
  void AnswerSent() {
    SetInFlight(false);
    if (!keepAlive_) return Linger();
    method_.clear();
    path_.clear();
    verb_ = http::verb::unknown;
    client_ = peer_;
    fromTrustedProxy_ = false;
    ReadRequest();
  }

  // A file goes out from disk a piece at a time, so a connection holds one piece whatever the
  // file's size and however slowly the client reads; each piece must go within the send deadline.
  void SendFile(FileAnswer file) {
    file_.Open(file.path);
    if (!file_.IsOpen()) {
      const bool outOfDescriptors = errno == EMFILE || errno == ENFILE;
      return Send(outOfDescriptors ? TextReply(503, "Busy, try again") : TextReply(404, "Not Found"));
    }
    response_ = Frame(FileReplyHead(file), verb_, keepAlive_ && !front_.draining.load());
    response_.content_length(file.Length());
    keepAlive_ = response_.keep_alive();
    Record(response_.result_int(), file.Length());
    fileOffset_ = file.Offset();
    fileRemaining_ = verb_ == http::verb::head ? 0 : file.Length();
    headSerializer_.emplace(response_);
    ExpiresAfter(kSendDeadline);
    http::async_write_header(socket_, *headSerializer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->headSerializer_.reset();
      if (error) return self->Close();
      self->SendFilePiece();
    });
  }

  void SendFilePiece() {
    if (fileRemaining_ == 0) {
      file_.Close();
      filePiece_.reset();
      return AnswerSent();
    }
    if (!filePiece_) filePiece_ = std::make_unique<char[]>(kFilePieceBytes);
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(fileRemaining_, kFilePieceBytes));
    const auto got = file_.ReadAt(filePiece_.get(), want, fileOffset_);
    // A file that shrank cannot fill the length already promised: only closing tells the client.
    if (got == 0) return Close();
    fileOffset_ += got;
    fileRemaining_ -= got;
    ExpiresAfter(kSendDeadline);
    asio::async_write(socket_, asio::buffer(filePiece_.get(), got),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return self->Close();
                        self->SendFilePiece();
                      });
  }

  // Closing a socket with unread bytes resets the connection, and the peer may lose the answer
  // just sent; so the sending side is shut first and the rest of the request is read and dropped.
  void Linger() {
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    ExpiresAfter(kLingerTime);
    lingerBuffer_ = std::make_unique<char[]>(kLingerChunkBytes);
    DropIncoming();
  }

  void DropIncoming() {
    socket_.async_read_some(asio::buffer(lingerBuffer_.get(), kLingerChunkBytes),
                            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                              self->lingered_ += bytes;
                              if (error || self->lingered_ > kLingerBytes) return self->Close();
                              self->DropIncoming();
                            });
  }

  // A stream takes one of the slots kept for streams, or is answered 503: a status the app takes
  // as a passing refusal and tries again after, unlike a refusal in a 200.
  void OpenStream(const StreamHandler& stream) {
    if (front_.streams.fetch_add(1) >= front_.maxStreams) {
      front_.streams.fetch_sub(1);
      return Send(TextReply(503, "Busy, try again"));
    }
    holdsStreamSlot_ = true;
    StreamStart start = front_.handler.StartStream(stream, reader_.Request(), RequestContext{client_, fromTrustedProxy_, {}});
    if (!start.feed) {
      holdsStreamSlot_ = false;
      front_.streams.fetch_sub(1);
      return Send(TextReply(start.refusal.status, std::move(start.refusal.body)));
    }
    StartStream(std::move(start.feed));
  }

  // The connection now only writes the feed's events, a ping now and then, until either side
  // closes it or the feed closes; it reads only to notice that the client has gone.
  void StartStream(std::shared_ptr<EventFeed> feed) {
    feed_ = std::move(feed);
    reader_.ReleaseBuffer();
    deadline_ = std::chrono::steady_clock::time_point::max();  // the sweep leaves an idle stream be
    Record(200, 0);
    SetInFlight(false);  // the stream is answered; it is counted among the streams from now on
    std::weak_ptr<StreamWriter> weak = shared_from_this();
    feed_->SetWaker([weak, &wakeups = wakeups_] { wakeups.Wake(weak); });
    static const EventText head = StreamLine(kStreamHead);
    queued_.push_back(head);
    WriteFeed();
    pingTimer_.emplace(socket_.get_executor());
    Ping();
    WatchForHangUp();
  }

  // While a write is under way new events wait in the feed, whose bound then holds them: the
  // connection keeps at most one write's worth of its own. A write must finish within the send
  // deadline, so a reader that stops reading is closed by the sweep. The events are written
  // from the texts the feeds share, uncopied.
  void WriteFeed() override {
    if (!feed_ || streamEnded_) return;
    if (feed_->IsClosed()) return EndStream();
    if (writing_) return;
    feed_->TakeInto(queued_);
    if (queued_.empty()) return;
    writing_ = true;
    sending_.swap(queued_);
    sendingBuffers_.clear();
    for (const EventText& text : sending_) sendingBuffers_.push_back(asio::buffer(*text));
    ExpiresAfter(kSendDeadline);
    asio::async_write(socket_, sendingBuffers_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      self->writing_ = false;
      self->deadline_ = std::chrono::steady_clock::time_point::max();
      if (error) return self->EndStream();
      self->sending_.clear();
      if (self->endAfterWrite_ && self->queued_.empty()) return self->EndStream();
      self->WriteFeed();
    });
  }

  void Ping() {
    pingTimer_->expires_after(kStreamPingInterval);
    pingTimer_->async_wait([self = shared_from_this()](beast::error_code error) {
      if (error || self->streamEnded_) return;
      static const EventText ping = StreamLine(kStreamPing);
      if (!self->writing_) self->queued_.push_back(ping);  // a write under way shows the line is alive
      self->WriteFeed();
      self->Ping();
    });
  }

  void WatchForHangUp() {
    socket_.async_read_some(asio::buffer(hangUp_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->EndStream();
      self->WatchForHangUp();
    });
  }

  void EndStream() {
    if (!feed_ || streamEnded_) return;
    streamEnded_ = true;
    if (feed_->HowEnded() == EventFeed::Ending::FellBehind) {
      front_.log.Problem("closed a push channel of " + client_ + " that fell " + std::to_string(kMaxQueuedEventBytes) +
                         " bytes behind");
    }
    feed_->Close();
    if (pingTimer_) pingTimer_->cancel();
    Close();
  }

  void Close() {
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  tcp::socket socket_;
  Front& front_;
  bool served_;
  std::atomic<std::size_t>& onThread_;
  StreamWakeups& wakeups_;
  RequestReader reader_;
  http::response<http::string_body> response_;
  std::optional<http::response_serializer<http::string_body>> headSerializer_;  // of a file's answer
  // A file being sent.
  ReadOnlyFile file_;
  std::unique_ptr<char[]> filePiece_;
  std::uint64_t fileOffset_ = 0;
  std::uint64_t fileRemaining_ = 0;
  std::string peer_;
  std::string client_;  // peer_, or the address a trusted proxy forwarded for
  bool fromTrustedProxy_ = false;  // peer_ is a trusted proxy, whose forwarded headers are believed
  std::string method_;
  http::verb verb_ = http::verb::unknown;
  std::string path_;
  bool keepAlive_ = true;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  asio::steady_timer holdTimer_{socket_.get_executor()};
  std::unique_ptr<char[]> lingerBuffer_;
  std::size_t lingered_ = 0;
  // An event stream's state.
  std::shared_ptr<EventFeed> feed_;
  std::vector<EventText> queued_;
  std::vector<EventText> sending_;
  std::vector<asio::const_buffer> sendingBuffers_;  // over sending_
  bool writing_ = false;
  bool streamEnded_ = false;
  bool holdsStreamSlot_ = false;
  bool endAfterWrite_ = false;  // the server drains: the stream ends once its "retry:" is written
  std::optional<asio::steady_timer> pingTimer_;
  bool awaitingRequest_ = false;  // between requests, with nothing of the next one read
  bool inFlight_ = false;         // counted in Front::inFlight
  std::array<char, 256> hangUp_{};
};

// One network thread: its own io_context, run by it alone, so that no lock and no strand is
// shared between threads on the way of a request. The first thread also accepts, and hands each
// new connection to the thread that serves the fewest.
struct NetworkThread {
  // The connections handed to this thread and not yet ended; written from the accepting thread
  // and the thread itself, read for the choice of the next one. Declared before the io_context,
  // whose queued handlers may still hold connections when it goes.
  std::atomic<std::size_t> open{0};
  asio::io_context io{1};
  // Declared after the io_context, which still holds their queued round when they go.
  StreamWakeups wakeups{io};
  asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(io)};
  asio::steady_timer sweep{io};
  // Every connection this thread serves, for the sweep; ended ones are dropped as it passes.
  std::vector<std::weak_ptr<Connection>> connections;
  std::thread thread;
};

Status Listen(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
  beast::error_code error;
  acceptor.open(endpoint.protocol(), error);
  // Only past connections' TIME_WAIT is reused: a port another server listens on is refused.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!error) acceptor.non_blocking(true, error);
  if (error) return Error{error.message()};
  return Done{};
}

}  // namespace

class HttpServer::Impl {
 public:
  Impl(const RequestHandler& requests, ServerLog& log) : handler_(requests), log_(log) {}

  ~Impl() { Stop(); }

  Result<std::uint16_t> Start(const HttpServerSettings& settings) {
    beast::error_code error;
    const auto address = asio::ip::make_address(settings.address, error);
    if (error) return Error{"cannot listen on \"" + settings.address + "\": not an IP address"};
    const auto cannotListen = [&](const std::string& why) {
      return Error{"cannot listen on " + settings.address + ":" + std::to_string(settings.port) + ": " + why};
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = settings.networkThreads ? settings.networkThreads : cores;
    for (unsigned i = 0; i < threads; ++i) threads_.push_back(std::make_unique<NetworkThread>());
    acceptor_.emplace(threads_.front()->io);
    acceptRetry_.emplace(threads_.front()->io);
    if (auto listening = Listen(*acceptor_, tcp::endpoint(address, settings.port)); !listening) {
      acceptRetry_.reset();
      acceptor_.reset();
      threads_.clear();
      return cannotListen(listening.ErrorText());
    }
    const auto port = acceptor_->local_endpoint(error).port();
    if (error) return cannotListen(error.message());
    const unsigned heavy = settings.heavyWorkers ? settings.heavyWorkers : std::min(4u, cores);
    heavyPool_.emplace(heavy);
    writePool_.emplace(kWriteWaiters);
    front_.emplace(handler_, log_, *heavyPool_, *writePool_, settings);
    maxConnections_ = ConnectionCap(settings.maxConnections);
    front_->maxStreams = maxConnections_ * kStreamSharePercent / 100;
    if (maxConnections_ < settings.maxConnections) {
      log_.Problem("at most " + std::to_string(maxConnections_) + " connections, not " +
                   std::to_string(settings.maxConnections) + ": the process may not open more files");
    }
    Accept();
    for (auto& thread : threads_) {
      Sweep(*thread);
      thread->thread = std::thread([this, &io = thread->io] { RunNetworkThread(io); });
    }
    return port;
  }

  void Stop() {
    if (stopped_.exchange(true)) return;
    for (auto* pool : {&heavyPool_, &writePool_}) {
      if (*pool) {
        (*pool)->stop();
        (*pool)->join();
      }
    }
    for (auto& thread : threads_) {
      thread->work.reset();
      thread->io.stop();
    }
    for (auto& thread : threads_) {
      if (thread->thread.joinable()) thread->thread.join();
    }
    // Scripts the pool never ran still hold their connections, whose sockets must go before
    // their io_context does.
    heavyPool_.reset();
    writePool_.reset();
    if (acceptor_) {
      beast::error_code ignored;
      acceptor_->close(ignored);
    }
    log_.Flush();
  }

  bool Drain(std::chrono::milliseconds deadline) {
    if (!front_ || stopped_.load()) return true;
    front_->draining.store(true);
    asio::post(threads_.front()->io, [this] { StopAccepting(); });
    const auto until = std::chrono::steady_clock::now() + deadline;
    while ((front_->inFlight.load() > 0 || front_->streams.load() > 0) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(kDrainPoll);
    }
    const bool answered = front_->inFlight.load() == 0;
    if (!answered) {
      log_.Problem("stopping with " + std::to_string(front_->inFlight.load()) + " requests unanswered after " +
                   std::to_string(deadline.count()) + " ms of draining");
    }
    Stop();
    return answered;
  }

  HttpStats Stats() const {
    if (!front_) return {};
    return {front_->connections.load(std::memory_order_relaxed), front_->streams.load(std::memory_order_relaxed),
            front_->inFlight.load(std::memory_order_relaxed)};
  }

 private:
  // On the accepting thread: the connections that already wait in the listen queue are taken (a
  // client whose connect succeeded gets its answer), and the acceptor is closed, so that new ones
  // go to the other servers. Then every thread drains what it serves; each thread's drain is
  // queued after the connections just handed to it, so they are drained too.
  void StopAccepting() {
    for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
      NetworkThread& target = LeastBusyThread();
      beast::error_code error;
      tcp::socket socket(target.io);
      acceptor_->accept(socket, error);
      if (error) break;
      HandOver(target, std::move(socket));
    }
    beast::error_code ignored;
    acceptor_->close(ignored);
    for (auto& thread : threads_) {
      asio::post(thread->io, [&thread = *thread] { DrainThread(thread); });
    }
  }

  // On the thread's own io_context: every connection it serves is drained.
  static void DrainThread(NetworkThread& thread) {
    for (const auto& weak : thread.connections) {
      if (const auto connection = weak.lock()) connection->Drain();
    }
  }

  // An exception that escapes a completion handler ends that handler's connection, never the
  // thread or the process: the thread logs it and runs on.
  void RunNetworkThread(asio::io_context& io) {
    for (;;) {
      try {
        io.run();
        return;
      } catch (const std::exception& error) {
        log_.Problem(std::string("network thread: ") + error.what());
      } catch (...) {
        log_.Problem("network thread: an exception that is not a std::exception");
      }
    }
  }

  // Waits for a connection, then takes every one already queued (up to kAcceptsPerTurn) before
  // waiting again, so a burst of new connections drains in one turn, not one per reactor pass.
  // Each socket is made on the thread that will serve it.
  void Accept() {
    NetworkThread* target = &LeastBusyThread();
    acceptor_->async_accept(target->io, [this, target](beast::error_code error, tcp::socket socket) mutable {
      if (error == asio::error::operation_aborted || !acceptor_->is_open()) return;
      for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
        if (error == asio::error::would_block || error == asio::error::try_again) break;
        if (error && error != asio::error::connection_aborted) return PauseAccepting(error);
        if (!error) HandOver(*target, std::move(socket));
        target = &LeastBusyThread();
        socket = tcp::socket(target->io);
        acceptor_->accept(socket, error);
      }
      if (const auto failed = front_->failedAccepts.exchange(0); failed > 0) {
        log_.Problem("accepting connections again after " + std::to_string(failed) + " failed tries");
      }
      Accept();
    });
  }

  // The thread with the fewest open connections, looked for from the one after the last choice,
  // so that threads with equal counts (idle ones, or short connections) take turns. The kernel's
  // spreading over one acceptor per thread hashes the addresses, and left some threads with twice
  // the connections of others.
  NetworkThread& LeastBusyThread() {
    const std::size_t count = threads_.size();
    const std::size_t start = nextThread_++ % count;
    std::size_t best = start;
    std::size_t fewest = threads_[best]->open.load(std::memory_order_relaxed);
    for (std::size_t step = 1; step < count && fewest > 0; ++step) {
      const std::size_t at = (start + step) % count;
      if (const auto open = threads_[at]->open.load(std::memory_order_relaxed); open < fewest) {
        best = at;
        fewest = open;
      }
    }
    return *threads_[best];
  }

  // Runs on the accepting thread; the connection starts on its own.
  void HandOver(NetworkThread& thread, tcp::socket socket) {
    thread.open.fetch_add(1, std::memory_order_relaxed);
    if (&thread == threads_.front().get()) return TakeConnection(thread, std::move(socket));
    asio::post(thread.io, [this, &thread, socket = std::move(socket)]() mutable {
      TakeConnection(thread, std::move(socket));
    });
  }

  // Out of descriptors (or memory) every accept fails at once; trying again only after a pause
  // keeps the loop from spinning, and the waiting connections are taken once it clears.
  void PauseAccepting(beast::error_code error) {
    if (front_->failedAccepts.fetch_add(1) == 0) {
      log_.Problem("cannot accept connections: " + error.message() + "; trying again every " +
                   std::to_string(kAcceptRetry.count()) + " ms");
    }
    acceptRetry_->expires_after(kAcceptRetry);
    acceptRetry_->async_wait([this](beast::error_code waitError) {
      if (!waitError) Accept();
    });
  }

  void TakeConnection(NetworkThread& thread, tcp::socket socket) {
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const bool served = front_->connections.load() < maxConnections_;
    auto connection = std::make_shared<Connection>(std::move(socket), *front_, served, thread.open, thread.wakeups);
    thread.connections.push_back(connection);
    if (served) {
      if (const auto refused = front_->refusedConnections.exchange(0); refused > 0) {
        log_.Problem("below the connection limit again after refusing " + std::to_string(refused));
      }
      return connection->Start();
    }
    if (front_->refusedConnections.fetch_add(1) == 0) {
      log_.Problem("connection limit of " + std::to_string(maxConnections_) + " reached; refusing new connections");
    }
    connection->Refuse(TextReply(503, "Too many connections, try again shortly"));
  }

  void Sweep(NetworkThread& thread) {
    thread.sweep.expires_after(kSweepInterval);
    thread.sweep.async_wait([this, &thread](beast::error_code error) {
      if (error) return;
      const auto now = std::chrono::steady_clock::now();
      std::erase_if(thread.connections, [now](const std::weak_ptr<Connection>& weak) {
        const auto connection = weak.lock();
        if (connection) connection->CloseIfOverdue(now);
        return !connection;
      });
      Sweep(thread);
    });
  }

  const RequestHandler& handler_;
  ServerLog& log_;
  // The front outlives the pool and the threads, whose queued handlers hold connections.
  std::optional<Front> front_;
  std::optional<asio::thread_pool> heavyPool_;
  std::optional<asio::thread_pool> writePool_;
  std::size_t maxConnections_ = 0;
  std::vector<std::unique_ptr<NetworkThread>> threads_;
  // On the first thread's io_context.
  std::optional<tcp::acceptor> acceptor_;
  std::optional<asio::steady_timer> acceptRetry_;
  std::size_t nextThread_ = 0;  // the accepting thread's alone
  std::atomic<bool> stopped_{false};
};

HttpServer::HttpServer(const RequestHandler& requests, ServerLog& log)
    : impl_(std::make_unique<Impl>(requests, log)) {}

HttpServer::~HttpServer() = default;

Result<std::uint16_t> HttpServer::Start(const HttpServerSettings& settings) { return impl_->Start(settings); }

void HttpServer::Stop() { impl_->Stop(); }

bool HttpServer::Drain(std::chrono::milliseconds deadline) { return impl_->Drain(deadline); }

HttpStats HttpServer::Stats() const { return impl_->Stats(); }

}  // namespace brisk::server
