/*
 * Passes registration details to the next screen through the settings store and the context's
 * identity token holder. A typed address goes from EmailEntered into CheckEmail with an empty
 * name, surname and id, while a caller that knows more calls CheckEmail directly. Everything is
 * written before the screen change is requested, so the form's data is in place by then.
 */
#include "app/accounts/EmailRetriverManager.h"

#include <utility>

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"

namespace brisk::app::accounts {

void EmailRetriverManager::Start() {
  if (ErrorText) ErrorText->SetText({});
}

void EmailRetriverManager::Update() {
  if (ContinueButton && EmailInput) ContinueButton->interactable = !EmailInput->Text().empty();
}

void EmailRetriverManager::EmailEntered() {
  UserEmail = widgets::TextOf(EmailInput);
  CheckEmail(UserEmail, {}, {}, {});
}

void EmailRetriverManager::CheckEmail(std::string Email, std::string name, std::string surname,
                                      std::string useridFGA, std::string identityToken) {
  context_.Log().Log("User Email: " + Email);
  platform::SettingsStore& settings = context_.Settings();
  // All four keys are written even when a value is empty, so the name or id of an earlier attempt
  // does not carry over into this one.
  settings.SetText(keys::PlayerEmail, Email);
  settings.SetText(keys::PlayerName, name);
  settings.SetText(keys::PlayerSurname, surname);
  // This needs the id intact, so it must stay ahead of the move into Hold.
  settings.SetText(keys::PlayerIDFGA, useridFGA);
  // Replaces the token of an earlier hand-over too: an e-mail registration holds none.
  context_.IdentityToken().Hold(std::move(useridFGA), std::move(identityToken));
  if (LS) LS->Loadscene(std::string(screens::RegisteComplete));
}

void EmailRetriverManager::ShowErrorText() {
  widgets::ShowStatus(ErrorText, "Something went wrong please try again");
}

engine::Routine<> EmailRetriverManager::UserRevoked() {
  widgets::ShowStatus(ErrorText, "Something went wrong please re-register");
  co_await engine::WaitForSeconds{0.3f};
  if (LS) LS->Loadscene(std::string(screens::LandingScreen));
}

engine::Routine<> EmailRetriverManager::UserFound() {
  widgets::ShowStatus(ErrorText, "User exists please login");
  co_await engine::WaitForSeconds{3.0f};
  if (ErrorText) ErrorText->SetText({});
}

}  // namespace brisk::app::accounts
