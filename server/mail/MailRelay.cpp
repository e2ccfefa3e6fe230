/*
 * Mails wait in queue_ under mutex_ until one thread, started by Start, takes them out in order
 * and sends each over a libcurl handle of its own. Queue adds a mail and wakes the thread, SendAll
 * lets go of the lock while Send builds the text and talks to the relay, and Stop sets stopping_
 * and joins. A mail is tried once: a failure goes to log_ and the mail is gone. Start and Stop
 * also set up and tear down libcurl, so sending lies between them.
 */
#include "server/mail/MailRelay.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <string_view>

#include "server/domain/RandomIds.h"

namespace brisk::server {
namespace {

constexpr long kSendTimeoutSeconds = 30;

// RFC 5322's date, in UTC.
std::string MailDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 64> text{};
  std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text.data();
}

// The message as SMTP carries it: headers, a blank line, the body, every line ending in CRLF.
std::string WireText(const SmtpSettings& settings, const MailMessage& message) {
  std::string text = "Date: " + MailDate() + "\r\nFrom: Brisklane <" + settings.from + ">\r\nTo: <" + message.to +
                     ">\r\nSubject: " + message.subject + "\r\nMessage-ID: <" + NewRandomId() + "@" +
                     settings.from.substr(settings.from.find('@') + 1) +
                     ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
  for (const char c : message.body) {
    if (c == '\n') text += "\r\n";
    else text += c;
  }
  return text;
}

struct Upload {
  std::string_view rest;
};

// libcurl calls this until it returns 0, which ends the message. `rest` shrinks from the front, so
// ten bytes read through a four-byte buffer give 4, 4, 2 and then 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* data) {
  auto& upload = *static_cast<Upload*>(data);
  const auto n = std::min(size * count, upload.rest.size());
  upload.rest.copy(buffer, n);
  upload.rest.remove_prefix(n);
  return n;
}

}  // namespace

Result<SmtpSettings> ReadSmtpCredentials(const std::filesystem::path& path, SmtpSettings settings) {
  std::ifstream file(path);
  if (!file) return Error{"cannot read the SMTP login file " + path.string()};
  // A file with the user's line alone fails on the second getline, while an empty second line
  // passes as an empty password. `url` and `from` stay as the caller set them.
  if (!std::getline(file, settings.user) || !std::getline(file, settings.password) || settings.user.empty()) {
    return Error{"the SMTP login file " + path.string() + " must hold the user, then the password, on two lines"};
  }
  return settings;
}

MailRelay::MailRelay(SmtpSettings settings, ProblemLog log) : settings_(std::move(settings)), log_(std::move(log)) {}

MailRelay::~MailRelay() { Stop(); }

void MailRelay::Start() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  thread_ = std::thread([this] { SendAll(); });
}

void MailRelay::Stop() {
  {
    std::lock_guard lock(mutex_);
    // A thread that was never started or is already joined ends the call here, so
    // curl_global_cleanup runs once for each curl_global_init.
    if (!thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  curl_global_cleanup();
}

bool MailRelay::Queue(MailMessage message) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kQueueBound) return false;
    queue_.push_back(std::move(message));
  }
  wake_.notify_one();
  return true;
}

void MailRelay::SendAll() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // A relay that is down would hold the stop for half a minute a mail.
    if (stopping_) {
      if (!queue_.empty()) log_(std::to_string(queue_.size()) + " mails were not sent before the server stopped");
      return;
    }
    // The mail is moved out before the lock goes, so Queue can add to the deque during a send that
    // may last kSendTimeoutSeconds.
    auto message = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    Send(message);
    lock.lock();
  }
}

void MailRelay::Send(const MailMessage& message) const {
  CURL* curl = curl_easy_init();
  if (!curl) {
    log_("mail could not be sent: libcurl did not start");
    return;
  }
  const auto text = WireText(settings_, message);
  Upload upload{text};
  const std::string from = "<" + settings_.from + ">";
  // libcurl keeps pointers to this list, to `upload` and to the error buffer, so they must live
  // until the transfer ends; strings such as `from` it copies.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.to + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  if (!settings_.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kSendTimeoutSeconds);
  // Keeps libcurl from using signals for its timeouts, which does not go well with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  std::array<char, CURL_ERROR_SIZE> error{};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error.data());
  if (const auto sent = curl_easy_perform(curl); sent != CURLE_OK) {
    log_(std::string("a mail was not sent: ") + (error[0] ? error.data() : curl_easy_strerror(sent)));
  }
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
}

}  // namespace brisk::server
