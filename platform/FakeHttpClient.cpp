/*
 * Records every call and keeps it pending with its request until Pump works out an answer. The
 * answer comes from the fixed reply for the URL, then the handler, then the disk for picture
 * requests with a file URL, and otherwise is a connection error. Whatever its source, it then
 * passes through the same picture check and file keeping.
 */
#include "platform/FakeHttpClient.h"

#include "platform/Files.h"
#include "platform/detail/AtomicFile.h"
#include "platform/detail/PictureReply.h"

namespace brisk::platform {
namespace {

constexpr std::string_view kFileScheme = "file://";

// A scripted reply that comes with its picture already is taken as it is.
void CheckPictureReply(const FakeHttpCall& call, HttpOutcome& outcome) {
  if (!IsPictureRequest(call.kind) || outcome.Failed() || outcome.image) return;
  detail::CheckPictureBody(call.kind, outcome);
}

// Does nothing for a failed reply, so an error body is not written to the file. The result of
// keeping the file goes to keepError.
void KeepPicture(const FakeHttpCall& call, HttpOutcome& outcome) {
  if (call.kind != HttpRequestKind::GetPictureFile || call.keepAt.empty() || outcome.Failed()) return;
  detail::ArrivingFile file(call.keepAt);
  file.Append(outcome.bytes);
  outcome.keepError = file.Keep();
}

}  // namespace

// A status of 400 or more is an HTTP error that still carries its body: 404 gives the text "HTTP
// error 404", while 399 or 0 gives no error.
HttpOutcome MakeHttpReply(std::string text, long status) {
  HttpOutcome outcome;
  outcome.status = status;
  outcome.httpError = status >= 400;
  if (outcome.httpError) outcome.errorText = "HTTP error " + std::to_string(status);
  // Copied before the move below, which would leave nothing dependable to copy.
  outcome.bytes.assign(text.begin(), text.end());
  outcome.text = std::move(text);
  return outcome;
}

HttpOutcome MakeHttpBytesReply(std::vector<std::uint8_t> bytes, long status) {
  // Taken from the text reply for its status and error fields; the text itself stays empty.
  HttpOutcome outcome = MakeHttpReply({}, status);
  outcome.bytes = std::move(bytes);
  return outcome;
}

HttpOutcome MakeHttpNetworkError(std::string errorText) {
  HttpOutcome outcome;
  outcome.networkError = true;
  outcome.errorText = std::move(errorText);
  return outcome;
}

HttpOutcome MakeHttpTimeout() { return MakeHttpNetworkError(kRequestTimeoutText); }

void FakeHttpClient::SetReply(const std::string& url, HttpOutcome outcome) {
  // A later reply for the same URL replaces the earlier one. Answers are looked up in Pump, so it
  // also applies to requests already pending.
  replies_.insert_or_assign(url, std::move(outcome));
}

void FakeHttpClient::SetHandler(Handler handler) { handler_ = std::move(handler); }

HttpRequestPtr FakeHttpClient::Get(const std::string& url, int timeoutSeconds) {
  return Start({HttpRequestKind::Get, url, {}, timeoutSeconds});
}

HttpRequestPtr FakeHttpClient::PostForm(const std::string& url, const protocol::UrlForm& form, int timeoutSeconds) {
  return Start({HttpRequestKind::PostForm, url, form, timeoutSeconds});
}

HttpRequestPtr FakeHttpClient::GetImage(const std::string& url) {
  return Start({HttpRequestKind::GetImage, url, {}, 0});
}

HttpRequestPtr FakeHttpClient::GetPictureFile(const std::string& url, const std::filesystem::path& keepAt) {
  return Start({HttpRequestKind::GetPictureFile, url, {}, 0, keepAt});
}

HttpRequestPtr FakeHttpClient::Start(FakeHttpCall call) {
  auto request = std::make_shared<HttpRequest>(call.kind, call.url);
  // The call is copied into the history first, because the next line moves it into the pending
  // list.
  calls_.push_back(call);
  pending_.emplace_back(std::move(call), request);
  return request;
}

void FakeHttpClient::Pump() {
  // Held requests stay pending, still count in InFlight(), and complete in the first Pump() after
  // release.
  if (hold_) return;
  // Requests that a completion starts belong to a later frame.
  auto batch = std::exchange(pending_, {});
  for (auto& [call, request] : batch) request->Complete(Answer(call));
}

HttpOutcome FakeHttpClient::Answer(const FakeHttpCall& call) const {
  HttpOutcome outcome;
  if (const auto it = replies_.find(call.url); it != replies_.end()) {
    // Copied, not moved, so the same reply serves every later request to the URL.
    outcome = it->second;
  } else if (std::optional<HttpOutcome> handled = handler_ ? handler_(call) : std::nullopt) {
    outcome = std::move(*handled);
  } else if (IsPictureRequest(call.kind) && call.url.starts_with(kFileScheme)) {
    FileBytes file = DiskFiles({}).ReadAllBytes(call.url.substr(kFileScheme.size()));
    // No server answered, so the status is 0, which does not count as an HTTP error; a file that
    // cannot be read becomes a network error with the reader's text.
    outcome = file ? MakeHttpBytesReply(std::move(file.bytes), 0) : MakeHttpNetworkError(file.errorText);
  } else {
    outcome = MakeHttpNetworkError("Couldn't connect to server");
  }
  // Checked before keeping, since KeepPicture goes by outcome.Failed(): a picture that the check
  // marks as failed is not written.
  CheckPictureReply(call, outcome);
  KeepPicture(call, outcome);
  return outcome;
}

std::vector<FakeHttpCall> FakeHttpClient::CallsTo(const std::string& url) const {
  std::vector<FakeHttpCall> calls;
  for (const FakeHttpCall& call : calls_) {
    if (call.url == url) calls.push_back(call);
  }
  return calls;
}

}  // namespace brisk::platform
