/*
 * Lays out the login screen and joins two ways in to one EmailLoginManager. The continue button
 * calls it directly, while AppleLoginManager holds a pointer to it. The shared e-mail step
 * supplies the widgets, so it is built before the manager is wired.
 */
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/AppleLoginManager.h"
#include "app/accounts/EmailLoginManager.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void BuildLoginScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::LandingScreen);
  parts::AddEmblem(root, "\u2192");
  parts::AddHeading(root, "Welcome back", "Log in with the e-mail address you registered with.");

  const parts::EmailStep step = parts::AddEmailStep(root);

  auto& login = chrome.sceneManager->AddComponent<EmailLoginManager>(context);
  login.LS = switcher;
  // The members of step are references, which is why a const step still gives non-const pointers.
  // They point at the widgets themselves and do not depend on this local struct.
  login.ErrorText = &step.errorText;
  login.EmailInput = &step.emailInput;
  login.ContinueButton = &step.continueButton;
  step.continueButton.onClick = [&login] { login.EmailEntered(); };

  auto& apple = chrome.sceneManager->AddComponent<AppleLoginManager>(context);
  apple.ERLM = &login;
  apple.AppleSignInButton =
      &parts::AddAppleSignInPanel(root, 1330.0f, [&apple] { apple.SignInWithAppleButtonPressed(); });

  parts::AddRewardNote(root, "Your tickets and coins are kept safe for you.", parts::kNoteTop);
  parts::AddFooter(root, "New to Brisklane?", "RegisterButton", "Register").onClick = [switcher] {
    switcher->Loadscene(std::string(screens::Register));
  };
}

}  // namespace brisk::app::accounts
