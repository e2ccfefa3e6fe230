#pragma once
// A scripted stand-in for the game server on loopback, for faults the real server never makes:
// the catalogue text, the pictures, the new-content answer and any script's fixed reply are set by
// the test, and every request is kept.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/UrlForm.h"
#include "support/StubHttpServer.h"

namespace brisk::test {

class ScriptedGameServer {
 public:
  ScriptedGameServer();

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(stub_.Port()); }

  // The new-content answer ("NewContent" or "NoNewContent") with the totals.
  void SetNewContent(bool isNew, int coins = 12, int tickets = 3);
  // The text GetComps.php answers with.
  void SetCatalogue(std::string text);
  // A picture under /Brisklane/CompetitionsUI/<name>; `status` 200 serves `bytes`.
  void SetPicture(const std::string& name, std::string bytes, int status = 200);
  // What GetNewCompName.php answers for competition `id`.
  void SetPictureName(const std::string& id, const std::string& name);
  // Makes the next `count` catalogue requests fail at the network level (a broken answer).
  void BreakCatalogue(int count);
  // Every later request to the script `path` gets `body` with `status`, in place of what the
  // server would answer there.
  void SetReply(std::string_view path, std::string body, int status = 200);
  // Every later request to the script `path` is answered by `handler` from the request's form, on
  // the server's own thread, in place of what the server would answer there.
  using Handler = std::function<StubReply(const protocol::UrlForm& form)>;
  void SetHandler(std::string_view path, Handler handler);
  // Every later request to `path` gets `body`, but only once `release` holds (at most 5 s later):
  // for a test that looks at the app while an answer is on its way, which on loopback could
  // otherwise come within the frame that sent the request. The server answers nothing else
  // meanwhile.
  void SetReplyAfter(std::string_view path, std::string body, std::shared_ptr<std::atomic<bool>> release);

  // The requests made to `path` (the path part of the target), in order.
  std::vector<StubRequest> RequestsTo(const std::string& path) const;
  // The forms posted to `path`, in order.
  std::vector<protocol::UrlForm> FormsTo(const std::string& path) const;

 private:
  StubReply Answer(const StubRequest& request);

  mutable std::mutex mutex_;
  std::string newContent_;
  std::string catalogue_ = "No Data";
  std::map<std::string, std::pair<int, std::string>> pictures_;
  std::map<std::string, std::string> pictureNames_;
  int brokenCatalogues_ = 0;
  std::map<std::string, StubReply, std::less<>> fixedReplies_;
  std::map<std::string, Handler, std::less<>> handlers_;
  StubHttpServer stub_;
};

// The names of a form's fields in the order they were sent, for checking a request's layout.
inline std::vector<std::string> FieldNames(const protocol::UrlForm& form) {
  std::vector<std::string> names;
  for (const auto& field : form.Fields()) names.push_back(field.first);
  return names;
}

}  // namespace brisk::test
