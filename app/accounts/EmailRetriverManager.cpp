#include "app/accounts/EmailRetriverManager.h"

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app::accounts {

void EmailRetriverManager::Start() {
  if (ErrorText) ErrorText->SetText({});
}

void EmailRetriverManager::Update() {
  if (ContinueButton && EmailInput) ContinueButton->interactable = !EmailInput->Text().empty();
}

void EmailRetriverManager::EmailEntered() {
  UserEmail = EmailInput ? EmailInput->Text() : std::string();
  CheckEmail(UserEmail, {}, {}, {});
}

void EmailRetriverManager::CheckEmail(std::string Email, std::string name, std::string surname,
                                      std::string useridFGA) {
  context_.Log().Log("User Email: " + Email);
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::PlayerEmail, Email);
  settings.SetText(keys::PlayerName, name);
  settings.SetText(keys::PlayerSurname, surname);
  settings.SetText(keys::PlayerIDFGA, useridFGA);
  if (LS) LS->Loadscene(std::string(screens::RegisteComplete));
}

void EmailRetriverManager::ShowErrorText() {
  if (ErrorText) ErrorText->SetText("Something went wrong please try again");
}

engine::Routine EmailRetriverManager::UserRevoked() {
  if (ErrorText) ErrorText->SetText("Something went wrong please re-register");
  co_await engine::WaitForSeconds{0.3f};
  if (LS) LS->Loadscene(std::string(screens::LandingScreen));
}

engine::Routine EmailRetriverManager::UserFound() {
  if (ErrorText) ErrorText->SetText("User exists please login");
  co_await engine::WaitForSeconds{3.0f};
  if (ErrorText) ErrorText->SetText({});
}

}  // namespace brisk::app::accounts
