#pragma once
// "LoginConfirm": the player types the password of the account the e-mail login found; the
// server confirms it and issues the session, and only then is auto-login armed.

#include <string>

#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/TextInput.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class ConfirmPasswordManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit ConfirmPasswordManager(AppContext& context) : context_(context) {}

  // The stored identity and password verifier, read at set-up.
  std::string UserID, Name, Surname, Email, Password;
  // Wired by the screen; all non-owning.
  LoadScene* SceneChange = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::TextInput* password = nullptr;

  // The confirm button: starts one Check.
  void CheckPassword();
  // Sends the typed password with the stored e-mail to "ConfirmLogin.php". A session token in the
  // reply is the match: the token and a fresh verifier are stored, "Success", 0.5 seconds,
  // auto-login, "MainMenu". Any other reply shows "Password Incorrect Please Try Again" for 3 seconds.
  engine::Routine<> Check();

 protected:
  void Start() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::accounts
