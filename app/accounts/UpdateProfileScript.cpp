#include "app/accounts/UpdateProfileScript.h"

#include "app/accounts/DeviceKey.h"
#include "app/accounts/PasswordVerifier.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"

namespace brisk::app::accounts {
namespace {

using widgets::TextOf;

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
  // While a check runs, a second press would only start a second hash of the same entries.
  if (!passwordCheck_.IsDone()) return;
  passwordCheck_ = StartCoroutine(CheckEntries(TextOf(Oldpassword), TextOf(Newpassword), TextOf(Confirmpassword)));
}

engine::Routine<> UpdateProfileScript::CheckEntries(std::string oldpass, std::string newpass, std::string confirm) {
  // The check of the old password hashes it on the worker pool; the screen is busy from here on.
  widgets::ShowStatus(ErrorText, "Sending...");
  auto match = PasswordMatchesInBackground(App().Workers(), oldpass, Password);
  if (!co_await std::move(match)) {
    widgets::ShowStatus(ErrorText, "Old Password Is Incorrect");
    co_return;
  }
  if (newpass != confirm) {
    widgets::ShowStatus(ErrorText, "Passwords Do Not Match");
    co_return;
  }
  // The server refuses an empty password; say so here rather than after a round trip.
  if (newpass.empty()) {
    widgets::ShowStatus(ErrorText, std::string(kNewPasswordEmpty));
    co_return;
  }
  co_await UpdatePassword(UserID, Email, std::move(newpass), std::move(oldpass));
}

engine::Routine<> UpdateProfileScript::UpdatePassword(std::string userid, std::string email, std::string newpass,
                                                    std::string oldpass) {
  namespace fields = protocol::fields;
  widgets::ShowStatus(ErrorText, "Sending...");
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid))
      .Add(std::string(fields::kUserEmail), std::move(email))
      .Add(std::string(fields::kPassword), newpass)
      .Add(std::string(fields::kOldPassword), std::move(oldpass))
      .Add(std::string(fields::kToken), Token)
      .Add(std::string(fields::kDeviceKey), context_.Settings().GetText(keys::DeviceKey));
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUpdatePassword), form);
  co_await engine::WaitFor(request);

  // A failure is only logged: the screen keeps "Sending..." and the old password stays in force.
  if (!AnswerArrived(context_, request->Outcome(), nullptr)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  if (IsSessionRefused(wwwText)) {
    co_await EndRefusedSession(context_, ErrorText, SceneChange);
    co_return;
  }
  // The server's only answer for a change it made, with this device's new key; anything else (its
  // "Error", an empty reply) means it kept the old password.
  if (!IsPasswordUpdated(wwwText)) {
    // The server kept the old password, so "Pass" keeps the verifier that matches it.
    widgets::ShowStatus(ErrorText, std::string(kGeneralMessage));
    co_return;
  }
  // The change revoked every other key of the player, so this one is the device's allowance now.
  KeepDeviceKey(context_.Settings(), wwwText);
  auto verifier = MakePasswordVerifierInBackground(App().Workers(), newpass);
  Password = co_await std::move(verifier);
  context_.Settings().SetText(keys::Pass, Password);
  widgets::ShowStatus(ErrorText, "Done", true);
  co_await engine::WaitForSeconds{1.0f};
  if (SceneChange) SceneChange->Loadscene(std::string(screens::SettingsScene));
}

}  // namespace brisk::app::accounts
