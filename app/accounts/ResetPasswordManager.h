#pragma once
// "ResetPassword": the forgotten password. The server mails a one-time code to the account's
// address; the code with a new password sets it, and the player is signed in with the new one.

#include <string>

#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/TextInput.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class ResetPasswordManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit ResetPasswordManager(AppContext& context) : context_(context) {}

  // The e-mail the login found, read at set-up.
  std::string Email;
  // Wired by the screen; all non-owning.
  LoadScene* SceneChange = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::TextInput* CodeInput = nullptr;
  engine::TextInput* NewPasswordInput = nullptr;

  // The "Send code" button: asks the server to mail a code to `Email`.
  void SendCode();
  // The "Set password" button: sends the code and the new password, then signs in with it.
  void SetPassword();

 protected:
  void Start() override;

 private:
  engine::Routine<> RequestCode();
  engine::Routine<> Reset();

  AppContext& context_;
};

}  // namespace brisk::app::accounts
