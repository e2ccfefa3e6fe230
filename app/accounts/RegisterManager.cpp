/*
 * Stores the address under its own key before it asks for the details form; with no switcher
 * wired, the address is still stored and the screen stays.
 */
#include "app/accounts/RegisterManager.h"

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void RegisterManager::CheckEmail(std::string Email) {
  context_.Log().Log("User Email: " + Email);
  UserEmail = Email;
  context_.Settings().SetText(keys::UserEmail, Email);
  if (LS) LS->Loadscene(std::string(screens::RegisteComplete));
}

void RegisterManager::ShowErrorText() {
  widgets::ShowStatus(ErrorText, "Something went wrong please try again");
}

}  // namespace brisk::app::accounts
