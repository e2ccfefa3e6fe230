#pragma once
// The real game server for an app benchmark: over the database and pictures seeded in `dir`
// ("server.db", "pictures"), on a free port of 127.0.0.1.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "server/GameServer.h"

namespace brisk::bench {

// Starts it; `port` is 0 when it did not start.
inline std::unique_ptr<server::GameServer> StartLoopbackGameServer(const std::filesystem::path& dir,
                                                                   std::uint16_t& port) {
  server::ServerConfig config;
  config.port = 0;
  config.database = (dir / "server.db").string();
  config.picturesDir = dir / "pictures";
  auto started = std::make_unique<server::GameServer>(config);
  port = 0;
  if (auto listening = started->Start()) port = *listening;
  return started;
}

}  // namespace brisk::bench
