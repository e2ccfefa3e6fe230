#pragma once
// What a refused session leaves for the login screen: the player's e-mail address, filled in
// there, and the one line that says why the player must log in again. The app context holds it
// between the screen that met the refusal and the login screen, which takes it once.

#include <optional>
#include <string>
#include <utility>

namespace brisk::app {

struct EndedSessionNote {
  std::string email;
  std::string reason;
};

class EndedSession {
 public:
  void Record(EndedSessionNote note) { note_ = std::move(note); }
  // The note left by the last refusal, once; nullopt when there is none.
  std::optional<EndedSessionNote> Take() { return std::exchange(note_, std::nullopt); }

 private:
  std::optional<EndedSessionNote> note_;
};

}  // namespace brisk::app
