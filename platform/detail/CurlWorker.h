#pragma once
// The thread that drives libcurl's multi interface for the HTTP client. The worker never touches a
// request object; it only carries the handle along and hands back an outcome for it.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/CurlHttpClient.h"


namespace brisk::platform::detail {

struct TransferOrder {
  HttpRequestPtr request;
  std::string postBody;  // PostForm only, already URL-encoded
  long timeoutMs = 0;
  std::filesystem::path keepAt;  // GetPictureFile only: the file its body is written to as it arrives
};

struct FinishedTransfer {
  HttpRequestPtr request;
  HttpOutcome outcome;
};

class CurlWorker {
 public:
  explicit CurlWorker(CurlHttpClientOptions options);
  // Stops the thread if Stop() was not called.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  // Any thread: queues a transfer and wakes the worker.
  void Submit(TransferOrder order);
  // Any thread: the transfers finished since the last call, in the order they finished.
  std::vector<FinishedTransfer> TakeFinished();
  // Called on the worker thread after transfers finished (any thread may set it; once set to
  // empty, the old one is not running and never runs again).
  void SetOnFinished(std::function<void()> onFinished);
  // Ends the thread and every transfer still running; returns the requests that will never finish.
  std::vector<HttpRequestPtr> Stop();

 private:
  struct Transfer;

  void Run();
  void StartTransfer(TransferOrder order);
  void CollectFinished();
  HttpOutcome MakeOutcome(Transfer& transfer, int result);

  CurlHttpClientOptions options_;
  CURLM* multi_;
  std::mutex mutex_;
  bool stopping_ = false;                  // guarded by mutex_
  std::vector<TransferOrder> incoming_;    // guarded by mutex_
  std::vector<FinishedTransfer> finished_; // guarded by mutex_
  std::function<void()> onFinished_;       // guarded by mutex_
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // worker thread only
  std::thread thread_;
};

}  // namespace brisk::platform::detail
