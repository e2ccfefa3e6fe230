/*
 * Runs two logins that share one record parser. An e-mail goes through EmailEntered, SendEmail and
 * GoConfirmEmail to the password screen; an external id goes through CheckEmail, SendData and
 * GetName straight to the main menu. Both exchanges leave the reply in `wwwText`, which
 * StoreRecord then reads, so that member must be set before either finishing method runs. The
 * settings carry the result to the next screen, and are therefore written before the scene change.
 */
#include "app/accounts/EmailLoginManager.h"

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"

namespace brisk::app::accounts {

void EmailLoginManager::Start() {
  if (ErrorText) ErrorText->SetText({});
  // Arriving from a refused session: the address is filled in and the reason shown.
  if (auto ended = context_.LastEndedSession().Take()) {
    if (EmailInput != nullptr) EmailInput->SetText(ended->email);
    widgets::ShowStatus(ErrorText, ended->reason);
  }
}

void EmailLoginManager::Update() {
  if (!ContinueButton || !EmailInput) return;
  // Checked on each update, so the button follows the input as it is typed in or cleared.
  // `UserEmail` keeps the last address that was not empty.
  ContinueButton->interactable = !EmailInput->Text().empty();
  if (ContinueButton->interactable) UserEmail = EmailInput->Text();
}

void EmailLoginManager::EmailEntered() {
  UserEmail = widgets::TextOf(EmailInput);
  StartCoroutine(SendEmail(UserEmail));
}

// The address is taken by value because the routine outlives the call that starts it: its frame
// owns the text across the waits.
engine::Routine<> EmailLoginManager::SendEmail(std::string email) {
  widgets::ShowStatus(ErrorText, "Signing in...");
  context_.Log().Log("Checking If user exists");
  protocol::UrlForm form;
  form.Add(std::string(protocol::fields::kSignUpEmail), std::move(email));
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUserLoginEmail), form);
  co_await engine::WaitFor(request);

  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  // The unknown-user reply must match in full. Any other text that is not empty goes on to
  // StoreRecord, which has the last word on whether it is a record.
  if (wwwText == protocol::replies::kError) {
    // Awaited and not started separately, so this exchange ends only after the message has been up
    // for its 3 seconds.
    co_await ShowUnknownUser();
  } else if (wwwText.empty()) {
    widgets::ShowStatus(ErrorText, "Error Try Again");
  } else {
    GoConfirmEmail();
  }
}

engine::Routine<> EmailLoginManager::ShowUnknownUser() {
  widgets::ShowStatus(ErrorText, "User does not exist Please register");
  co_await engine::WaitForSeconds{3.0f};
  if (ErrorText) ErrorText->SetText({});
}

void EmailLoginManager::CheckEmail(std::string useridFGA, std::string identityToken) {
  context_.Settings().SetText(keys::PlayerIDFGA, useridFGA);
  context_.Log().Log("ID!!!!!!!!!!!" + useridFGA);
  // The moves come last because the two lines above still need the id.
  StartCoroutine(SendData(std::move(useridFGA), std::move(identityToken)));
}

engine::Routine<> EmailLoginManager::SendData(std::string userfgastring, std::string identityToken) {
  namespace fields = protocol::fields;
  widgets::ShowStatus(ErrorText, "Signing in...");
  context_.Log().Log("Checking If user exists");
  protocol::UrlForm form;
  form.Add(std::string(fields::kExternalId), std::move(userfgastring))
      .Add(std::string(fields::kIdentityToken), std::move(identityToken));
  platform::HttpRequestPtr request =
      PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUserLoginFGA), form);
  co_await engine::WaitFor(request);

  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  if (wwwText.empty()) {
    widgets::ShowStatus(ErrorText, "Error Try Again");
  } else {
    GetName();
  }
}

// The members are overwritten before the "UserID:" check, the settings only after it. A reply
// without that tag thus replaces values such as `userIDstring` but leaves the stored player as it
// was.
bool EmailLoginManager::StoreRecord() {
  if (wwwText.empty()) return false;
  protocol::AccountRecord record = protocol::AccountRecord::Read(wwwText);
  statusstring = std::move(record.done);
  userIDstring = std::move(record.userID);
  namestring = std::move(record.name);
  surnametring = std::move(record.surname);
  emailtring = std::move(record.email);
  Ticket = std::move(record.tickets);
  Coin = std::move(record.coins);
  tokenstring = std::move(record.token);
  handle_ = std::move(record.handle);
  if (wwwText.find(protocol::tags::kUserID) == std::string::npos) return false;

  platform::SettingsStore& settings = context_.Settings();
  // Written without testing for empty values, so an earlier player's token or totals are replaced
  // even when this record has none.
  settings.SetText(keys::UserID, userIDstring);
  settings.SetText(keys::Name, namestring);
  settings.SetText(keys::Surname, surnametring);
  settings.SetText(keys::Email, emailtring);
  // The record carries no password material: an earlier player's verifier must not stay behind.
  // The e-mail login stores a fresh one once the server has confirmed the typed password.
  settings.SetText(keys::Pass, "");
  settings.SetText(keys::Token, tokenstring);
  settings.SetText(keys::Handle, handle_);
  settings.SetText(keys::TicketTotal, Ticket);
  settings.SetText(keys::CoinTotal, Coin);
  return true;
}

void EmailLoginManager::GetName() {
  if (!StoreRecord()) return;
  // The external id login has no password step after it, so auto-login is armed here, once the
  // record is stored.
  context_.Settings().SetInt(keys::AutoLogin, 1);
  if (LS) LS->Loadscene(std::string(screens::MainMenu));
}

// Leaves auto-login alone: ConfirmPasswordManager arms it after the server has accepted the
// password, using the e-mail stored here.
void EmailLoginManager::GoConfirmEmail() {
  if (!StoreRecord()) return;
  if (LS) LS->Loadscene(std::string(screens::LoginConfirm));
}

void EmailLoginManager::ShowErrorText() {
  widgets::ShowStatus(ErrorText, "Something went wrong please try again");
}

// A routine and not a plain call, because the message needs its 0.3 seconds on screen before the
// scene changes.
engine::Routine<> EmailLoginManager::UserRevoked() {
  widgets::ShowStatus(ErrorText, "Something went wrong please re-register");
  co_await engine::WaitForSeconds{0.3f};
  if (LS) LS->Loadscene(std::string(screens::LandingScreen));
}

}  // namespace brisk::app::accounts
