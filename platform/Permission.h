#pragma once
// A permission the player is asked for once, as a phone's permission service asks: the first
// request shows the app's dialog and keeps the answer in a file; every later request, in this run
// or a later one, gets the kept answer at once and shows nothing. A request made while the dialog
// is up waits for that dialog's answer. The push service's notification permission and the
// tracking permission are each one of these.
//
//   tracking.Request([&](Permission::Response answer) { ShowPrompt(std::move(answer)); },
//                    [](bool granted) { ... });

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brisk::platform {

class Logger;

class Permission {
 public:
  using Response = std::function<void(bool granted)>;
  // Shows the app's dialog; the dialog calls `answer` once with the player's choice, on the main
  // loop, or never when it goes unanswered (then the app calls DialogClosed).
  using Dialog = std::function<void(Response answer)>;

  // `name` heads the log line of an answer ("Push notification permission: granted"); `file` keeps
  // the answer across runs (empty: for this object's life only); `log` must outlive the permission.
  Permission(std::string name, std::filesystem::path file, Logger& log);
  ~Permission();
  Permission(const Permission&) = delete;
  Permission& operator=(const Permission&) = delete;

  // The kept answer; nullopt while the player was never asked or never answered.
  std::optional<bool> Answer() const { return answer_; }
  // Main loop. With a kept answer, `response` (which may be empty) gets it at once. Otherwise
  // `dialog` is shown, unless a dialog is up already, and its answer is kept, then handed to every
  // response waiting for it. Without a dialog `response` gets false at once and nothing is kept.
  void Request(const Dialog& dialog, Response response);
  // The dialog went unanswered (its screen was left): the waiting responses are dropped, and the
  // next request shows a dialog again.
  void DialogClosed() { waiting_.clear(); }
  // True while a dialog is up.
  bool Asking() const { return !waiting_.empty(); }

 private:
  void Keep(bool granted);

  std::string name_;
  std::filesystem::path file_;
  Logger& log_;
  std::optional<bool> answer_;
  std::vector<Response> waiting_;  // while the dialog is up; one dialog at a time
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brisk::platform
