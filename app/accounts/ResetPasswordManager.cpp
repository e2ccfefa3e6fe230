/*
 * Runs the forgotten-password exchange in two separate steps, each a coroutine started by a
 * button. The first asks the server to mail a code; the second sends the code with the new
 * password, then signs in with that password and goes to the main menu. Both use the address read
 * in Start and report through the same message line.
 */
#include "app/accounts/ResetPasswordManager.h"

#include "app/accounts/DeviceKey.h"
#include "app/accounts/PasswordSignIn.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "engine/WaitCombinators.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"

namespace brisk::app::accounts {
namespace {

namespace replies = protocol::replies;

// What the player reads for each answer to a code request.
void ShowCodeAnswer(engine::Label* errorText, const std::string& reply) {
  // Replies are compared whole, so an empty or longer text falls through to the general error.
  if (reply == replies::kResetCodeSent) {
    widgets::ShowStatus(errorText, "A code is on its way. It works for 15 minutes.", true);
  } else if (reply == replies::kResetNoMail) {
    widgets::ShowStatus(errorText, "This server cannot send mail, so no code can be sent.");
  } else if (reply == replies::kResetTooManyRequests) {
    widgets::ShowStatus(errorText, "Too many codes were asked for from here. Try again in an hour.");
  } else {
    widgets::ShowStatus(errorText, "Error Please Try Again");
  }
}

}  // namespace

void ResetPasswordManager::Start() {
  if (ErrorText) ErrorText->SetText({});
  // Read once; a later change of the stored address does not reach this component.
  Email = context_.Settings().GetText(keys::Email);
}

void ResetPasswordManager::SendCode() { StartCoroutine(RequestCode()); }

void ResetPasswordManager::SetPassword() { StartCoroutine(Reset()); }

engine::Routine<> ResetPasswordManager::RequestCode() {
  widgets::ShowStatus(ErrorText, "Sending a code...");
  protocol::UrlForm form;
  form.Add(std::string(protocol::fields::kSignUpEmail), Email);
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kRequestResetCode), form);
  co_await engine::WaitFor(request);
  // On a failed request the message is already on the line, so the routine just ends.
  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  LogReply(context_, request->Outcome().text);
  ShowCodeAnswer(ErrorText, request->Outcome().text);
}

engine::Routine<> ResetPasswordManager::Reset() {
  namespace fields = protocol::fields;
  // Both inputs are copied before the first wait, so the password set and the one used to sign in
  // are the same even if the player types on meanwhile.
  const std::string code = widgets::TextOf(CodeInput);
  const std::string newPassword = widgets::TextOf(NewPasswordInput);
  // Only emptiness is tested here; a short code such as "123" is sent and left for the server to
  // judge.
  if (code.empty()) {
    widgets::ShowStatus(ErrorText, "Type the 6-digit code from the mail");
    co_return;
  }
  if (newPassword.empty()) {
    widgets::ShowStatus(ErrorText, "Choose a new password");
    co_return;
  }
  widgets::ShowStatus(ErrorText, "Setting the password...");
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpEmail), Email)
      .Add(std::string(fields::kResetCode), code)
      .Add(std::string(fields::kPassword), newPassword);
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kResetPassword), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  const std::string& reply = request->Outcome().text;
  LogReply(context_, reply);
  if (reply == replies::kResetCodeRefused) {
    widgets::ShowStatus(ErrorText, "That code is wrong or has expired. Send a new one?");
    co_return;
  }
  if (reply == replies::kResetPasswordMissing) {
    widgets::ShowStatus(ErrorText, "Choose a new password");
    co_return;
  }
  // Success is matched by its beginning, not whole as the refusals above are, because the device
  // key follows in the same reply.
  if (!reply.starts_with(replies::kPasswordReset)) {
    widgets::ShowStatus(ErrorText, "Error Please Try Again");
    co_return;
  }
  // The key the reset answered counts this phone's login apart from strangers' guesses.
  KeepDeviceKey(context_.Settings(), reply);
  // Must come after the device key is kept, since the sign-in reads that key from the settings and
  // sends it.
  const auto answer = co_await SignInWithPassword(context_, App().Workers(), Email, newPassword, ErrorText);
  if (answer != SignInAnswer::SignedIn) {
    // By now the new password is set, so a refused sign-in asks for a normal login. For NoAnswer
    // the request's own message is left standing.
    if (answer == SignInAnswer::Refused) widgets::ShowStatus(ErrorText, "Password set. Please log in with it.", true);
    co_return;
  }
  widgets::ShowStatus(ErrorText, "Password set", true);
  co_await engine::WaitForSeconds{0.5f};
  // Reached only with a stored session, so automatic login is never switched on by a reset whose
  // sign-in failed.
  context_.Settings().SetInt(keys::AutoLogin, 1);
  if (SceneChange) SceneChange->Loadscene(std::string(screens::MainMenu));
}

}  // namespace brisk::app::accounts
