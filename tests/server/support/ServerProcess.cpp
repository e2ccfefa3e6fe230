/*
 * Forwards each call to one ListeningProcess, which runs the server binary. Listening on port 0
 * makes the system pick a free port, so callers must use the port that Start returns.
 */
#include "support/ServerProcess.h"

#include <signal.h>

namespace brisk::server::testing {

std::uint16_t ServerProcess::Start(const std::vector<std::string>& arguments, const std::filesystem::path& errorFile) {
  std::vector<std::string> words = {BRISK_SERVER_BINARY, "serve", "--listen", "127.0.0.1:0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return process_.Start(std::move(words), errorFile);
}

void ServerProcess::Kill() { process_.Stop(SIGKILL); }

void ServerProcess::Signal(int signal) { process_.Signal(signal); }

int ServerProcess::WaitForExit() { return process_.WaitForExit(); }

}  // namespace brisk::server::testing
