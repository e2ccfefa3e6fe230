#include "app/accounts/UpdateProfileScript.h"

#include "app/accounts/PasswordVerifier.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::accounts {
namespace {

std::string TextOf(const engine::TextInput* input) { return input ? input->Text() : std::string(); }

}  // namespace

void UpdateProfileScript::Start() {
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  Password = settings.GetText(keys::Pass);
  Token = settings.GetText(keys::Token);
  if (Nametxt) Nametxt->SetText(Name);
  if (Emailtxt) Emailtxt->SetText(Email);
  if (ErrorText) ErrorText->SetText({});
}

void UpdateProfileScript::ChangePassword() {
  const std::string oldpass = TextOf(Oldpassword);
  if (!PasswordMatches(oldpass, Password)) {
    if (ErrorText) ErrorText->SetText("Old Password Is Incorrect");
    return;
  }
  const std::string newpass = TextOf(Newpassword);
  if (newpass != TextOf(Confirmpassword)) {
    if (ErrorText) ErrorText->SetText("Passwords Do Not Match");
    return;
  }
  StartCoroutine(UpdatePassword(UserID, Email, newpass, oldpass));
}

engine::Routine UpdateProfileScript::UpdatePassword(std::string userid, std::string email, std::string newpass,
                                                    std::string oldpass) {
  namespace fields = protocol::fields;
  if (ErrorText) ErrorText->SetText("Sending...");
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid))
      .Add(std::string(fields::kUserEmail), std::move(email))
      .Add(std::string(fields::kPassword), newpass)
      .Add(std::string(fields::kOldPassword), std::move(oldpass))
      .Add(std::string(fields::kToken), Token);
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUpdatePassword), form);
  co_await engine::WaitFor(request);

  // A failure is only logged: the screen keeps "Sending..." and the old password stays in force.
  if (!AnswerArrived(context_, request->Outcome(), nullptr)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  Password = MakePasswordVerifier(newpass);
  context_.Settings().SetText(keys::Pass, Password);
  if (ErrorText) ErrorText->SetText("Done");
  co_await engine::WaitForSeconds{1.0f};
  if (SceneChange) SceneChange->Loadscene(std::string(screens::SettingsScene));
}

}  // namespace brisk::app::accounts
