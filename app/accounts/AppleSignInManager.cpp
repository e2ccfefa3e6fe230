#include "app/accounts/AppleSignInManager.h"

#include <vector>

#include "app/accounts/EmailRetriverManager.h"

namespace brisk::app::accounts {
namespace {

// The full name's text split at every space, as the form takes its first two pieces.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', start)) {
    pieces.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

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
  if (!credential->email) return;
  if (!credential->fullName) {
    ShowErrorText();
    return;
  }
  const std::vector<std::string> pieces = SplitAtSpaces(credential->fullName->ToText());
  const std::string surname = pieces.size() > 1 ? pieces[1] : std::string();
  if (ERM) ERM->CheckEmail(*credential->email, pieces[0], surname, credential->user);
}

}  // namespace brisk::app::accounts
