/*
 * Lays out the forgotten-password form and connects it to its manager. The inputs and the message
 * line are created first, because the manager receives pointers to them; the two buttons then call
 * its SendCode and SetPassword. Leaving after success is the manager's work, through the switcher
 * it is given.
 */
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/ResetPasswordManager.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void BuildResetPasswordScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;

  AddBackButtonTo(chrome, screens::LoginConfirm);
  parts::AddLockEmblem(root);
  // Used for the heading only; the manager reads the same key itself when it starts.
  const std::string email = context.Settings().GetText(keys::Email);
  parts::AddHeading(root, "Forgot password?", "We mail a code to " + email + " to set a new password with.");

  engine::Button& send = widgets::AddSecondaryButton(root, "SendCodeButton", "Send code", 860.0f);
  engine::TextInput& code = widgets::AddTextInput(root, "CodeInput", "6-digit code from the mail", false, 1060.0f);
  // Six characters at most, the length the placeholder asks for; fewer can still be entered.
  parts::LimitLength(code, 6);
  engine::TextInput& newPassword = widgets::AddTextInput(root, "NewPasswordInput", "New password", true, 1220.0f);
  // The same limit as the login screen's password input, so a password accepted here can be typed
  // there in full.
  parts::LimitLength(newPassword, 128);
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", 1385.0f);
  engine::Button& set = widgets::AddPrimaryButton(root, "SetPasswordButton", "Set password", 1500.0f);

  auto& manager = chrome.sceneManager->AddComponent<ResetPasswordManager>(context);
  manager.SceneChange = chrome.loadScene;
  manager.ErrorText = &errorText;
  manager.CodeInput = &code;
  manager.NewPasswordInput = &newPassword;
  send.onClick = [&manager] { manager.SendCode(); };
  set.onClick = [&manager] { manager.SetPassword(); };
}

}  // namespace brisk::app::accounts
