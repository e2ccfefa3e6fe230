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

void AppleSignInManager::Start() {
  if (service_.IsCurrentPlatformSupported()) _appleSignInClient = service_.CreateClient();
  InitializeLoginMenu();
}

void AppleSignInManager::Update() {
  if (_appleSignInClient) _appleSignInClient->Update();
}

void AppleSignInManager::SignInWithAppleButtonPressed() { SignInWithApple(); }

void AppleSignInManager::InitializeLoginMenu() {
  if (!_appleSignInClient) {
    SetupLoginMenuForUnsupportedPlatform();
    return;
  }
  _appleSignInClient->SetCredentialsRevokedCallback([this](const std::string& text) {
    context_.Log().Log("Received revoked callback " + text);
    SetupLoginMenuForSignInWithApple();
    context_.Settings().DeleteKey(AppleUserIdKey);
  });
}

void AppleSignInManager::SetupLoginMenuForUnsupportedPlatform() {
  if (AppleSignInButton) AppleSignInButton->SetActive(false);
}

void AppleSignInManager::SetupLoginMenuForSignInWithApple() {
  if (ERM) ERM->StartCoroutine(ERM->UserRevoked());
}

void AppleSignInManager::SignInWithApple() {
  if (!_appleSignInClient) return;
  platform::SettingsStore& settings = context_.Settings();
  if (settings.HasKey(AppleUserIdKey)) {
    CheckCredentialStatusForUserId(settings.GetText(AppleUserIdKey));
    return;
  }
  _appleSignInClient->LoginWithAppleId(
      AppleLoginScopes{true, true},
      [this](std::shared_ptr<const AppleCredential> credential) {
        if (credential) context_.Settings().SetText(AppleUserIdKey, credential->user);
        GetUserEmail(context_.Settings().GetText(AppleUserIdKey), credential);
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Sign in with Apple failed " + error.ToText());
        if (ERM) ERM->ShowErrorText();
      });
}

void AppleSignInManager::CheckCredentialStatusForUserId(const std::string& appleUserId) {
  _appleSignInClient->GetCredentialState(
      appleUserId,
      [this](AppleCredentialState state) {
        switch (state) {
          case AppleCredentialState::Revoked:
            context_.Log().Log("Revoked Take back to register Screen!!");
            break;
          case AppleCredentialState::Authorized:
            context_.Log().Log("Already have an account!!!");
            AttemptQuickLogin();
            break;
          case AppleCredentialState::NotFound:
          case AppleCredentialState::Transferred:
            break;
        }
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Error while trying to get credential state " + error.ToText());
        SetupLoginMenuForSignInWithApple();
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
  platform::Logger& log = context_.Log();
  if (!credential) {
    log.Log("NO CREDENTIALS RECEIVED Probably credential status for " + appleUserId + "was Authorized");
    return;
  }
  if (!credential->isAppleIdCredential) {
    log.Log("Unknown credentials for user " + credential->user);
    if (ERM) ERM->ShowErrorText();
    return;
  }
  log.Log("RECEIVED APPLE ID CREDENTIAL. YOU CAN LOGIN/CREATE A USER WITH THIS");
  log.Log("Username: " + credential->user);
  if (!credential->email) return;
  if (!credential->fullName) {
    if (ERM) ERM->ShowErrorText();
    return;
  }
  const std::vector<std::string> pieces = SplitAtSpaces(credential->fullName->ToText());
  const std::string surname = pieces.size() > 1 ? pieces[1] : std::string();
  if (ERM) ERM->CheckEmail(*credential->email, pieces[0], surname, credential->user);
}

}  // namespace brisk::app::accounts
