#pragma once
// The real HTTP client: libcurl's multi interface driven by one worker thread.

#include <memory>

#include "platform/HttpClient.h"

namespace brisk::platform {

class Logger;

namespace detail {
class CurlWorker;
}

struct CurlHttpClientOptions {
  // The client's own limit for image requests, whose callers set none.
  int imageTimeoutSeconds = 60;
  // A body larger than this fails the request instead of filling memory.
  std::size_t maxBodyBytes = 64u << 20;
};

class CurlHttpClient final : public HttpClient {
 public:
  // `logger` receives one line per request started and one per request finished (form values are
  // never logged, only field names); it must outlive the client.
  explicit CurlHttpClient(Logger& logger, CurlHttpClientOptions options = {});
  // Stops the worker, ends the transfers in flight, and completes their requests with a network
  // error "Request cancelled" so that no holder waits forever.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestPtr Get(const std::string& url, int timeoutSeconds) override;
  HttpRequestPtr PostForm(const std::string& url, const protocol::UrlForm& form,
                          int timeoutSeconds) override;
  HttpRequestPtr GetImage(const std::string& url) override;
  HttpRequestPtr GetPictureFile(const std::string& url, const std::filesystem::path& keepAt) override;
  void Pump() override;
  std::size_t InFlight() const override;
  void SetOnResultArrived(std::function<void()> onArrived) override;

 private:
  HttpRequestPtr Start(HttpRequestKind kind, const std::string& url, const protocol::UrlForm* form,
                       int timeoutSeconds, std::filesystem::path keepAt = {});

  Logger& logger_;
  std::unique_ptr<detail::CurlWorker> worker_;
  std::size_t inFlight_ = 0;
};

}  // namespace brisk::platform
