/*
 * Logs a player in with an Apple credential by passing its user identifier and identity token to
 * the e-mail login controller. The base class runs the exchange with the client and calls back
 * into the overrides here, which do nothing when ERLM is not wired.
 */
#include "app/accounts/AppleLoginManager.h"

#include "app/accounts/EmailLoginManager.h"

namespace brisk::app::accounts {

// Runs only once a client exists, which the state query needs because it uses the client
// unchecked.
void AppleLoginManager::OnLoginMenuReady() {
  platform::SettingsStore& settings = context_.Settings();
  if (settings.HasKey(AppleUserIdKey)) CheckCredentialStatusForUserId(settings.GetText(AppleUserIdKey));
}

void AppleLoginManager::SetupLoginMenuForSignInWithApple() {
  if (ERLM) ERLM->StartCoroutine(ERLM->UserRevoked());
}

void AppleLoginManager::ShowErrorText() {
  if (ERLM) ERLM->ShowErrorText();
}

void AppleLoginManager::SignInWithApple() {
  if (!_appleSignInClient) return;
  LoginWithAppleId([this](const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential) {
    GetEmailForLogin(appleUserId, credential);
  });
}

void AppleLoginManager::GetEmailForLogin(const std::string& appleUserId,
                                         const std::shared_ptr<const AppleCredential>& credential) {
  if (!IsAppleIdCredential(appleUserId, credential)) return;
  if (ERLM) ERLM->CheckEmail(credential->user, credential->identityToken);
}

}  // namespace brisk::app::accounts
