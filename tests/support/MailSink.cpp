/*
 * Runs the mail-sink script as a child process and finds its mails as numbered files, 1.eml
 * upwards, in the directory it was given. Reading never talks to the process: waiting means
 * polling for the file.
 */
#include "support/MailSink.h"

#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace brisk::test {

MailSink::MailSink(std::filesystem::path dir) : dir_(std::move(dir)) {
  port_ = process_.Start({"/usr/bin/python3", std::string(BRISK_SOURCE_DIR) + "/tools/mail-sink", "--dir", dir_.string()});
}

MailSink::~MailSink() { process_.Stop(SIGTERM); }

// Counts up to the first missing number: with 1.eml and 2.eml but no 3.eml the answer is 2.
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
    // An empty file counts as not yet come. Looking before checking the deadline gives a zero
    // timeout one try.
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
