#include "app/accounts/ConfirmPasswordManager.h"

#include "app/accounts/AccountRequests.h"
#include "app/accounts/PasswordVerifier.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"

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

engine::Routine ConfirmPasswordManager::Check() {
  namespace fields = protocol::fields;
  const std::string typed = password ? password->Text() : std::string();
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpEmail), Email).Add(std::string(fields::kPassword), typed);
  platform::HttpRequestPtr request = context_.Http().PostForm(
      context_.ServerUrl(protocol::endpoints::kConfirmLogin), form, kRequestTimeoutSeconds);
  co_await engine::WaitFor(request);

  const platform::HttpOutcome& outcome = request->Outcome();
  if (outcome.networkError) {
    context_.Log().Log(outcome.errorText);
    if (ErrorText) ErrorText->SetText(NetworkErrorMessage(outcome));
    co_return;
  }
  context_.Log().Log(ReplyForLog(outcome.text));
  const std::string token = protocol::GetDataValue(outcome.text, "Token:");
  if (token.empty()) {
    if (ErrorText) ErrorText->SetText("Password Incorrect Please Try Again");
    co_await engine::WaitForSeconds{3.0f};
    if (ErrorText) ErrorText->SetText({});
    co_return;
  }
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::Token, token);
  Password = MakePasswordVerifier(typed);
  settings.SetText(keys::Pass, Password);
  if (ErrorText) ErrorText->SetText("Success");
  co_await engine::WaitForSeconds{0.5f};
  settings.SetInt(keys::AutoLogin, 1);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::MainMenu));
}

}  // namespace brisk::app::accounts
