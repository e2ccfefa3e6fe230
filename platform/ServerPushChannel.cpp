#include "platform/ServerPushChannel.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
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
// What the channel holds of what a server sends, however it behaves: one line, one event's data,
// a refusal's text and the notifications the main loop has not taken yet. The game server's
// events are well under a kilobyte.
constexpr std::size_t kMaxLineBytes = 8 * 1024;
constexpr std::size_t kMaxEventBytes = 8 * 1024;
constexpr std::size_t kMaxRefusalBytes = 256;
constexpr std::size_t kMaxArrived = 64;
// An event id the channel sends back: the game server's are decimal, and nothing else may reach
// a request header.
constexpr std::size_t kMaxEventIdBytes = 20;
// The longest wait a server's `retry:` can ask for.
constexpr long kMaxRetryMilliseconds = kLastRetrySeconds * 1000L;

bool IsDecimal(std::string_view text) {
  return !text.empty() && text.size() <= kMaxEventIdBytes &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A `retry:` field's digits as a wait, at most kMaxRetryMilliseconds.
long RetryMilliseconds(std::string_view digits) {
  long milliseconds = kMaxRetryMilliseconds;
  std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);  // too many digits keep the bound
  return std::min(milliseconds, kMaxRetryMilliseconds);
}

// The value of an event-stream field line "name: value" (one optional space after the colon).
std::string_view FieldValue(std::string_view line, std::size_t nameLength) {
  std::string_view value = line.substr(nameLength + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  return value;
}

}  // namespace

// What one stream's callbacks share; lives on the channel thread's stack for one transfer.
struct StreamState {
  StreamState(ServerPushChannel& owner, std::uint64_t streamGeneration) : channel(owner), generation(streamGeneration) {}

  ServerPushChannel& channel;
  std::uint64_t generation;
  bool isEventStream = false;
  std::string pending;  // bytes after the last full line
  std::string data;     // the "data:" lines of the event being read
  std::string id;       // the "id:" of the event being read
  std::string refusal;  // the body of a reply that is not a stream, up to kMaxRefusalBytes
  bool refusalCut = false;
  std::string overflow;  // why the stream was ended for sending too much; empty while it is fine

  void StreamOpened() {
    isEventStream = true;
    channel.connected_ = true;
  }

  void Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return Dispatch();
    if (line.front() == ':') return;  // a keep-alive comment
    if (line.starts_with("id:")) {
      const auto value = FieldValue(line, 2);
      if (IsDecimal(value)) id = value;
      return;
    }
    if (line.starts_with("retry:")) {
      const auto value = FieldValue(line, 5);
      if (IsDecimal(value)) channel.retryMilliseconds_ = RetryMilliseconds(value);
      return;
    }
    if (line.starts_with("data:")) {
      const auto value = FieldValue(line, 4);
      if (data.size() + value.size() + 1 > kMaxEventBytes) {
        overflow = "an event longer than " + std::to_string(kMaxEventBytes) + " bytes";
        return;
      }
      if (!data.empty()) data += '\n';
      data += value;
    }
  }

  void Dispatch() {
    if (!id.empty()) channel.lastEventId_ = std::exchange(id, {});
    if (data.empty()) return;
    const protocol::PushNotificationRecord record = protocol::PushNotificationRecord::Read(data);
    data.clear();
    std::lock_guard lock(channel.mutex_);
    // The newest matter most to a player who was away: past the bound the oldest go.
    if (channel.arrived_.size() >= kMaxArrived) channel.arrived_.erase(channel.arrived_.begin());
    channel.arrived_.push_back({record.id, record.title, record.body});
  }

  // Takes the next bytes of the body; false to end the transfer, once the server sent more than
  // the channel holds.
  bool Bytes(std::string_view bytes) {
    if (!isEventStream) {
      const std::size_t room = kMaxRefusalBytes - refusal.size();
      refusal.append(bytes.substr(0, room));
      refusalCut = bytes.size() > room;
      return !refusalCut;
    }
    pending.append(bytes);
    std::size_t start = 0;
    for (std::size_t end = pending.find('\n'); end != std::string::npos && overflow.empty();
         end = pending.find('\n', start)) {
      Line(std::string_view(pending).substr(start, end - start));
      start = end + 1;
    }
    pending.erase(0, start);
    if (overflow.empty() && pending.size() > kMaxLineBytes) {
      overflow = "a line longer than " + std::to_string(kMaxLineBytes) + " bytes";
    }
    return overflow.empty();
  }
};

namespace {

std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* user) {
  // Any count but the one given ends the transfer with CURLE_WRITE_ERROR.
  return static_cast<StreamState*>(user)->Bytes(std::string_view(bytes, size * count)) ? size * count : 0;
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

bool ServerPushChannel::WaitForChange(std::uint64_t generation, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, wait, [&] { return stop_ || generation_ != generation; });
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
      subscriber = wanted_;
      generation = generation_;
    }
    if (Stream(subscriber, generation) != StreamEnd::Dropped) {
      retrySeconds = kFirstRetrySeconds;
    } else if (retryMilliseconds_) {
      // The server said when to come back (a server that drains sends 0: at once, to another one).
      WaitForChange(generation, std::chrono::milliseconds(*std::exchange(retryMilliseconds_, std::nullopt)));
      retrySeconds = kFirstRetrySeconds;
    } else if (!WaitForChange(generation, std::chrono::seconds(retrySeconds))) {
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
  StreamState state(*this, generation);

  CURL* easy = curl_easy_init();
  if (easy == nullptr) return StreamEnd::Dropped;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kSilentStreamSeconds);
  curl_slist* headers = nullptr;
  if (!lastEventId_.empty()) headers = curl_slist_append(headers, ("Last-Event-ID: " + lastEventId_).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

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
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  connected_ = false;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  if (stop_) return StreamEnd::Stopped;
  if (generation_ != generation) return StreamEnd::Stopped;
  const bool bodyTaken = code == CURLE_OK || (code == CURLE_WRITE_ERROR && state.refusalCut);
  if (bodyTaken && !state.isEventStream && status == 200) {
    {
      std::lock_guard lock(mutex_);
      if (generation_ == generation) {
        refused_ = true;
        refusal_ = state.refusal;
      }
    }
    log_.Warning("The push channel was refused: " + state.refusal);
    return StreamEnd::Refused;
  }
  if (!state.overflow.empty()) {
    log_.Warning("The push channel dropped: the server sent " + state.overflow);
  } else if (code != CURLE_OK && code != CURLE_ABORTED_BY_CALLBACK) {
    log_.Log(std::string("The push channel dropped: ") + curl_easy_strerror(code));
  }
  return StreamEnd::Dropped;
}

}  // namespace brisk::platform
