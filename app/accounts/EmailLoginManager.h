#pragma once
// The login screen's controller: logs a player in by e-mail (the record is stored, then the
// password is confirmed on "LoginConfirm") or by external sign-in id with the provider's identity
// token (straight to "MainMenu").

#include <string>

#include "app/core/AppContext.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/TextInput.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class EmailLoginManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit EmailLoginManager(AppContext& context) : context_(context) {}

  std::string wwwText;    // the text of the last reply
  std::string UserEmail;  // the e-mail taken from the input
  // Wired by the screen; all non-owning.
  LoadScene* LS = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::TextInput* EmailInput = nullptr;
  engine::Button* ContinueButton = nullptr;
  // Values taken from the last reply.
  std::string statusstring, userIDstring, namestring, surnametring, emailtring, Ticket, Coin, tokenstring;

  // The continue button: asks the server for the account of the typed e-mail.
  void EmailEntered();
  // The e-mail exchange with "UserLoginEmail.php".
  engine::Routine<> SendEmail(std::string email);
  // Logs in by external sign-in id: stores "PlayerIDFGA" and sends the id with the provider's
  // signed identity token.
  void CheckEmail(std::string useridFGA, std::string identityToken = {});
  // The external-id exchange with "UserLoginFGA.php".
  engine::Routine<> SendData(std::string userfgastring, std::string identityToken);
  // Stores the record of `wwwText`, arms auto-login and fades to "MainMenu".
  void GetName();
  // Stores the record of `wwwText` and fades to "LoginConfirm".
  void GoConfirmEmail();
  // "Something went wrong please try again".
  void ShowErrorText();
  // "Something went wrong please re-register", 0.3 seconds, then "LandingScreen".
  engine::Routine<> UserRevoked();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Takes the record's values out of `wwwText` and stores them; false (nothing stored) when the
  // reply carries no "UserID:".
  bool StoreRecord();
  engine::Routine<> ShowUnknownUser();

  AppContext& context_;
  std::string handle_;  // the player's public handle; only a reply with a session carries it
};

}  // namespace brisk::app::accounts
