/*
 * Turns each call into a request shared by the caller and a transfer order, and passes the order
 * to the worker. Results wait at the worker until Pump takes them, logs them and completes their
 * requests on the calling thread.
 */
#include "platform/CurlHttpClient.h"

#include <cassert>

#include "platform/Log.h"
#include "platform/detail/CurlWorker.h"
#include "platform/detail/RequestLogLines.h"

namespace brisk::platform {

namespace {
constexpr char kCancelledText[] = "Request cancelled";
}

CurlHttpClient::CurlHttpClient(Logger& logger, CurlHttpClientOptions options)
    : logger_(logger), worker_(std::make_unique<detail::CurlWorker>(options)) {}

CurlHttpClient::~CurlHttpClient() {
  // The worker stops first so that nothing more can finish. Pump then delivers the real outcomes
  // of transfers already done, and only the rest are completed as cancelled.
  std::vector<HttpRequestPtr> abandoned = worker_->Stop();
  Pump();
  for (const HttpRequestPtr& request : abandoned) {
    HttpOutcome outcome;
    outcome.networkError = true;
    outcome.errorText = kCancelledText;
    request->Complete(std::move(outcome));
  }
}

HttpRequestPtr CurlHttpClient::Get(const std::string& url, int timeoutSeconds) {
  return Start(HttpRequestKind::Get, url, nullptr, timeoutSeconds);
}

HttpRequestPtr CurlHttpClient::PostForm(const std::string& url, const protocol::UrlForm& form, int timeoutSeconds) {
  return Start(HttpRequestKind::PostForm, url, &form, timeoutSeconds);
}

HttpRequestPtr CurlHttpClient::GetImage(const std::string& url) {
  return Start(HttpRequestKind::GetImage, url, nullptr, 0);
}

HttpRequestPtr CurlHttpClient::GetPictureFile(const std::string& url, const std::filesystem::path& keepAt) {
  return Start(HttpRequestKind::GetPictureFile, url, nullptr, 0, keepAt);
}

HttpRequestPtr CurlHttpClient::Start(HttpRequestKind kind, const std::string& url, const protocol::UrlForm* form,
                                     int timeoutSeconds, std::filesystem::path keepAt) {
  // Picture requests pass 0 because their limit comes from the client's options; other kinds must
  // bring their own.
  assert(IsPictureRequest(kind) || timeoutSeconds > 0);
  auto request = std::make_shared<HttpRequest>(kind, url);
  logger_.Log(detail::RequestStartLine(kind, url, form));
  detail::TransferOrder order;
  order.request = request;
  // Widened before multiplying; 30 seconds become 30000.
  order.timeoutMs = static_cast<long>(timeoutSeconds) * 1000L;
  // Encoded now, so the caller's form need not outlive this call.
  if (form != nullptr) order.postBody = form->Encode();
  order.keepAt = std::move(keepAt);
  worker_->Submit(std::move(order));
  ++inFlight_;
  return request;
}

void CurlHttpClient::Pump() {
  for (detail::FinishedTransfer& done : worker_->TakeFinished()) {
    // Logged before completing, because the next line moves the outcome away.
    logger_.Log(detail::RequestFinishLine(done.request->Url(), done.outcome));
    done.request->Complete(std::move(done.outcome));
    // The count falls only here, so a transfer the worker has finished still counts as in flight
    // until it is pumped.
    --inFlight_;
  }
}

std::size_t CurlHttpClient::InFlight() const { return inFlight_; }

void CurlHttpClient::SetOnResultArrived(std::function<void()> onArrived) {
  worker_->SetOnFinished(std::move(onArrived));
}

}  // namespace brisk::platform
