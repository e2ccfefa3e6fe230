/*
 * Builds the server's parts from one config, runs its listeners and background workers, and takes
 * them down again. Open() makes what a parsed request needs: log, store, domain objects, routes
 * and the request handler. Start() calls Open() first, then adds the probe, the metrics, the
 * relay, the listeners and the periodic workers. The monitoring routes read members that only
 * Start() fills, so they check for them when asked. Drain() raises a flag that /health reads, lets
 * both listeners finish, and ends in Stop(), as the destructor does.
 */
#include "server/GameServer.h"

#include <sodium.h>

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "server/admin/AdminCommands.h"
#include "server/console/Console.h"
#include "server/domain/Accounts.h"
#include "server/domain/Catalogue.h"
#include "server/domain/DatabaseProbe.h"
#include "server/domain/CoinDrops.h"
#include "server/domain/Entries.h"
#include "server/domain/FailedCheckLimiter.h"
#include "server/domain/Housekeeping.h"
#include "server/domain/HouseAds.h"
#include "server/domain/PushChannels.h"
#include "server/domain/PasswordResets.h"
#include "server/domain/PushHub.h"
#include "server/domain/PushRelay.h"
#include "server/domain/Votes.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/Scripts.h"
#include "server/http/HttpServer.h"
#include "server/http/MetricsText.h"
#include "server/http/PictureFiles.h"
#include "server/http/RequestHandler.h"
#include "server/http/RequestMetrics.h"
#include "server/http/Router.h"
#include "server/http/ServerLog.h"
#include "server/http/StreamWakeups.h"

namespace brisk::server {
namespace {

// A few operators share the console: two threads and a few hundred connections are plenty.
constexpr unsigned kConsoleNetworkThreads = 2;
constexpr std::size_t kConsoleConnections = 256;
constexpr std::string_view kHealthPath = "/health";
constexpr std::string_view kMetricsPath = "/metrics";

// Health and metrics answers hold only for the moment they are given. A cached 200 would hide a
// server that has since begun to drain.
HttpReply Uncached(HttpReply reply) {
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

}  // namespace

// Members are declared in the order they depend on each other, so they are destroyed after
// everything that uses them; the HTTP front goes first.
class GameServer::Impl {
 public:
  // The clock and the hasher read config_, not the parameter, which has been moved from by then.
  // This works because config_ is declared ahead of both.
  explicit Impl(ServerConfig config)
      : config_(std::move(config)),
        clock_(config_.clock),
        hasher_(config_.passwordCost) {}

  // The body runs before any member is destroyed, so the workers and listeners stop while the
  // store, the log and the routes they use still exist.
  ~Impl() { Stop(); }

  // requests_ is the last member filled, so it marks a finished Open(). Every early return comes
  // before the first route is registered, which leaves the router empty after a failure.
  Status Open() {
    if (requests_) return Error{"the server is open already"};
    // sodium_init gives 1 when the library is already initialised, as for a second server in one
    // process, so only a negative value is a failure.
    if (sodium_init() < 0) return Error{"libsodium could not start"};
    log_ = BRISK_TRY(ServerLog::Open(config_.logPath));
    std::error_code error;
    // A directory that exists already makes this return false without setting an error, so the
    // error is tested and not the return value.
    std::filesystem::create_directories(config_.picturesDir, error);
    if (error) return Error{"cannot create the pictures directory " + config_.picturesDir.string() + ": " + error.message()};
    store_ = BRISK_TRY(OpenStore(config_.database, config_.storage));
    identity_ = BRISK_TRY(IdentityTokenVerifier::Load(config_.identityProvider));

    // The order follows the constructor arguments: accounts_ takes the limiter and the verifier,
    // and resets_ further down takes the accounts. Dereferencing an optional that is still empty
    // is undefined, so a new dependency must be filled above its user.
    limiter_.emplace(*store_);
    accounts_.emplace(*store_, clock_, hasher_, *limiter_, *identity_, pushHub_);
    wallet_.emplace(*store_, clock_, config_.ticketOffers, config_.earningLimits);
    catalogue_.emplace(*store_, clock_);
    entries_.emplace(*store_, clock_);
    votes_.emplace(*store_, clock_);
    ads_.emplace(*store_, clock_, config_.adsGameId, config_.earningLimits.adRewardCoins);
    coinDrops_.emplace(*store_, clock_, config_.earningLimits, config_.coinDropSeed);
    pushChannels_.emplace(pushHub_, *store_, clock_);
    if (config_.smtp) {
      mail_.emplace(*config_.smtp, [log = log_.get()](std::string_view problem) { log->Problem(problem); });
    } else {
      // A missing relay does not keep the server from opening; resets_ is then given a null
      // pointer in place of the relay.
      log_->Problem("no mail relay (--smtp-url): password reset codes cannot be mailed");
    }
    resets_.emplace(*store_, clock_, *accounts_, mail_ ? &*mail_ : nullptr);
    services_.emplace(GameServices{*accounts_, *wallet_, *catalogue_, *entries_, *votes_, *ads_, *coinDrops_, *resets_, *log_,
                                   pushHub_, *pushChannels_, config_.pushAppId});
    RegisterScripts(router_, *services_);
    RegisterMonitoring();
    pictures_.emplace(config_.picturesDir);
    requests_.emplace(router_, *pictures_, *log_);
    return Done{};
  }

