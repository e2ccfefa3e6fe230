#pragma once
// What the two Sign in with Apple controllers share: the client of the platform's service
// (AppContext::AppleSignIn), made at set-up where the service is supported and updated every
// frame; the Apple button, hidden where it is not; the stored Apple user identifier and its
// revocation; the credential-state query; and the checks every fresh credential passes. The login
// and the registration screens differ only in what they do with a credential and which partner
// controller answers the player.

#include <functional>
#include <memory>
#include <string>

#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/SignInWithApple.h"

namespace brisk::app::accounts {

// The platform's Sign in with Apple types, as the Apple controllers speak of them.
using platform::AppleCredential;
using platform::AppleCredentialState;
using platform::AppleLoginScopes;
using platform::AppleSignInClient;
using platform::AppleSignInError;

class AppleSignInController : public engine::Component {
 public:
  static constexpr char AppleUserIdKey[] = "AppleUserId";
  // Wired by the screen; non-owning.
  engine::GameObject* AppleSignInButton = nullptr;

  // The Apple button.
  void SignInWithAppleButtonPressed() { SignInWithApple(); }
  // The platform's client, when there is one (tests look at it).
  AppleSignInClient* Client() const { return _appleSignInClient.get(); }

 protected:
  // What a controller does with a credential that signed in: the stored Apple user identifier and
  // the credential (null when none was received).
  using CredentialUse =
      std::function<void(const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential)>;

  // `context` must outlive the component.
  explicit AppleSignInController(AppContext& context) : context_(context) {}

  void Start() override;
  void Update() override;

  // The Apple button's work on this screen.
  virtual void SignInWithApple() = 0;
  // After a revocation or a failed state query: the partner controller's UserRevoked().
  virtual void SetupLoginMenuForSignInWithApple() = 0;
  // The partner controller's "Something went wrong please try again".
  virtual void ShowErrorText() = 0;
  // The end of InitializeLoginMenu() when there is a client; nothing by default.
  virtual void OnLoginMenuReady() {}
  // The stored identifier's state is Authorized; nothing by default.
  virtual void OnCredentialAuthorized() {}

  void InitializeLoginMenu();
  void SetupLoginMenuForUnsupportedPlatform();
  // Logs in with the Apple ID (full-name and e-mail scopes): on success stores "AppleUserId" and
  // hands the stored identifier and the credential to `use`; on error warns and ShowErrorText().
  void LoginWithAppleId(CredentialUse use);
  // Asks the client for the state of `appleUserId`, logs Revoked and Authorized, and calls
  // OnCredentialAuthorized(); an error warns and SetupLoginMenuForSignInWithApple().
  void CheckCredentialStatusForUserId(const std::string& appleUserId);
  // True when `credential` is an Apple ID credential, after the log lines that say so; false
  // (logged, and ShowErrorText() for a credential of another kind) otherwise.
  bool IsAppleIdCredential(const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential);

  AppContext& context_;
  std::unique_ptr<AppleSignInClient> _appleSignInClient;
};

}  // namespace brisk::app::accounts
