/*
 * Finishes an e-mail login: Start loads the identity that the e-mail step left in the settings,
 * and Check sends the typed password with that e-mail through SignInWithPassword, then branches on
 * the answer. EmailLoginManager must therefore have stored its record before this screen opens.
 */
#include "app/accounts/ConfirmPasswordManager.h"

#include "app/accounts/PasswordSignIn.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"

namespace brisk::app::accounts {

void ConfirmPasswordManager::Start() {
  if (ErrorText) ErrorText->SetText({});
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  Password = settings.GetText(keys::Pass);
}

void ConfirmPasswordManager::CheckPassword() { StartCoroutine(Check()); }

engine::Routine<> ConfirmPasswordManager::Check() {
  const auto answer = co_await SignInWithPassword(context_, App().Workers(), Email, widgets::TextOf(password), ErrorText);
  if (answer == SignInAnswer::NoAnswer) co_return;
  if (answer == SignInAnswer::Refused) {
    widgets::ShowStatus(ErrorText, "Password Incorrect Please Try Again");
    co_await engine::WaitForSeconds{3.0f};
    if (ErrorText) ErrorText->SetText({});
    co_return;
  }
  platform::SettingsStore& settings = context_.Settings();
  // Read again because the copy from Start predates this sign-in, which stores a fresh verifier.
  Password = settings.GetText(keys::Pass);
  widgets::ShowStatus(ErrorText, "Success", true);
  co_await engine::WaitForSeconds{0.5f};
  // Reached only past both early exits, so an unanswered or refused password does not arm
  // auto-login.
  settings.SetInt(keys::AutoLogin, 1);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::MainMenu));
}

}  // namespace brisk::app::accounts
