#pragma once
// The game server as one object: storage, the game's rules and the HTTP front. `brisklane-server
// serve` runs one; tests run one in-process on 127.0.0.1 port 0:
//
//   brisk::server::ServerConfig config;
//   config.database = (dir / "server.db").string();  // or a postgresql:// URL
//   config.picturesDir = dir / "pictures";
//   config.port = 0;
//   config.passwordCost = brisk::server::PasswordCost::TestOnly;  // fast hashing, tests only
//   brisk::server::GameServer server(config);
//   auto port = server.Start();   // Result<uint16_t>: the bound port, or why it could not start
//   ...                           // http://127.0.0.1:<port>/Brisklane/ServerPHP/...
//   server.Stop();                // also done by the destructor
//
// Link only `brisk_server`.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Endpoints.h"
#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/domain/DrawSchedule.h"
#include "server/domain/HouseAds.h"
#include "server/domain/IdentityTokenVerifier.h"
#include "server/domain/PasswordHasher.h"
#include "server/domain/Wallet.h"
#include "server/http/HttpLimits.h"
#include "server/mail/MailRelay.h"
#include "server/store/OpenStore.h"
#include "server/store/StoreSettings.h"

namespace brisk::server {

class RequestHandler;

// Where the operators' console listens: its own address and port, which players are never sent to.
struct ConsoleListener {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8081;  // 0 picks a free port; ConsolePort() returns it
};

struct ServerConfig {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8080;               // 0 picks a free port; Start() returns it
  std::string database;                    // SQLite file or postgresql:// URL; the schema is made when missing
  StoreSettings storage;                   // the pool, its wait, the database's timeouts
  std::filesystem::path picturesDir;       // served under /Brisklane/CompetitionsUI/; created when missing
  std::filesystem::path logPath;           // access and problem log; empty: problems to stderr only
  unsigned networkThreads = 0;             // 0: one per core
  unsigned heavyWorkers = 0;               // password-hashing workers; 0: up to 4 (64 MiB each at Interactive)
  std::size_t maxConnections = kMaxConnections;  // served at once; more are answered 503
  PasswordCost passwordCost = PasswordCost::Interactive;
  // A refused password check is answered after its address's delay, but never later than this.
  std::chrono::milliseconds maxAnswerHold = kMaxAnswerHold;
  IdentityProviderSettings identityProvider;        // external sign-in; no key file: refused
  std::vector<std::string> trustedProxies;  // load balancers whose X-Forwarded-For names the client
  Clock::Source clock;                     // seconds since the epoch; empty: the system clock
  std::string adsGameId = kDefaultAdsGameId;  // the game id under which the app asks for house ads
  std::string pushAppId{protocol::endpoints::kDefaultPushAppId};  // the only id the push channel accepts
  std::vector<TicketOffer> ticketOffers = DefaultTicketOffers();  // what the exchange sells
  EarningLimits earningLimits;             // the walking pace, the daily bounds, the ad reward
  // Every coin drop gets this seed instead of a random one, so that a demo's scripted drop falls
  // the same way on every run; never for real play.
  std::optional<std::uint32_t> coinDropSeed;
  // How often the server looks for ended competitions to draw; at start, then every interval.
  std::chrono::milliseconds drawInterval = DrawSchedule::kDefaultInterval;
  // The relay that password reset codes are mailed through; unset: none can be mailed, and the
  // players are told so.
  std::optional<SmtpSettings> smtp;
  // The operators' console; unset: none is served.
  std::optional<ConsoleListener> console;
  // A write script still waiting for a thread this long after its header is answered 503 unrun.
  std::chrono::milliseconds requestDeadline{10000};
  // How long Drain() waits for the requests in flight.
  std::chrono::milliseconds drainDeadline{20000};
};

class GameServer {
 public:
  explicit GameServer(ServerConfig config);
  // Stops the server if it runs.
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Opens the database, binds and starts serving; returns the bound port. Call once.
  Result<std::uint16_t> Start();
  // Opens the database and builds every script without listening, for a harness that hands
  // parsed requests to Requests() itself. Call once, instead of Start.
  Status Open();
  // What the server answers parsed requests with; valid after Open() or Start().
  const RequestHandler& Requests() const;
  // The console's bound port after Start(); 0 when the console is not served.
  std::uint16_t ConsolePort() const;
  // Stops serving and joins every thread; the database stays as written. Safe to call twice.
  void Stop();
  // Stops as SIGTERM asks: /health answers 503, no new connection is accepted, the push streams
  // are told to reconnect elsewhere and ended, and the requests in flight are answered (for up to
  // ServerConfig::drainDeadline; the console's listener drains beside it); then Stop(). True when
  // every request in flight on the game's listener was answered.
  bool Drain();
  // Opens the log file again by its name (after log rotation moved it; SIGHUP).
  Status ReopenLog();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisk::server
