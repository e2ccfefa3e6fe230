#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/LogoutScript.h"
#include "app/accounts/UpdateProfileScript.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/SettingsExtras.h"

namespace brisk::app::accounts {

void BuildSettingsScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::MainMenu);
  widgets::AddTitle(root, "Title", "Settings", 220.0f);

  parts::AddSectionLabel(root, "ProfileLabel", "YOUR PROFILE", 400.0f);
  engine::TextInput& nameText = widgets::AddTextInput(root, "NameText", "Given name", false, 470.0f);
  engine::TextInput& emailText = widgets::AddTextInput(root, "EmailText", "E-mail address", false, 654.0f);
  parts::MakeDisplayOnly(nameText);
  parts::MakeDisplayOnly(emailText);

  parts::AddSectionLabel(root, "PasswordLabel", "CHANGE PASSWORD", 880.0f);
  engine::TextInput& oldPassword = widgets::AddTextInput(root, "OldPassword", "Current password", true, 950.0f);
  engine::TextInput& newPassword = widgets::AddTextInput(root, "NewPassword", "New password", true, 1134.0f);
  engine::TextInput& confirmPassword =
      widgets::AddTextInput(root, "ConfirmPassword", "Repeat the new password", true, 1318.0f);
  for (engine::TextInput* input : {&oldPassword, &newPassword, &confirmPassword}) parts::LimitLength(*input, 128);
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", 1466.0f);
  engine::Button& change = widgets::AddPrimaryButton(root, "ChangePasswordButton", "Change password", 1560.0f);

  auto& profile = chrome.sceneManager->AddComponent<UpdateProfileScript>(context);
  profile.SceneChange = switcher;
  profile.ErrorText = &errorText;
  profile.Nametxt = &nameText;
  profile.Emailtxt = &emailText;
  profile.Oldpassword = &oldPassword;
  profile.Newpassword = &newPassword;
  profile.Confirmpassword = &confirmPassword;
  change.onClick = [&profile] { profile.ChangePassword(); };

  auto& logout = chrome.sceneManager->AddComponent<LogoutScript>(context);
  logout.SceneChange = switcher;
  parts::AddSectionLabel(root, "HelpLabel", "NOTIFICATIONS AND HELP", 1750.0f);
  menus::AddSettingsExtras(root, *chrome.sceneManager, context, 1810.0f);

  // Below the extras' last row, lower than the other screens' footer button.
  engine::Button& logoutButton = widgets::AddSecondaryButton(root, "LogoutButton", "Log out", 2236.0f);
  logoutButton.onClick = [&logout] { logout.logout(); };
}

}  // namespace brisk::app::accounts
