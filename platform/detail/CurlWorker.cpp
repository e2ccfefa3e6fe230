/*
 * Runs HTTP transfers on one thread through libcurl's multi interface. Submit queues an order in
 * incoming_ and wakes the thread; Run turns it into a Transfer in running_, keyed by its curl
 * handle, and CollectFinished moves its outcome to finished_ for TakeFinished. mutex_ guards the
 * two queues, the callback and stopping_. running_ has no lock, so Stop touches it only after
 * joining the thread.
 */
#include "platform/detail/CurlWorker.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "platform/ImageDecoder.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/PictureReply.h"

namespace brisk::platform::detail {
namespace {

constexpr int kIdlePollMs = 1000;
constexpr char kUserAgent[] = "Brisklane/0.1";
constexpr char kTooLargeText[] = "Reply too large";

constexpr std::string_view kFileScheme = "file://";

// Callers name local pictures as "file://" and the plain absolute path, which may hold spaces and
// other bytes a URL may not; curl wants them percent-encoded and decodes them again.
std::string CurlUrlFor(const std::string& url) {
  if (!url.starts_with(kFileScheme)) return url;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(kFileScheme);
  // The path is taken as plain text: "/a b.png" becomes "/a%20b.png", and a percent sign already
  // in it becomes "%25".
  for (const char ch : std::string_view(url).substr(kFileScheme.size())) {
    // Without the cast, a byte above 127 could be negative and index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

void InitCurlOnce() {
  // Global setup must be complete before any other curl call; with several workers, the first one
  // does it and the others wait for it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Holds everything curl points into for one request: the POST body, header list, error buffer and
// the callback's own argument. It lives behind a unique_ptr so that its address stays the same
// until the transfer ends.
struct CurlWorker::Transfer {
  explicit Transfer(TransferOrder taken) : order(std::move(taken)) {
    if (!order.keepAt.empty()) kept.emplace(order.keepAt);
  }

  TransferOrder order;
  // The picture file the body goes to as it arrives, so that keeping it costs the walk nothing
  // once the transfer ends.
  std::optional<ArrivingFile> kept;
  std::string url;  // as curl is given it
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::vector<std::uint8_t> body;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The handle goes first because it still refers to the header list and the buffers.
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // Tested before anything is stored: with a bound of 1000 and 900 bytes held, a piece of 100
    // still fits, while one of 200 ends the transfer.
    if (transfer->body.size() + n > transfer->maxBodyBytes) {
      transfer->tooLarge = true;
      return 0;  // makes curl end the transfer with a write error
    }
    if (transfer->body.empty()) transfer->ReserveForAnnouncedLength();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    transfer->body.insert(transfer->body.end(), bytes, bytes + n);
    if (transfer->kept) transfer->kept->Append({bytes, n});
    return n;
  }

  // One allocation for a body whose length the answer announced (within the client's bound).
  void ReserveForAnnouncedLength() {
    curl_off_t length = -1;
    // The announced length is only a hint. It may be absent, and the bound below keeps a huge
    // claim from reserving more than a body may hold.
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0) return;
    body.reserve(std::min(static_cast<std::size_t>(length), maxBodyBytes));
  }
};

CurlWorker::CurlWorker(CurlHttpClientOptions options) : options_(options) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  assert(multi_ != nullptr);
  // Started last, since Run uses multi_ at once.
  thread_ = std::thread([this] {
    Run();
    ReleaseDecoderThreadState();
  });
}

CurlWorker::~CurlWorker() { Stop(); }

void CurlWorker::Submit(TransferOrder order) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(order));
  }
  // Sent after the lock is released, so the woken worker need not wait for it. A wakeup that comes
  // before the worker polls makes that poll return at once, so an order queued in between is not
  // left for the idle timeout.
  curl_multi_wakeup(multi_);
}

std::vector<FinishedTransfer> CurlWorker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void CurlWorker::SetOnFinished(std::function<void()> onFinished) {
  std::lock_guard lock(mutex_);
  onFinished_ = std::move(onFinished);
}

std::vector<HttpRequestPtr> CurlWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    // The destructor calls Stop again after an explicit Stop; this makes the second call do
    // nothing.
    if (stopping_ && !thread_.joinable()) return {};
    stopping_ = true;
  }
  if (thread_.joinable()) {
    curl_multi_wakeup(multi_);
    thread_.join();
  }
  std::vector<HttpRequestPtr> abandoned;
  for (auto& [easy, transfer] : running_) {
    // Handles leave the multi handle before running_.clear() frees them, and the multi handle
    // itself is cleaned up last, the order libcurl asks for. Transfers already in finished_ stay
    // there for TakeFinished.
    curl_multi_remove_handle(multi_, easy);
    abandoned.push_back(transfer->order.request);
  }
  running_.clear();
  std::lock_guard lock(mutex_);
  for (TransferOrder& order : incoming_) abandoned.push_back(order.request);
  incoming_.clear();
  if (multi_ != nullptr) {
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
  }
  return abandoned;
}

