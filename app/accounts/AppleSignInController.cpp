/*
 * Runs the exchange with Apple's sign-in client and leaves the screen-specific answers to virtual
 * methods. Start makes the client where the platform supports it, then either hides the button or
 * registers the revocation callback and calls OnLoginMenuReady. A null client therefore marks an
 * unsupported platform. Logins and state queries answer through callbacks, which lead on to the
 * derived controller.
 */
#include "app/accounts/AppleSignInController.h"

namespace brisk::app::accounts {

void AppleSignInController::Start() {
  platform::SignInWithApple& service = context_.AppleSignIn();
  if (service.IsCurrentPlatformSupported()) _appleSignInClient = service.CreateClient();
  InitializeLoginMenu();
}

void AppleSignInController::Update() {
  if (_appleSignInClient) _appleSignInClient->Update();
}

void AppleSignInController::InitializeLoginMenu() {
  if (!_appleSignInClient) {
    SetupLoginMenuForUnsupportedPlatform();
    return;
  }
  _appleSignInClient->SetCredentialsRevokedCallback([this](const std::string& text) {
    context_.Log().Log("Received revoked callback " + text);
    // The partner controller is told first, then the identifier is dropped, so a later press no
    // longer finds a stored one.
    SetupLoginMenuForSignInWithApple();
    context_.Settings().DeleteKey(AppleUserIdKey);
  });
  OnLoginMenuReady();
}

void AppleSignInController::SetupLoginMenuForUnsupportedPlatform() {
  if (AppleSignInButton) AppleSignInButton->SetActive(false);
}

// Uses the client without a check, so callers must make sure there is one.
void AppleSignInController::LoginWithAppleId(CredentialUse use) {
  _appleSignInClient->LoginWithAppleId(
      AppleLoginScopes{true, true},
      [this, use = std::move(use)](std::shared_ptr<const AppleCredential> credential) {
        if (credential) context_.Settings().SetText(AppleUserIdKey, credential->user);
        // The identifier is read back from the settings, not from the credential: with a null
        // credential `use` still gets whatever identifier was stored before.
        use(context_.Settings().GetText(AppleUserIdKey), credential);
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Sign in with Apple failed " + error.ToText());
        ShowErrorText();
      });
}

void AppleSignInController::CheckCredentialStatusForUserId(const std::string& appleUserId) {
  _appleSignInClient->GetCredentialState(
      appleUserId,
      [this](AppleCredentialState state) {
        switch (state) {
          case AppleCredentialState::Revoked:
            context_.Log().Log("Revoked Take back to register Screen!!");
            break;
          case AppleCredentialState::Authorized:
            context_.Log().Log("Already have an account!!!");
            OnCredentialAuthorized();
            break;
          case AppleCredentialState::NotFound:
          // These two states change nothing on the screen and leave the stored identifier in
          // place.
          case AppleCredentialState::Transferred:
            break;
        }
      },
      [this](const AppleSignInError& error) {
        context_.Log().Warning("Error while trying to get credential state " + error.ToText());
        SetupLoginMenuForSignInWithApple();
      });
}

bool AppleSignInController::IsAppleIdCredential(const std::string& appleUserId,
                                                const std::shared_ptr<const AppleCredential>& credential) {
  platform::Logger& log = context_.Log();
  // A missing credential is only logged, while one of another kind also shows the player an error.
  // Callers must stop on false, since the credential may be null.
  if (!credential) {
    log.Log("NO CREDENTIALS RECEIVED Probably credential status for " + appleUserId + "was Authorized");
    return false;
  }
  if (!credential->isAppleIdCredential) {
    log.Log("Unknown credentials for user " + credential->user);
    ShowErrorText();
    return false;
  }
  log.Log("RECEIVED APPLE ID CREDENTIAL. YOU CAN LOGIN/CREATE A USER WITH THIS");
  log.Log("Username: " + credential->user);
  return true;
}

}  // namespace brisk::app::accounts
