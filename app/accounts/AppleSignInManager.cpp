/*
 * Feeds the registration form from an Apple credential, or tells a returning player that the
 * account exists. A button press takes one of two paths: with a stored identifier it queries the
 * state and, if authorized, tries a quick login; without one it starts a full login and passes on
 * the e-mail, name and token. Results reach the screen through ERM, and are dropped when it is not
 * wired.
 */
#include "app/accounts/AppleSignInManager.h"

#include <vector>

#include "app/accounts/EmailRetriverManager.h"
#include "app/core/SplitText.h"

namespace brisk::app::accounts {

void AppleSignInManager::SetupLoginMenuForSignInWithApple() {
  if (ERM) ERM->StartCoroutine(ERM->UserRevoked());
}

void AppleSignInManager::ShowErrorText() {
  if (ERM) ERM->ShowErrorText();
}

void AppleSignInManager::SignInWithApple() {
  if (!_appleSignInClient) return;
  platform::SettingsStore& settings = context_.Settings();
  if (settings.HasKey(AppleUserIdKey)) {
    CheckCredentialStatusForUserId(settings.GetText(AppleUserIdKey));
    return;
  }
  LoginWithAppleId([this](const std::string& appleUserId, const std::shared_ptr<const AppleCredential>& credential) {
    GetUserEmail(appleUserId, credential);
  });
}

// Reached only from the state query, so the client is known to exist here.
void AppleSignInManager::AttemptQuickLogin() {
  _appleSignInClient->QuickLogin(
      [this](std::shared_ptr<const AppleCredential> credential) {
        if (!credential || !credential->isAppleIdCredential) return;
        context_.Settings().SetText(AppleUserIdKey, credential->user);
        if (ERM) ERM->StartCoroutine(ERM->UserFound());
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Quick Login Failed " + error.ToText());
        SetupLoginMenuForSignInWithApple();
      });
}

void AppleSignInManager::GetUserEmail(const std::string& appleUserId,
                                      const std::shared_ptr<const AppleCredential>& credential) {
  if (!IsAppleIdCredential(appleUserId, credential)) return;
  // Apple supplies the e-mail and name only when a user first authorizes an app, so both are
  // optional and checked before use.
  if (!credential->email) return;
  if (!credential->fullName) {
    ShowErrorText();
    return;
  }
  // The form takes the full name's first two pieces between spaces.
  const std::vector<std::string> pieces = SplitAt(credential->fullName->ToText(), ' ');
  // "One Two Three" gives "One" and "Two" and drops the rest; a single word leaves the surname
  // empty.
  const std::string surname = pieces.size() > 1 ? pieces[1] : std::string();
  if (ERM) ERM->CheckEmail(*credential->email, pieces[0], surname, credential->user, credential->identityToken);
}

}  // namespace brisk::app::accounts