  const RequestHandler& Requests() const { return *requests_; }

  // A failure after the probe has started returns at once and leaves what is already running to
  // Stop(), which the destructor calls.
  Result<std::uint16_t> Start() {
    BRISK_TRY(Open());
    probe_.emplace(*store_);
    probe_->Start();
    // Taken after Open() has registered the game's routes, /health and /metrics among them. The
    // console's routes live in another router and are not in this list.
    auto paths = router_.Paths();
    paths.emplace_back("/");
    requestMetrics_.emplace(paths, std::string(protocol::endpoints::kPicturesPrefix));
    // The relay knows where the outbox stands before the first channel opens, so that a phone
    // that reconnects at once is sent what it missed.
    relay_.emplace(*store_, pushHub_, [log = log_.get()](std::string_view problem) { log->Problem(problem); });
    relay_->Start();
    http_.emplace(*requests_, *log_);
    HttpServerSettings settings;
    settings.address = config_.address;
    settings.port = config_.port;
    settings.networkThreads = config_.networkThreads;
    settings.heavyWorkers = config_.heavyWorkers;
    settings.maxConnections = config_.maxConnections;
    settings.maxAnswerHold = config_.maxAnswerHold;
    settings.trustedProxies = config_.trustedProxies;
    settings.requestDeadline = config_.requestDeadline;
    // The listener gets a plain pointer, so requestMetrics_ is declared before http_ and outlives
    // it.
    settings.metrics = &*requestMetrics_;
    // Made before the first request, whose /metrics reads its count; started once serving.
    draws_.emplace(*store_, clock_, [log = log_.get()](std::string_view problem) { log->Problem(problem); },
                   config_.drawInterval);
    // The bound port is kept from the listener's own answer, since config_.port may be 0.
    auto port = http_->Start(settings);
    if (!port) return port;
    if (config_.console) BRISK_TRY(StartConsole(settings));
    // Mail, housekeeping and draws start only once the listeners are bound, so a Start() that
    // fails on a taken port starts none of them.
    if (mail_) mail_->Start();
    housekeeping_.emplace(*store_, clock_, [log = log_.get()](std::string_view problem) { log->Problem(problem); });
    housekeeping_->Start();
    draws_->Start();
    return port;
  }

  std::uint16_t ConsolePort() const { return consolePort_; }

  // The console drains beside the game's listener, within the same deadline.
  bool Drain() {
    // Raised before the listeners begin to drain, so /health already answers 503 while requests in
    // flight are being finished.
    draining_.store(true);
    std::thread console;
    // HttpServer::Drain holds its caller until it is done, so the console gets a thread of its
    // own. One after the other, two drains with the default 20 s deadline could take 40 s.
    if (consoleHttp_) console = std::thread([this] { consoleHttp_->Drain(config_.drainDeadline); });
    // After Open() alone there is no listener and nothing in flight, which counts as answered. The
    // console's own outcome does not enter the result.
    const bool answered = http_ ? http_->Drain(config_.drainDeadline) : true;
    // A std::thread destroyed while still joinable ends the process, so it is joined before the
    // function can return.
    if (console.joinable()) console.join();
    Stop();
    return answered;
  }

  // Before Open() there is no log file to reopen, and that counts as success.
  Status ReopenLog() { return log_ ? log_->Reopen() : Status(Done{}); }

  // Each member is tested because Open() or Start() may have ended early or never run. Nothing is
  // reset, so a Drain() followed by the destructor calls every member's Stop twice, and mail_ or
  // draws_ may be stopped without having been started; their Stop must allow both. The log is
  // flushed last to take in what the others wrote while stopping.
  void Stop() {
    if (probe_) probe_->Stop();
    if (draws_) draws_->Stop();
    if (housekeeping_) housekeeping_->Stop();
    if (relay_) relay_->Stop();
    if (mail_) mail_->Stop();
    if (consoleHttp_) consoleHttp_->Stop();
    if (http_) http_->Stop();
    if (log_) log_->Flush();
  }

