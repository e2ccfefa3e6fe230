#pragma once
// Logout on "SettingsScene": forgets the player's identity and session and returns to the start.

#include "app/core/AppContext.h"
#include "engine/Component.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class LogoutScript : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit LogoutScript(AppContext& context) : context_(context) {}

  LoadScene* SceneChange = nullptr;  // the screen switcher. Non-owning.

  // Asks the server to end the session (Logout.php with the token, answer not awaited), then
  // empties the identity, the hand-over names and the session token, forgets a held Apple
  // identity token, sets "AutoLogin" to 0 and fades to "LandingScreen". Every other key stays.
  void logout();

 private:
  AppContext& context_;
};

}  // namespace brisk::app::accounts
