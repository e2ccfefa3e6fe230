/*
 * Seeds a temporary database with the demo catalogue and then starts the game server over it; a
 * failure in either step leaves its text in problem_ and port_ at 0.
 */
#include "DemoServer.h"

#include "server/admin/AdminCommands.h"
#include "server/domain/Clock.h"
#include "server/store/SqliteStore.h"

namespace brisk::test {

DemoServer::DemoServer() {
  const auto database = dir_ / "server.db";
  const auto pictures = dir_ / "pictures";
  {
    // The store lives only in this block, so it is closed before the server opens the same file.
    auto store = server::SqliteStore::Open(database);
    if (!store) {
      problem_ = store.ErrorText();
      return;
    }
    server::Clock clock;
    server::AdminCommands admin(**store, clock, pictures);
    if (auto seeded = admin.SeedDemo(); !seeded) {
      problem_ = seeded.ErrorText();
      return;
    }
  }
  server::ServerConfig config;
  config.database = database.string();
  config.picturesDir = pictures;
  // Port 0 lets the system pick a free port, which Start returns.
  config.port = 0;
  config.networkThreads = 2;
  config.passwordCost = server::PasswordCost::TestOnly;
  server_ = std::make_unique<server::GameServer>(config);
  auto port = server_->Start();
  if (!port) {
    problem_ = port.ErrorText();
    return;
  }
  port_ = *port;
}

DemoServer::~DemoServer() {
  if (server_ != nullptr) server_->Stop();
}

}  // namespace brisk::test
