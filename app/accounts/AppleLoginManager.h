#pragma once
// Sign in with Apple on the login screen: the Apple user identifier and its signed identity token
// log the player in through EmailLoginManager, without a password step.

#include <memory>
#include <string>

#include "app/accounts/SignInWithApple.h"
#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app::accounts {

class EmailLoginManager;

class AppleLoginManager : public engine::Component {
 public:
  // `context` and `service` must outlive the component.
  AppleLoginManager(AppContext& context, SignInWithApple& service) : context_(context), service_(service) {}

  static constexpr char AppleUserIdKey[] = "AppleUserId";
  // Wired by the screen; non-owning.
  EmailLoginManager* ERLM = nullptr;
  engine::GameObject* AppleSignInButton = nullptr;

  // The Apple button.
  void SignInWithAppleButtonPressed();
  // The platform's client, when there is one (tests look at it).
  AppleSignInClient* Client() const { return _appleSignInClient.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void InitializeLoginMenu();
  void SetupLoginMenuForUnsupportedPlatform();
  void SetupLoginMenuForSignInWithApple();
  void SignInWithApple();
  void CheckCredentialStatusForUserId(const std::string& appleUserId);
  void GetEmailForLogin(const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential);

  AppContext& context_;
  accounts::SignInWithApple& service_;
  std::unique_ptr<AppleSignInClient> _appleSignInClient;
};

}  // namespace brisk::app::accounts
