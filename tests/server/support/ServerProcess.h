#pragma once
// The built brisklane-server as a separate process, for what an in-process server cannot show:
// a kill that leaves no destructor to run. The process is killed when the object goes, if it
// still runs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ListeningProcess.h"

namespace brisk::server::testing {

class ServerProcess {
 public:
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
  test::ListeningProcess process_;
};

}  // namespace brisk::server::testing
