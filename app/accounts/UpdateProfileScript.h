#pragma once
// The password change on "SettingsScene": the old password is tested against the stored verifier,
// the two new entries must agree and not be empty, then the server is told, and the new verifier
// is stored once the server has taken the new password.

#include <string>
#include <string_view>

#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/TextInput.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

// The message for two equal but empty new-password entries.
inline constexpr std::string_view kNewPasswordEmpty = "New Password Cannot Be Empty";

class UpdateProfileScript : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit UpdateProfileScript(AppContext& context) : context_(context) {}

  // The stored identity, password verifier and session token, read at set-up.
  std::string UserID, Name, Surname, Email, Password, Token;
  std::string wwwText;  // the text of the last reply
  // Wired by the screen; all non-owning.
  LoadScene* SceneChange = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::TextInput* Nametxt = nullptr;   // display only
  engine::TextInput* Emailtxt = nullptr;  // display only
  engine::TextInput* Oldpassword = nullptr;
  engine::TextInput* Newpassword = nullptr;
  engine::TextInput* Confirmpassword = nullptr;

  // The change button: "Old Password Is Incorrect", "Passwords Do Not Match" or kNewPasswordEmpty,
  // in that order of tests, else UpdatePassword.
  void ChangePassword();
  // Sends the change to "UpdatePassword.php". On the reply "Password updated" stores a verifier of
  // `newpass`, shows "Done" and after 1 second reloads "SettingsScene"; any other reply shows
  // "Error Please Try Again" and changes nothing. A network error only logs.
  engine::Routine<> UpdatePassword(std::string userid, std::string email, std::string newpass, std::string oldpass);

 protected:
  void Start() override;

 private:
  // ChangePassword's checks; the old password's hash is checked on the worker pool.
  engine::Routine<> CheckEntries(std::string oldpass, std::string newpass, std::string confirm);

  AppContext& context_;
  engine::RoutineHandle passwordCheck_;
};

}  // namespace brisk::app::accounts
