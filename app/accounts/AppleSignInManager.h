#pragma once
// Sign in with Apple on the registration screen: the Apple ID's e-mail and name go to the form
// through EmailRetriverManager; an Apple ID already known and authorized is told to log in.

#include <memory>
#include <string>

#include "app/accounts/AppleSignInController.h"

namespace brisk::app::accounts {

class EmailRetriverManager;

class AppleSignInManager : public AppleSignInController {
 public:
  // `context` must outlive the component.
  explicit AppleSignInManager(AppContext& context) : AppleSignInController(context) {}

  // Wired by the screen; non-owning.
  EmailRetriverManager* ERM = nullptr;

 protected:
  // A stored identifier has its state checked instead of a new login.
  void SignInWithApple() override;
  void SetupLoginMenuForSignInWithApple() override;
  void ShowErrorText() override;
  void OnCredentialAuthorized() override { AttemptQuickLogin(); }

 private:
  void AttemptQuickLogin();
  void GetUserEmail(const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential);
};

}  // namespace brisk::app::accounts
