#pragma once
// The built brisklane-server as a separate process, for what an in-process server cannot show:
// a kill that leaves no destructor to run.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brisk::server::testing {

class ServerProcess {
 public:
  ServerProcess() = default;
  // Kills the process if it still runs.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Runs `brisklane-server serve --listen 127.0.0.1:0` with `arguments` after it, its standard
  // error into `errorFile`, and waits (up to 30 s) for it to listen. The port, or 0 when it did
  // not start.
  std::uint16_t Start(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile);
  // SIGKILL, and waits for the process to end.
  void Kill();
  // Sends `signal` (SIGTERM, SIGHUP) and returns at once.
  void Signal(int signal);
  // Waits (up to 30 s) for the process to end: its exit status, or -1 when it was killed by a
  // signal or did not end in time (then it is killed).
  int WaitForExit();

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // the read end of its standard output
};

}  // namespace brisk::server::testing
