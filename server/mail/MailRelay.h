#pragma once
// Mail from the server, handed over SMTP to the relay the operator configures. Sending runs on a
// thread of its own, so a slow relay never holds a request, and a request for a reset code takes
// as long whether or not the address has an account.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "server/Result.h"
#include "server/domain/PushRelay.h"

namespace brisk::server {

// The relay: `url` is smtp://HOST:PORT or smtps://HOST:PORT; STARTTLS is used when it offers it.
struct SmtpSettings {
  std::string url;
  std::string from = "no-reply@brisklane.local";  // the sender's address
  std::string user;                               // empty: the relay takes mail without a login
  std::string password;
};

// Reads the relay's login from `path`: the user on the first line, the password on the second.
// Kept in a file so that the password never shows on a command line.
Result<SmtpSettings> ReadSmtpCredentials(const std::filesystem::path& path, SmtpSettings settings);

struct MailMessage {
  std::string to;  // one address, checked as an e-mail address at sign-up
  std::string subject;
  std::string body;  // plain text, lines ending in "\n"
};

class MailRelay {
 public:
  // More waiting mails than this are dropped (and logged) rather than held without bound.
  static constexpr std::size_t kQueueBound = 1024;

  // Problems (a relay that refuses, an address it rejects) go to `log`, never the password.
  MailRelay(SmtpSettings settings, ProblemLog log);
  ~MailRelay();
  MailRelay(const MailRelay&) = delete;
  MailRelay& operator=(const MailRelay&) = delete;

  // Starts the sending thread; mails queued before it are sent then.
  void Start();
  // Finishes the mail being sent, drops (and logs) the rest, and joins the thread. Safe to call twice.
  void Stop();
  // Queues `message` for sending; false when the queue is full.
  bool Queue(MailMessage message);

 private:
  void SendAll();
  void Send(const MailMessage& message) const;

  SmtpSettings settings_;
  ProblemLog log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<MailMessage> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brisk::server
