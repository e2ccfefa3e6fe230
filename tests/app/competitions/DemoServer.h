#pragma once
// The real game server in-process on 127.0.0.1, over a temporary database seeded with the demo
// catalogue (its pictures generated into a temporary folder).

#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"
#include "server/GameServer.h"

namespace brisk::test {

class DemoServer {
 public:
  // Seeds and starts; Started() says whether that worked, Problem() why not.
  DemoServer();
  ~DemoServer();

  bool Started() const { return port_ != 0; }
  const std::string& Problem() const { return problem_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The server's SQLite file, for reading what it stored.
  std::filesystem::path DatabasePath() const { return dir_ / "server.db"; }

 private:
  TempDir dir_;
  std::unique_ptr<server::GameServer> server_;
  int port_ = 0;
  std::string problem_;
};

}  // namespace brisk::test