void CurlWorker::Run() {
  for (;;) {
    std::vector<TransferOrder> orders;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Orders are taken in one swap, so setting up the transfers happens without the lock and
      // does not hold up Submit.
      orders.swap(incoming_);
    }
    for (TransferOrder& order : orders) StartTransfer(std::move(order));
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    CollectFinished();
    // Returns early for socket activity, curl's own timers and curl_multi_wakeup.
    curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
  }
}

void CurlWorker::StartTransfer(TransferOrder order) {
  auto transfer = std::make_unique<Transfer>(std::move(order));
  transfer->maxBodyBytes = options_.maxBodyBytes;
  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  const HttpRequest& request = *transfer->order.request;
  const bool isImage = IsPictureRequest(request.Kind());

  transfer->url = CurlUrlFor(request.Url());
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  // Keeps curl from using signals for its timeouts, which does not go well with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Local files only for pictures the caller names itself; a server's redirect never reaches one.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, isImage ? "http,https,file" : "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Pictures use the client's own timeout and ignore the order's; 2 seconds become 2000 ms.
  const long timeoutMs = isImage ? options_.imageTimeoutSeconds * 1000L : transfer->order.timeoutMs;
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  if (request.Kind() == HttpRequestKind::PostForm) {
    transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
    // A header name with nothing after the colon removes the header curl would add itself.
    // Otherwise curl may hold back a larger body while it waits for the server's "100 Continue".
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->order.postBody.size()));
    // curl keeps this pointer without copying the text, so the body must stay unchanged in the
    // Transfer until the end.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->order.postBody.c_str());
  }
  curl_multi_add_handle(multi_, easy);
  running_.emplace(easy, std::move(transfer));
}

void CurlWorker::CollectFinished() {
  bool any = false;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Copied out now, because the message is no longer valid once the handle is removed.
    const CURLcode result = message->data.result;
    const auto it = running_.find(easy);
    assert(it != running_.end());
    curl_multi_remove_handle(multi_, easy);
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    running_.erase(it);
    // The outcome, including any picture decoding, is made before the lock is taken, so other
    // threads are not held up by it.
    FinishedTransfer done{transfer->order.request, MakeOutcome(*transfer, result)};
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(done));
    any = true;
  }
  if (!any) return;
  // Called under the lock, so that once SetOnFinished({}) returned the old callback never runs.
  std::lock_guard lock(mutex_);
  // Runs once per round, however many transfers finished. The callback must not call Submit,
  // TakeFinished or SetOnFinished, which would lock the same mutex again.
  if (onFinished_) onFinished_();
}

HttpOutcome CurlWorker::MakeOutcome(Transfer& transfer, int result) {
  HttpOutcome outcome;
  const HttpRequestKind kind = transfer.order.request->Kind();
  const bool isImage = IsPictureRequest(kind);
  const auto code = static_cast<CURLcode>(result);
  if (code != CURLE_OK) {
    outcome.networkError = true;
    if (code == CURLE_OPERATION_TIMEDOUT) {
      outcome.errorText = kRequestTimeoutText;
    } else if (transfer.tooLarge) {
      // curl itself reports only a write error here; the flag set in OnBody tells the real reason.
      outcome.errorText = kTooLargeText;
    } else {
      outcome.errorText = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
    }
    return outcome;
  }
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  outcome.status = status;
  // A local file has no response code, so its status stays 0 and does not count as an HTTP error.
  outcome.httpError = status >= 400;
  if (outcome.httpError) outcome.errorText = "HTTP error " + std::to_string(status);
  outcome.bytes = std::move(transfer.body);
  // Decoding here keeps the main thread free of it; the picture is ready when Pump() hands it over.
  if (isImage && !outcome.httpError) CheckPictureBody(kind, outcome);
  // Comes after the picture check, which may still mark the outcome as failed. A body that is not
  // kept loses its temporary file when the Transfer is destroyed.
  if (transfer.kept && !outcome.Failed()) outcome.keepError = transfer.kept->Keep();
  // A good picture's bytes are not copied into text; other replies and failed ones are.
  if (!isImage || outcome.Failed()) outcome.text.assign(outcome.bytes.begin(), outcome.bytes.end());
  return outcome;
}

}  // namespace brisk::platform::detail
