#include <algorithm>
#include <string>

#include "app/accounts/AccountScreenParts.h"
#include "app/accounts/AccountScreens.h"
#include "app/accounts/LogoutScript.h"
#include "app/accounts/UpdateProfileScript.h"
#include "app/core/ScreenChrome.h"
#include "app/core/AppContext.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/SettingsExtras.h"

namespace brisk::app::accounts {
namespace {

// Where the notifications, sound and help rows start.
constexpr float kExtrasTop = 1765.0f;
// Between the two buttons of the footer row.
constexpr float kFooterGap = 24.0f;

}  // namespace

void BuildSettingsScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;
  LoadScene* switcher = chrome.loadScene;

  AddBackButtonTo(chrome, screens::MainMenu);
  widgets::AddTitle(root, "Title", "Settings", 220.0f);

  parts::AddSectionLabel(root, "ProfileLabel", "YOUR PROFILE", 400.0f);
  engine::TextInput& nameText = widgets::AddTextInput(root, "NameText", "Given name", false, 470.0f);
  engine::TextInput& emailText = widgets::AddTextInput(root, "EmailText", "E-mail address", false, 654.0f);
  // The name the winners show, under the profile; an account signed in before the server sent it
  // has none until its next login.
  if (const std::string handle = context.Settings().GetText(keys::Handle); !handle.empty()) {
    engine::Label& handleText = parts::AddSectionLabel(root, "HandleText", "Winners see you as @" + handle, 805.0f);
    handleText.SetBold(false);
    handleText.colour = theme::kPrimary;
  }
  parts::MakeDisplayOnly(nameText);
  parts::MakeDisplayOnly(emailText);

  parts::AddSectionLabel(root, "PasswordLabel", "CHANGE PASSWORD", 880.0f);
  engine::TextInput& oldPassword = widgets::AddTextInput(root, "OldPassword", "Current password", true, 950.0f);
  engine::TextInput& newPassword = widgets::AddTextInput(root, "NewPassword", "New password", true, 1134.0f);
  engine::TextInput& confirmPassword =
      widgets::AddTextInput(root, "ConfirmPassword", "Repeat the new password", true, 1318.0f);
  for (engine::TextInput* input : {&oldPassword, &newPassword, &confirmPassword}) parts::LimitLength(*input, 128);
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", 1440.0f);
  engine::Button& change = widgets::AddPrimaryButton(root, "ChangePasswordButton", "Change password", 1536.0f);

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
  parts::AddSectionLabel(root, "HelpLabel", "NOTIFICATIONS, SOUND AND HELP", 1705.0f);
  menus::AddSettingsExtras(root, *chrome.sceneManager, context, kExtrasTop);

  // Under the extras, which are taller than the gap above the start screen's footer button: one row
  // of small pills, as the links are, so that it ends above the foot of the screen.
  const float footerTop = std::max(parts::kFooterButtonTop, kExtrasTop + menus::kSettingsExtrasHeight + kFooterGap);
  engine::GameObject& footer = root.AddChild("FooterButtons");
  widgets::PlaceRow(footer.Rect(), footerTop, menus::kSettingsRowHeight, theme::kScreenMargin - kFooterGap * 0.5f);
  engine::Button& historyButton = menus::AddSmallPill(footer, "WalletHistoryButton", "Wallet history");
  widgets::PlaceColumn(historyButton.Rect(), 0, 2, kFooterGap);
  historyButton.onClick = [&context, switcher] {
    context.WalletHistoryReturn() = std::string(screens::SettingsScene);
    switcher->Loadscene(std::string(screens::WalletHistory));
  };
  engine::Button& logoutButton = menus::AddSmallPill(footer, "LogoutButton", "Log out");
  widgets::PlaceColumn(logoutButton.Rect(), 1, 2, kFooterGap);
  logoutButton.onClick = [&logout] { logout.logout(); };
}

}  // namespace brisk::app::accounts
