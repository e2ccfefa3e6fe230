/*
 * Builds the password step of a login: a heading, one password input, a message line and three
 * buttons. Log in runs CheckPassword on the manager component, which is handed the input and the
 * message line to work with; the other buttons only change the screen.
 */
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/ConfirmPasswordManager.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void BuildLoginConfirmScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::Login);
  parts::AddLockEmblem(root);
  // The address comes from the settings store, not from a parameter, so it must be stored before
  // this screen is built. With none stored the heading leaves the address out.
  const std::string email = context.Settings().GetText(keys::Email);
  parts::AddHeading(root, "Your password",
                    email.empty() ? std::string("Confirm it is you to finish logging in.")
                                  : "Confirm it is you to log in as " + email + ".");

  engine::TextInput& password = widgets::AddTextInput(root, "PasswordInput", "Password", true, 840.0f);
  parts::LimitLength(password, 128);
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", 1005.0f);
  engine::Button& confirm = widgets::AddPrimaryButton(root, "ConfirmButton", "Log in", 1120.0f);

  auto& manager = chrome.sceneManager->AddComponent<ConfirmPasswordManager>(context);
  manager.SceneChange = switcher;
  manager.ErrorText = &errorText;
  manager.password = &password;
  // The handler holds a reference, so the manager must live as long as the button can be pressed.
  confirm.onClick = [&manager] { manager.CheckPassword(); };
  widgets::AddSecondaryButton(root, "ForgotPasswordButton", "Forgot password?", 1340.0f).onClick = [switcher] {
    switcher->Loadscene(std::string(screens::ResetPassword));
  };

  parts::AddFooter(root, "Not you?", "OtherEmailButton", "Use another e-mail").onClick = [switcher] {
    switcher->Loadscene(std::string(screens::Login));
  };
}

}  // namespace brisk::app::accounts