 private:
  // What a load balancer and a monitor ask: /health (200 only while the database answers and the
  // server is not draining) and /metrics. Neither touches the database on the request's way.
  void RegisterMonitoring() {
    Route health;
    health.method = HttpMethod::Get;
    health.page = [this](const HttpRequest&, const RequestContext&) {
      // Asked first, so a draining server answers 503 even while its database is fine.
      if (draining_.load()) return Uncached(TextReply(503, "Draining\n"));
      // The probe is made in Start(). A server that was only opened therefore answers 503 here.
      if (!probe_ || !probe_->Answering()) return Uncached(TextReply(503, "Database unreachable\n"));
      return Uncached(TextReply(200, "OK\n"));
    };
    router_.Add(kHealthPath, std::move(health));
    Route metrics;
    metrics.method = HttpMethod::Get;
    metrics.page = [this](const HttpRequest&, const RequestContext&) {
      // Empty until Start(), so it stands for the whole serving state. http_ is used below without
      // a test because a request from the network can only come through it.
      if (!requestMetrics_) return Uncached(TextReply(503, "Not serving\n"));
      HttpReply reply = TextReply(200, MetricsText({*requestMetrics_, store_->Metrics(), http_->Stats(),
                                                    draws_ ? draws_->DrawsDone() : 0,
                                                    probe_ && probe_->Answering(), draining_.load()}));
      reply.contentType = kMetricsContentType;
      return Uncached(std::move(reply));
    };
    router_.Add(kMetricsPath, std::move(metrics));
  }

  // The console on its own listener, with its own router: neither listener serves the other's paths.
  Status StartConsole(const HttpServerSettings& gameSettings) {
    operators_.emplace(*store_, clock_, hasher_);
    admin_.emplace(*store_, clock_, config_.picturesDir);
    dailyFigures_.emplace(*store_);
    RegisterConsole(consoleRouter_, ConsoleServices{*operators_, *store_, *admin_, clock_, pushHub_, *dailyFigures_});
    consoleRequests_.emplace(consoleRouter_, *log_);
    consoleHttp_.emplace(*consoleRequests_, *log_);
    // Starts as a copy, so the deadline, the answer hold and the trusted proxies are the same on
    // both listeners; the lines below replace what differs.
    HttpServerSettings settings = gameSettings;
    settings.address = config_.console->address;
    settings.port = config_.console->port;
    settings.networkThreads = kConsoleNetworkThreads;
    settings.maxConnections = kConsoleConnections;
    settings.maxBodyBytes = kMaxConsoleBodyBytes;
    settings.metrics = nullptr;  // /metrics counts the players' requests
    consolePort_ = BRISK_TRY(consoleHttp_->Start(settings));
    return Done{};
  }

  ServerConfig config_;
  Clock clock_;
  PasswordHasher hasher_;
  std::unique_ptr<ServerLog> log_;
  std::unique_ptr<Store> store_;
  std::optional<FailedCheckLimiter> limiter_;
  std::unique_ptr<IdentityTokenVerifier> identity_;
  std::optional<Accounts> accounts_;
  std::optional<Wallet> wallet_;
  std::optional<Catalogue> catalogue_;
  std::optional<Entries> entries_;
  std::optional<Votes> votes_;
  std::optional<HouseAds> ads_;
  std::optional<CoinDrops> coinDrops_;
  std::optional<MailRelay> mail_;
  std::optional<PasswordResets> resets_;
  // A notification's fan-out wakes a network thread once for a batch of its channels.
  PushHub pushHub_{&StreamWakeups::Gather};
  std::optional<PushChannels> pushChannels_;
  std::optional<GameServices> services_;
  // Its monitoring handlers capture the Impl's address, which stays valid because the Impl lives
  // behind a unique_ptr and does not move with it.
  Router router_;
  std::optional<PictureFiles> pictures_;
  std::optional<RequestHandler> requests_;
  std::optional<DatabaseProbe> probe_;
  std::optional<RequestMetrics> requestMetrics_;
  // Atomic because Drain() sets it while network threads read it in the handlers. It is not
  // lowered again.
  std::atomic<bool> draining_{false};
  std::optional<HttpServer> http_;
  std::optional<PushRelay> relay_;
  std::optional<Housekeeping> housekeeping_;
  // Declared after http_, whose /metrics reads it, so it is destroyed first. That is sound only
  // because ~Impl() stops the listener before any member goes.
  std::optional<DrawSchedule> draws_;
  std::optional<Operators> operators_;
  std::optional<AdminCommands> admin_;
  std::optional<KeptDailyFigures> dailyFigures_;  // the console's, kept while the server runs
  Router consoleRouter_;
  std::optional<RequestHandler> consoleRequests_;
  std::optional<HttpServer> consoleHttp_;
  // Stays 0 unless the console's listener binds.
  std::uint16_t consolePort_ = 0;
};

GameServer::GameServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
GameServer::~GameServer() = default;

Status GameServer::Open() { return impl_->Open(); }
const RequestHandler& GameServer::Requests() const { return impl_->Requests(); }
Result<std::uint16_t> GameServer::Start() { return impl_->Start(); }
std::uint16_t GameServer::ConsolePort() const { return impl_->ConsolePort(); }
void GameServer::Stop() { impl_->Stop(); }
bool GameServer::Drain() { return impl_->Drain(); }
Status GameServer::ReopenLog() { return impl_->ReopenLog(); }

}  // namespace brisk::server
