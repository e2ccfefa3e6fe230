/*
 * Lays out the first registration screen, where an address or an Apple sign-in starts the sign-up.
 * EmailRetriverManager is the meeting point: the continue button calls it directly, and
 * AppleSignInManager holds a pointer to it. The manager is therefore added and wired before the
 * Apple component, and its widgets come from the shared e-mail step.
 */
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/AppleSignInManager.h"
#include "app/accounts/EmailRetriverManager.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void BuildRegisterScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::LandingScreen);
  parts::AddEmblem(root, "@");
  parts::AddHeading(root, "Create account", "Start with your e-mail address. Your details come next.");

  const parts::EmailStep step = parts::AddEmailStep(root);

  auto& retriever = chrome.sceneManager->AddComponent<EmailRetriverManager>(context);
  retriever.LS = switcher;
  retriever.ErrorText = &step.errorText;
  retriever.EmailInput = &step.emailInput;
  retriever.ContinueButton = &step.continueButton;
  // The capture refers to the component itself, not to the local name, so the handler can be used
  // after this function returns for as long as the component exists.
  step.continueButton.onClick = [&retriever] { retriever.EmailEntered(); };

  auto& apple = chrome.sceneManager->AddComponent<AppleSignInManager>(context);
  apple.ERM = &retriever;
  apple.AppleSignInButton =
      &parts::AddAppleSignInPanel(root, 1330.0f, [&apple] { apple.SignInWithAppleButtonPressed(); });

  parts::AddRewardNote(root, "New players start with 1 ticket and 10 coins.", parts::kNoteTop);
  parts::AddFooter(root, "Already have an account?", "LoginButton", "Log in").onClick = [switcher] {
    switcher->Loadscene(std::string(screens::Login));
  };
}

}  // namespace brisk::app::accounts
