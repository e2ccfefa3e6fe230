/*
 * Holds a POST open to the server on a background thread and turns the event stream it answers
 * with into notifications. Subscribe stores the wanted subscriber and raises a generation number;
 * Run waits for a subscriber with a token, and Stream carries out one transfer until it ends or
 * the generation moves on. During a transfer, curl's callbacks feed StreamState, which splits
 * bytes into lines and lines into events, and appends these to arrived_ for TakeArrived. How the
 * stream ended decides whether Run retries after a delay or waits for a new subscriber.
 */
#include "platform/ServerPushChannel.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/Log.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTexts.h"
#include "protocol/UrlForm.h"

namespace brisk::platform {
namespace {

constexpr int kFirstRetrySeconds = 1;
constexpr int kLastRetrySeconds = 30;
constexpr long kConnectTimeoutSeconds = 10;
// The server sends a comment every 15 s; a stream silent for longer than this has died.
constexpr long kSilentStreamSeconds = 45;
constexpr std::string_view kEventStreamType = "text/event-stream";

}  // namespace

// What one stream's callbacks share; lives on the channel thread's stack for one transfer.
struct StreamState {
  ServerPushChannel& channel;
  std::uint64_t generation;
  bool isEventStream = false;
  std::string pending;  // bytes after the last full line
  std::string data;     // the "data:" lines of the event being read
  std::string refusal;  // the body of a reply that is not a stream

  void StreamOpened() {
    isEventStream = true;
    channel.connected_ = true;
  }

  void Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return Dispatch();
    if (line.front() == ':') return;  // a keep-alive comment
    if (line.starts_with("data:")) {
      std::string_view value = line.substr(5);
      if (value.starts_with(' ')) value.remove_prefix(1);
      // Data lines of one event join with a newline: "data: a" and "data: b" give "a\nb".
      if (!data.empty()) data += '\n';
      data += value;
    }
  }

  void Dispatch() {
    if (data.empty()) return;
    const protocol::PushNotificationRecord record = protocol::PushNotificationRecord::Read(data);
    data.clear();
    // Only the append needs the lock; TakeArrived swaps the same list from the caller's thread.
    std::lock_guard lock(channel.mutex_);
    channel.arrived_.push_back({record.id, record.title, record.body});
  }

  void Bytes(std::string_view bytes) {
    if (!isEventStream) {
      refusal.append(bytes);
      return;
    }
    // Chunks may split a line anywhere: "data: a" stays in pending, and when "b\n\n" follows, Line
    // gets "data: ab" and then an empty line, which dispatches the event.
    pending.append(bytes);
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
      Line(std::string_view(pending).substr(start, end - start));
      start = end + 1;
    }
    pending.erase(0, start);
  }
};

namespace {

std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* user) {
  static_cast<StreamState*>(user)->Bytes(std::string_view(bytes, size * count));
  return size * count;
}

std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* user) {
  std::string line(bytes, size * count);
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  if (line.starts_with("content-type:") && line.find(kEventStreamType) != std::string::npos) {
    static_cast<StreamState*>(user)->StreamOpened();
  }
  return size * count;
}

}  // namespace

ServerPushChannel::ServerPushChannel(std::string channelUrl, Logger& log) : url_(std::move(channelUrl)), log_(log) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

ServerPushChannel::~ServerPushChannel() {
  {
    // Set under the mutex so that a thread between testing its predicate and sleeping cannot miss
    // the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // The thread sleeps either on changed_ or in curl_multi_poll, so both get a wake-up; the multi
  // handle may go only after the join.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

// A call ends the current stream even for the same subscriber, because the generation rises. An
// empty token leaves the channel closed, as Run then waits.
void ServerPushChannel::Subscribe(const Subscriber& subscriber) {
  {
    std::lock_guard lock(mutex_);
    wanted_ = subscriber;
    refused_ = false;
    refusal_.clear();
    ++generation_;
  }
  changed_.notify_all();
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::vector<PushNotification> ServerPushChannel::TakeArrived() {
  std::lock_guard lock(mutex_);
  return std::exchange(arrived_, {});
}

// Other refusal texts also stop the retries but give false here.
bool ServerPushChannel::SessionRefused() const {
  std::lock_guard lock(mutex_);
  return refused_ && refusal_ == protocol::replies::kSessionRefused;
}

bool ServerPushChannel::WaitForChange(std::uint64_t generation, int seconds) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(seconds), [&] { return stop_ || generation_ != generation; });
}

void ServerPushChannel::Run() {
  int retrySeconds = kFirstRetrySeconds;
  while (!stop_) {
    Subscriber subscriber;
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || (!wanted_.token.empty() && !refused_); });
      if (stop_) return;
      // Copied under one lock so that the subscriber and its generation belong together.
      subscriber = wanted_;
      generation = generation_;
    }
    if (Stream(subscriber, generation) != StreamEnd::Dropped) {
      retrySeconds = kFirstRetrySeconds;
    } else if (!WaitForChange(generation, retrySeconds)) {
      // Waits run 1, 2, 4, 8, 16 and then 30 s, as 32 is capped; a new subscriber cutting the wait
      // short leaves the delay as it was.
      retrySeconds = std::min(retrySeconds * 2, kLastRetrySeconds);
    }
  }
}

ServerPushChannel::StreamEnd ServerPushChannel::Stream(const Subscriber& subscriber, std::uint64_t generation) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kPushAppId), subscriber.appId)
      .Add(std::string(fields::kUserID), subscriber.userId)
      .Add(std::string(fields::kUserEmail), subscriber.email)
      .Add(std::string(fields::kToken), subscriber.token);
  const std::string body = form.Encode();
  StreamState state{*this, generation, false, {}, {}, {}};

  CURL* easy = curl_easy_init();
  if (easy == nullptr) return StreamEnd::Dropped;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // curl keeps this pointer without copying the text, so body must live until the transfer is
  // over.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Less than 1 byte per second for 45 s ends the transfer with an error, which Run treats as a
  // drop; no limit is set on the total time.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kSilentStreamSeconds);

  // A multi handle, so that Subscribe and the destructor can wake the wait at once.
  CURLM* multi = static_cast<CURLM*>(multi_);
  curl_multi_add_handle(multi, easy);
  CURLcode code = CURLE_OK;
  bool ended = false;
  while (!ended) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        ended = true;
      }
    }
    if (ended || running == 0) break;
    if (stop_ || generation_ != generation) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Sleeps until there is traffic, a curl_multi_wakeup or 1 s has passed; then the loop tests
    // stop_ and generation_ again.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  connected_ = false;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);

  if (stop_) return StreamEnd::Stopped;
  if (generation_ != generation) return StreamEnd::Stopped;
  // A complete 200 reply of another content type is the server's refusal in words; other statuses
  // fall through to Dropped and are retried.
  if (code == CURLE_OK && !state.isEventStream && status == 200) {
    {
      std::lock_guard lock(mutex_);
      // Tested again under the lock: a Subscribe since the test above must not have its fresh
      // state marked as refused.
      if (generation_ == generation) {
        refused_ = true;
        refusal_ = state.refusal;
      }
    }
    log_.Warning("The push channel was refused: " + state.refusal);
    return StreamEnd::Refused;
  }
  if (code != CURLE_OK && code != CURLE_ABORTED_BY_CALLBACK) {
    log_.Log(std::string("The push channel dropped: ") + curl_easy_strerror(code));
  }
  return StreamEnd::Dropped;
}

}  // namespace brisk::platform
