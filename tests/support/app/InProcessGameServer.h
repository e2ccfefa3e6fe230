#pragma once
// The real game server in-process on 127.0.0.1 (a free port), over a fresh SQLite file in a
// temporary folder, with the test-only password cost so that hashing takes microseconds.

#include <filesystem>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>

#include "server/GameServer.h"
#include "support/TempDir.h"

namespace brisk::test {

struct GameServerOptions {
  // Seeds the operator's demo catalogue, its pictures generated into the temporary folder.
  bool demoCatalogue = false;
  // The key set (JWKS JSON) of the identity provider whose tokens the server trusts, with the
  // audience they must name; empty: external sign-in is refused.
  std::string identityKeys;
  std::string identityAudience;
  // False lifts the walking pace bound of step claims, for a simulated walker that walks at once.
  bool walkingPaceBound = true;
  // Every coin drop's seed, for a scripted drop that must fall the same way each run.
  std::optional<std::uint32_t> coinDropSeed;
  // The mail relay password reset codes go through (a test::MailSink's Url()); empty: none.
  std::string smtpUrl;
};

class InProcessGameServer {
 public:
  // Seeds and starts; Started() says whether that worked, Problem() why not.
  explicit InProcessGameServer(const GameServerOptions& options);
  // Stops the server and joins its threads.
  ~InProcessGameServer();
  InProcessGameServer(const InProcessGameServer&) = delete;
  InProcessGameServer& operator=(const InProcessGameServer&) = delete;

  bool Started() const { return port_ != 0; }
  const std::string& Problem() const { return problem_; }
  // "http://127.0.0.1:<port>".
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Stops serving, as a server that went down; its database stays.
  void Stop();
  // Serves again on the same port over the same database; false (and Problem()) when it cannot.
  bool Restart();
  // The server's SQLite file, for reading what it stored.
  std::filesystem::path DatabasePath() const { return dir_ / "server.db"; }

 private:
  bool SeedDemoCatalogue();
  bool Serve();

  TempDir dir_;
  server::ServerConfig config_;
  std::unique_ptr<server::GameServer> server_;
  int port_ = 0;
  std::string problem_;
};

}  // namespace brisk::test
