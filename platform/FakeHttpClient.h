#pragma once
// An HTTP client for tests: replies are scripted per URL or by a handler, and requests complete in
// the next Pump(), as real ones would on a later frame.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace brisk::platform {

// One request the code under test made.
struct FakeHttpCall {
  HttpRequestKind kind = HttpRequestKind::Get;
  std::string url;
  protocol::UrlForm form;  // PostForm only
  int timeoutSeconds = 0;  // 0 for image GET
  std::filesystem::path keepAt;  // picture-file GET only: where its body is to be kept
};

// A 200 (or `status`) answer with `text` as its body.
HttpOutcome MakeHttpReply(std::string text, long status = 200);
// An answer whose body is `bytes` (for image GET: decoded when the request completes).
HttpOutcome MakeHttpBytesReply(std::vector<std::uint8_t> bytes, long status = 200);
// No answer, with `errorText` (for example "Couldn't connect to server").
HttpOutcome MakeHttpNetworkError(std::string errorText);
// No answer within the timeout: a network error with the text "Request timeout".
HttpOutcome MakeHttpTimeout();

class FakeHttpClient final : public HttpClient {
 public:
  // Asked for each request without a fixed reply; nullopt falls through to the default.
  using Handler = std::function<std::optional<HttpOutcome>(const FakeHttpCall&)>;

  // Every request to exactly `url` gets `outcome`.
  void SetReply(const std::string& url, HttpOutcome outcome);
  // Consulted for URLs without a fixed reply.
  void SetHandler(Handler handler);
  // While held, Pump() completes nothing, so a test can look at the in-flight state.
  void Hold(bool hold) { hold_ = hold; }

  // Without a scripted reply: a "file://" image GET reads and decodes the file; anything else is
  // a network error "Couldn't connect to server". A picture-file GET's body is kept at its file
  // when it completes, as the real client keeps it.
  HttpRequestPtr Get(const std::string& url, int timeoutSeconds) override;
  HttpRequestPtr PostForm(const std::string& url, const protocol::UrlForm& form,
                          int timeoutSeconds) override;
  HttpRequestPtr GetImage(const std::string& url) override;
  HttpRequestPtr GetPictureFile(const std::string& url, const std::filesystem::path& keepAt) override;
  void Pump() override;
  std::size_t InFlight() const override { return pending_.size(); }

  // Every request made so far, oldest first.
  const std::vector<FakeHttpCall>& Calls() const { return calls_; }
  // The calls made to `url`.
  std::vector<FakeHttpCall> CallsTo(const std::string& url) const;

 private:
  HttpRequestPtr Start(FakeHttpCall call);
  HttpOutcome Answer(const FakeHttpCall& call) const;

  std::map<std::string, HttpOutcome> replies_;
  Handler handler_;
  bool hold_ = false;
  std::vector<FakeHttpCall> calls_;
  std::vector<std::pair<FakeHttpCall, HttpRequestPtr>> pending_;
};

}  // namespace brisk::platform
