#include "app/accounts/ConfirmPasswordManager.h"

#include "app/accounts/DeviceKey.h"
#include "app/accounts/PasswordVerifier.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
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

engine::Routine<> ConfirmPasswordManager::Check() {
  namespace fields = protocol::fields;
  const std::string typed = widgets::TextOf(password);
  // Shown through the server's check and the making of the verifier on the worker pool.
  widgets::ShowStatus(ErrorText, "Signing in...");
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpEmail), Email)
      .Add(std::string(fields::kPassword), typed)
      .Add(std::string(fields::kDeviceKey), context_.Settings().GetText(keys::DeviceKey));
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kConfirmLogin), form);
  co_await engine::WaitFor(request);

  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  const std::string& reply = request->Outcome().text;
  LogReply(context_, reply);
  const std::string token = protocol::GetDataValue(reply, protocol::tags::kToken);
  if (token.empty()) {
    widgets::ShowStatus(ErrorText, "Password Incorrect Please Try Again");
    co_await engine::WaitForSeconds{3.0f};
    if (ErrorText) ErrorText->SetText({});
    co_return;
  }
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::Token, token);
  settings.SetText(keys::Handle, protocol::GetDataValue(reply, protocol::tags::kHandle));
  KeepDeviceKey(settings, reply);
  widgets::ShowStatus(ErrorText, "Signing in...");  // the answer cleared it; the hash takes a moment
  auto verifier = MakePasswordVerifierInBackground(App().Workers(), typed);
  Password = co_await std::move(verifier);
  settings.SetText(keys::Pass, Password);
  widgets::ShowStatus(ErrorText, "Success", true);
  co_await engine::WaitForSeconds{0.5f};
  settings.SetInt(keys::AutoLogin, 1);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::MainMenu));
}

}  // namespace brisk::app::accounts
