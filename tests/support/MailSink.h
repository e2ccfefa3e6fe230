#pragma once
// A loopback SMTP server for tests: tools/mail-sink (Debian's python3-aiosmtpd) as a process of
// its own on 127.0.0.1, keeping each mail it is given as a file.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/ListeningProcess.h"

namespace brisk::test {

class MailSink {
 public:
  // Starts the sink, writing mails into `dir`; Port() is 0 when it did not start.
  explicit MailSink(std::filesystem::path dir);
  // Stops the sink.
  ~MailSink();
  MailSink(const MailSink&) = delete;
  MailSink& operator=(const MailSink&) = delete;

  std::uint16_t Port() const { return port_; }
  // What a server's --smtp-url names to reach it.
  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  // How many mails have arrived.
  std::size_t Count() const;
  // The `n`th mail (from 1), headers and body, waiting up to `timeout` for it; empty when it did
  // not come.
  std::string WaitForMail(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The `n`th mail if it has arrived; empty otherwise.
  std::string Mail(std::size_t n) const;
  // The six-digit code a reset mail carries in its subject; empty when there is none.
  static std::string CodeIn(const std::string& mail);

 private:
  std::filesystem::path dir_;
  ListeningProcess process_;
  std::uint16_t port_ = 0;
};

}  // namespace brisk::test
