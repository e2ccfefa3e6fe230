#pragma once
// The registration form on "RegisteComplete": pre-filled from the hand-over keys, sendable once
// the five required fields hold text and the terms are accepted; a created account is stored with
// its session token, a verifier of its password and the starting totals, and the player goes to
// "MainMenu".

#include <string>

#include "app/core/AppContext.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class SignUpManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit SignUpManager(AppContext& context);

  std::string wwwText;  // the text of the last reply
  // Wired by the screen; all non-owning.
  engine::Label* ErrorText = nullptr;
  engine::Button* SubmitButton = nullptr;
  engine::TextInput* name = nullptr;
  engine::TextInput* surname = nullptr;
  engine::TextInput* email = nullptr;
  engine::TextInput* CellNo = nullptr;
  engine::TextInput* password = nullptr;
  engine::TextInput* referralcode = nullptr;
  engine::Toggle* Terms = nullptr;
  engine::GameObject* TermMenu = nullptr;  // the terms panel, hidden until needed
  bool HadReferral = false;
  bool Emptyfields = true;
  bool CanSendData = false;
  LoadScene* SceneChange = nullptr;
  // Values from the last reply, and the external sign-in id from the hand-over.
  std::string statusstring, userIDstring, userIDFGAstring, namestring, surnametring, emailtring, tokenstring;

  // The submit button: sends the form when it is complete and the terms are accepted, otherwise
  // opens the terms panel (terms off) or does nothing (form incomplete).
  void SendData();
  // The exchange with "SignUp.php"; parameters by value, as every routine takes them. With an
  // external sign-in id it also sends, last, the identity token held for that id (empty if none).
  engine::Routine<> SendData(std::string givenName, std::string familyName, std::string emailAddress,
                           std::string typedPassword, std::string referral, std::string userfgastring,
                           std::string cell);
  // Stores the new player from `wwwText` (and, after SendData, the verifier of the password sent)
  // and fades to "MainMenu".
  void GetName();

 protected:
  void Start() override;
  void Update() override;

 private:
  AppContext& context_;
  std::string LoginURL;
  std::string passwordVerifier_;  // of the password of the account just made; empty otherwise
  std::string handle_;            // the new account's public handle
};

}  // namespace brisk::app::accounts
