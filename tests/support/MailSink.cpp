#include "support/MailSink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace brisk::test {

MailSink::MailSink(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::vector<std::string> words = {"/usr/bin/python3", std::string(BRISK_SOURCE_DIR) + "/tools/mail-sink", "--dir",
                                    dir_.string()};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(out[0]);
    return;
  }
  // "listening on 127.0.0.1:<port>\n"
  std::string printed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[256];
    const auto got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    printed.append(chunk, static_cast<std::size_t>(got));
  }
  output_ = out[0];
  const auto colon = printed.rfind(':');
  if (printed.starts_with("listening on ") && colon != std::string::npos) {
    port_ = static_cast<std::uint16_t>(std::atoi(printed.c_str() + colon + 1));
  }
}

MailSink::~MailSink() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (output_ >= 0) close(output_);
}

std::size_t MailSink::Count() const {
  std::size_t n = 0;
  while (std::filesystem::exists(dir_ / (std::to_string(n + 1) + ".eml"))) ++n;
  return n;
}

std::string MailSink::Mail(std::size_t n) const {
  std::ifstream file(dir_ / (std::to_string(n) + ".eml"), std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string MailSink::WaitForMail(std::size_t n, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto mail = Mail(n); !mail.empty()) return mail;
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string MailSink::CodeIn(const std::string& mail) {
  constexpr std::string_view kSubject = "Subject: Your Brisklane code: ";
  const auto at = mail.find(kSubject);
  if (at == std::string::npos) return {};
  return mail.substr(at + kSubject.size(), 6);
}

}  // namespace brisk::test
