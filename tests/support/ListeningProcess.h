#pragma once
// A program run as a process of its own that says where it listens: its first line of standard
// output is "listening on <address>:<port>". The test servers (the built game server, the mail
// sink) all speak so.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brisk::test {

class ListeningProcess {
 public:
  ListeningProcess() = default;
  // Ends the process with SIGKILL if it still runs.
  ~ListeningProcess();
  ListeningProcess(const ListeningProcess&) = delete;
  ListeningProcess& operator=(const ListeningProcess&) = delete;

  // Runs `argv` (the program's path first), its standard error appended to `errorFile` when that is
  // given, and waits up to 30 s for its line. The port, or 0 when it did not start or said nothing.
  std::uint16_t Start(std::vector<std::string> argv, const std::filesystem::path& errorFile = {});
  // Sends `signal` and waits for the process to end. Safe to call twice.
  void Stop(int signal);
  // Sends `signal` (SIGTERM, SIGHUP) and returns at once.
  void Signal(int signal);
  // Waits (up to 30 s) for the process to end: its exit status, or -1 when a signal ended it or
  // it did not end in time (then it is killed).
  int WaitForExit();

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // the read end of its standard output, kept open so a later line meets no closed pipe
};

}  // namespace brisk::test
