/*
 * Runs a game server inside the test process, keeping its files in one temporary folder. The
 * constructor optionally seeds the database, fills the config and calls Serve, which Restart calls
 * again with that config. Failures leave their reason in problem_.
 */
#include "support/app/InProcessGameServer.h"

#include <fstream>

#include "server/admin/AdminCommands.h"
#include "server/domain/Clock.h"
#include "server/store/SqliteStore.h"

namespace brisk::test {

InProcessGameServer::InProcessGameServer(const GameServerOptions& options) {
  // A failed seed returns with port_ still 0 and server_ null, so Started() is false.
  if (options.demoCatalogue && !SeedDemoCatalogue()) return;
  server::ServerConfig& config = config_;
  config.port = 0;
  config.database = (dir_ / "server.db").string();
  config.picturesDir = dir_ / "pictures";
  config.passwordCost = server::PasswordCost::TestOnly;
  config.heavyWorkers = 1;
  config.networkThreads = 2;
  if (!options.walkingPaceBound) config.earningLimits.stepsPerMinute = 0;
  config.coinDropSeed = options.coinDropSeed;
  if (!options.smtpUrl.empty()) config.smtp = server::SmtpSettings{options.smtpUrl, "no-reply@brisklane.test", {}, {}};
  if (!options.identityKeys.empty()) {
    const auto keys = dir_ / "identity-keys.json";
    // The temporary stream closes at the end of this statement, so the keys are written before
    // Serve runs.
    std::ofstream(keys) << options.identityKeys;
    config.identityProvider.jwksFile = keys;
    config.identityProvider.audience = options.identityAudience;
  }
  Serve();
}

bool InProcessGameServer::Serve() {
  server_ = std::make_unique<server::GameServer>(config_);
  auto port = server_->Start();
  if (!port) {
    problem_ = port.ErrorText();
    return false;
  }
  port_ = *port;
  return true;
}

void InProcessGameServer::Stop() {
  if (server_ != nullptr) server_->Stop();
}

bool InProcessGameServer::Restart() {
  Stop();
  // Without this, Serve would construct the new server while the old object still existed.
  server_.reset();
  // Replaces the initial 0, so a BaseUrl() handed out earlier stays valid.
  config_.port = static_cast<std::uint16_t>(port_);
  return Serve();
}

InProcessGameServer::~InProcessGameServer() {
  if (server_ != nullptr) server_->Stop();
}

bool InProcessGameServer::SeedDemoCatalogue() {
  // Local to this function, so it is gone before Serve starts a server on the same file.
  auto store = server::SqliteStore::Open(dir_ / "server.db");
  if (!store) {
    problem_ = store.ErrorText();
    return false;
  }
  server::Clock clock;
  server::AdminCommands admin(**store, clock, dir_ / "pictures");
  if (auto seeded = admin.SeedDemo(); !seeded) {
    problem_ = seeded.ErrorText();
    return false;
  }
  return true;
}

}  // namespace brisk::test
