/*
 * Runs a child program with its standard output on a pipe and reads the port from the line it
 * prints. Start fills in the process id and the pipe's read end, which Signal, WaitForExit and
 * Stop then work on. A value of -1 in either means there is nothing to signal or close, so a
 * second Stop does nothing.
 */
#include "support/ListeningProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace brisk::test {

ListeningProcess::~ListeningProcess() { Stop(SIGKILL); }

std::uint16_t ListeningProcess::Start(std::vector<std::string> argv, const std::filesystem::path& errorFile) {
  std::vector<char*> words;
  for (auto& word : argv) words.push_back(word.data());
  // posix_spawn reads the words up to a null pointer.
  words.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  const int spawned = posix_spawn(&pid_, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held the write end, a child that exited without printing would never give end
  // of file below.
  close(out[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(out[0]);
    return 0;
  }

  std::string printed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    // Waking every 100 ms lets the loop check its deadline while the child is silent.
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[256];
    const auto got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    printed.append(chunk, static_cast<std::size_t>(got));
  }
  output_ = out[0];
  const auto colon = printed.rfind(':');
  if (!printed.starts_with("listening on ") || colon == std::string::npos) return 0;
  return static_cast<std::uint16_t>(std::atoi(printed.c_str() + colon + 1));
}

void ListeningProcess::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int ListeningProcess::WaitForExit() {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      Stop(SIGKILL);
      return -1;
    }
    usleep(10'000);
  }
  pid_ = -1;
  if (output_ >= 0) close(output_);
  output_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ListeningProcess::Stop(int signal) {
  if (pid_ > 0) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (output_ >= 0) close(output_);
  output_ = -1;
}

}  // namespace brisk::test
