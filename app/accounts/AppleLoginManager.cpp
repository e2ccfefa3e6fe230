#include "app/accounts/AppleLoginManager.h"

#include "app/accounts/EmailLoginManager.h"

namespace brisk::app::accounts {

void AppleLoginManager::Start() {
  if (service_.IsCurrentPlatformSupported()) _appleSignInClient = service_.CreateClient();
  InitializeLoginMenu();
}

void AppleLoginManager::Update() {
  if (_appleSignInClient) _appleSignInClient->Update();
}

void AppleLoginManager::SignInWithAppleButtonPressed() { SignInWithApple(); }

void AppleLoginManager::InitializeLoginMenu() {
  if (!_appleSignInClient) {
    SetupLoginMenuForUnsupportedPlatform();
    return;
  }
  _appleSignInClient->SetCredentialsRevokedCallback([this](const std::string& text) {
    context_.Log().Log("Received revoked callback " + text);
    SetupLoginMenuForSignInWithApple();
    context_.Settings().DeleteKey(AppleUserIdKey);
  });
  platform::SettingsStore& settings = context_.Settings();
  if (settings.HasKey(AppleUserIdKey)) CheckCredentialStatusForUserId(settings.GetText(AppleUserIdKey));
}

void AppleLoginManager::SetupLoginMenuForUnsupportedPlatform() {
  if (AppleSignInButton) AppleSignInButton->SetActive(false);
}

void AppleLoginManager::SetupLoginMenuForSignInWithApple() {
  if (ERLM) ERLM->StartCoroutine(ERLM->UserRevoked());
}

void AppleLoginManager::SignInWithApple() {
  if (!_appleSignInClient) return;
  _appleSignInClient->LoginWithAppleId(
      AppleLoginScopes{true, true},
      [this](std::shared_ptr<const AppleCredential> credential) {
        if (credential) context_.Settings().SetText(AppleUserIdKey, credential->user);
        GetEmailForLogin(context_.Settings().GetText(AppleUserIdKey), credential);
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Sign in with Apple failed " + error.ToText());
        if (ERLM) ERLM->ShowErrorText();
      });
}

void AppleLoginManager::CheckCredentialStatusForUserId(const std::string& appleUserId) {
  _appleSignInClient->GetCredentialState(
      appleUserId,
      [this](AppleCredentialState state) {
        if (state == AppleCredentialState::Revoked) context_.Log().Log("Revoked Take back to register Screen!!");
        if (state == AppleCredentialState::Authorized) context_.Log().Log("Already have an account!!!");
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Error while trying to get credential state " + error.ToText());
        SetupLoginMenuForSignInWithApple();
      });
}

void AppleLoginManager::GetEmailForLogin(const std::string& appleUserId,
                                         const std::shared_ptr<const AppleCredential>& credential) {
  platform::Logger& log = context_.Log();
  if (!credential) {
    log.Log("NO CREDENTIALS RECEIVED Probably credential status for " + appleUserId + "was Authorized");
    return;
  }
  if (!credential->isAppleIdCredential) {
    log.Log("Unknown credentials for user " + credential->user);
    if (ERLM) ERLM->ShowErrorText();
    return;
  }
  log.Log("RECEIVED APPLE ID CREDENTIAL. YOU CAN LOGIN/CREATE A USER WITH THIS");
  log.Log("Username: " + credential->user);
  if (ERLM) ERLM->CheckEmail(credential->user, credential->identityToken);
}

}  // namespace brisk::app::accounts
