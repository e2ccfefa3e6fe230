#pragma once
// The registration screen's controller: takes the e-mail address (or what Sign in with Apple
// gives) and hands it to the form on "RegisteComplete" through the settings store.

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

class EmailRetriverManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit EmailRetriverManager(AppContext& context) : context_(context) {}

  // Wired by the screen; all non-owning.
  std::string UserEmail;                    // the e-mail last taken from the input
  LoadScene* LS = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::TextInput* EmailInput = nullptr;
  engine::Button* ContinueButton = nullptr;

  // The continue button: takes the input's text and hands it over with no name and no external id.
  void EmailEntered();
  // Stores the four hand-over keys and fades to "RegisteComplete". `identityToken` is the
  // provider's signed token for `useridFGA` (empty for an e-mail registration); it is held in
  // memory for the sign-up (AppContext::IdentityToken), never stored.
  void CheckEmail(std::string Email, std::string name, std::string surname, std::string useridFGA,
                  std::string identityToken = {});
  // "Something went wrong please try again".
  void ShowErrorText();
  // "Something went wrong please re-register", 0.3 seconds, then "LandingScreen".
  engine::Routine<> UserRevoked();
  // "User exists please login" for 3 seconds.
  engine::Routine<> UserFound();

 protected:
  void Start() override;
  void Update() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::accounts
