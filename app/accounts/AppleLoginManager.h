#pragma once
// Sign in with Apple on the login screen: the Apple user identifier and its signed identity token
// log the player in through EmailLoginManager, without a password step.

#include <memory>
#include <string>

#include "app/accounts/AppleSignInController.h"

namespace brisk::app::accounts {

class EmailLoginManager;

class AppleLoginManager : public AppleSignInController {
 public:
  // `context` must outlive the component.
  explicit AppleLoginManager(AppContext& context) : AppleSignInController(context) {}

  // Wired by the screen; non-owning.
  EmailLoginManager* ERLM = nullptr;

 protected:
  void SignInWithApple() override;
  void SetupLoginMenuForSignInWithApple() override;
  void ShowErrorText() override;
  // A stored identifier has its state checked at set-up.
  void OnLoginMenuReady() override;

 private:
  void GetEmailForLogin(const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential);
};

}  // namespace brisk::app::accounts
