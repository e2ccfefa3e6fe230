#pragma once
// Asynchronous HTTP requests: text GET, URL-encoded form POST and image GET (also "file://").
// Requests run off the main thread; their results are handed over in Pump(), which the main loop
// calls once per frame, so a request's outcome only ever changes on the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "protocol/UrlForm.h"

namespace brisk::platform {

enum class HttpRequestKind { Get, PostForm, GetImage, GetPictureFile };

// What a finished request produced.
struct HttpOutcome {
  bool networkError = false;  // no HTTP answer arrived: no connection, name lookup failed, timeout
  bool httpError = false;     // an answer arrived with status 400 or above (its body is still read)
  bool decodeError = false;   // picture GETs only: an answer arrived but its body is not an image
  long status = 0;            // HTTP status; 0 without an answer and for "file://"
  std::string errorText;      // empty on success; exactly "Request timeout" on a timeout
  std::string text;           // the body as UTF-8 text
  std::vector<std::uint8_t> bytes;  // the body as it arrived
  ImagePtr image;                   // image GET only: the decoded body, null on any failure
  // Picture-file GET with a file to keep: why a body that is a picture could not be kept there
  // (the file could not be written); empty once it is there, and for every other request.
  std::string keepError;

  // True for a network error, an HTTP error status or an image that did not decode: the test
  // image callers make before they use `image`.
  bool Failed() const { return networkError || httpError || decodeError; }
};

// The picture GETs: no caller timeout, and "file://" allowed.
inline bool IsPictureRequest(HttpRequestKind kind) {
  return kind == HttpRequestKind::GetImage || kind == HttpRequestKind::GetPictureFile;
}

// The error text of a timed-out request.
inline constexpr char kRequestTimeoutText[] = "Request timeout";

// One request. The caller and the client share it; the caller may drop its handle at any time.
class HttpRequest {
 public:
  HttpRequest(HttpRequestKind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

  // True once the outcome is filled in; changes only inside the client's Pump().
  bool IsDone() const { return done_; }
  // The outcome; meaningful only once IsDone().
  const HttpOutcome& Outcome() const { return outcome_; }
  HttpRequestKind Kind() const { return kind_; }
  const std::string& Url() const { return url_; }

  // For clients: fills in the outcome and marks the request done. Main thread only.
  void Complete(HttpOutcome outcome) {
    outcome_ = std::move(outcome);
    done_ = true;
  }

 private:
  HttpRequestKind kind_;
  std::string url_;
  bool done_ = false;
  HttpOutcome outcome_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a GET of `url` that fails with "Request timeout" after `timeoutSeconds` (> 0).
  virtual HttpRequestPtr Get(const std::string& url, int timeoutSeconds) = 0;
  // Starts a POST of `form`, URL-encoded in field order, with the same timeout rule as Get.
  virtual HttpRequestPtr PostForm(const std::string& url, const protocol::UrlForm& form,
                                  int timeoutSeconds) = 0;
  // Starts an image GET from an http(s) URL or "file://" + absolute path, decoded to RGBA off the
  // main thread. No timeout is set by the caller; the client's default applies.
  virtual HttpRequestPtr GetImage(const std::string& url) = 0;
  // Starts a GET of a picture that is to be kept as it arrives (a file of the picture cache): as
  // GetImage, but the body is not decoded, only checked to start as a picture does, so the request
  // ends as soon as the transfer does. `image` stays null; a body that is no picture is a decode
  // error. A non-empty `keepAt` is the file the body is written to while it arrives (a temporary
  // file beside it, renamed over it once the body is whole and a picture, folders made as needed):
  // no part of a body ever shows at `keepAt`, and the old file stays when the request fails.
  virtual HttpRequestPtr GetPictureFile(const std::string& url, const std::filesystem::path& keepAt) = 0;

  // Main thread, once per frame: completes every request whose result has arrived. Never blocks
  // on the network.
  virtual void Pump() = 0;
  // Requests started and not yet completed by Pump().
  virtual std::size_t InFlight() const = 0;
  // `onArrived` is called, on any thread, when a result arrives for the next Pump to hand over
  // (the main loop's wake). Set it before the first request; a client whose results arrive only
  // inside Pump never calls it.
  virtual void SetOnResultArrived(std::function<void()> onArrived) { (void)onArrived; }
};

}  // namespace brisk::platform
