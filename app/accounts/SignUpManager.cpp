#include "app/accounts/SignUpManager.h"

#include <utility>

#include "app/accounts/PasswordVerifier.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/ShownRefusal.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::accounts {
namespace {

using protocol::replies::kEmailInUse;
using protocol::replies::kInvalidEmail;
using widgets::TextOf;

bool IsEmpty(const engine::TextInput* input) { return TextOf(input).empty(); }

}  // namespace

SignUpManager::SignUpManager(AppContext& context)
    : context_(context), LoginURL(context.ServerUrl(protocol::endpoints::kSignUp)) {}

void SignUpManager::Start() {
  if (SubmitButton) SubmitButton->interactable = false;
  CanSendData = false;
  if (ErrorText) ErrorText->SetText({});
  const platform::SettingsStore& settings = context_.Settings();
  if (name) name->SetText(settings.GetText(keys::PlayerName));
  if (email) email->SetText(settings.GetText(keys::PlayerEmail));
  if (surname) surname->SetText(settings.GetText(keys::PlayerSurname));
  userIDFGAstring = settings.GetText(keys::PlayerIDFGA);
}

void SignUpManager::Update() {
  if (IsEmpty(name) || IsEmpty(surname) || IsEmpty(email) || IsEmpty(CellNo) || IsEmpty(password)) {
    Emptyfields = true;
    if (SubmitButton) SubmitButton->interactable = false;
    CanSendData = false;
    return;
  }
  Emptyfields = false;
  if (SubmitButton) SubmitButton->interactable = true;
  CanSendData = true;
  if (IsEmpty(referralcode)) return;
  HadReferral = true;
  // Rewritten every frame the code stands; a store write costs a file write, so only on change.
  platform::SettingsStore& settings = context_.Settings();
  if (settings.GetInt(keys::HadReferral) != 1) settings.SetInt(keys::HadReferral, 1);
  if (settings.GetText(keys::ReferralCode) != referralcode->Text()) {
    settings.SetText(keys::ReferralCode, referralcode->Text());
  }
}

void SignUpManager::SendData() {
  if (!CanSendData) return;
  if (Terms && !Terms->IsOn()) {
    if (TermMenu) TermMenu->SetActive(true);
    return;
  }
  StartCoroutine(SendData(TextOf(name), TextOf(surname), TextOf(email), TextOf(password), TextOf(referralcode),
                          userIDFGAstring, TextOf(CellNo)));
}

engine::Routine<> SignUpManager::SendData(std::string givenName, std::string familyName, std::string emailAddress,
                                        std::string typedPassword, std::string referral, std::string userfgastring,
                                        std::string cell) {
  namespace fields = protocol::fields;
  widgets::ShowStatus(ErrorText, "Sending...");
  context_.Log().Log("Start Search");
  // The server creates an account with an external sign-in id only with the provider's proof of it.
  std::string identityToken = context_.IdentityToken().For(userfgastring);
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpName), std::move(givenName))
      .Add(std::string(fields::kSignUpSurname), std::move(familyName))
      .Add(std::string(fields::kSignUpEmail), std::move(emailAddress))
      .Add(std::string(fields::kSignUpCell), std::move(cell))
      .Add(std::string(fields::kPassword), typedPassword)  // kept for the verifier
      .Add(std::string(fields::kReferralCode), std::move(referral))
      .Add(std::string(fields::kExternalId), std::move(userfgastring))
      .Add(std::string(fields::kIdentityToken), std::move(identityToken));
  platform::HttpRequestPtr request = PostFormToServer(context_, LoginURL, form);
  co_await engine::WaitFor(request);

  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  if (wwwText.empty()) {
    widgets::ShowStatus(ErrorText, "Error Try Again");
  } else if (wwwText == kEmailInUse || wwwText == kInvalidEmail) {
    widgets::ShowStatus(ErrorText, wwwText);
  } else if (protocol::GetDataValue(wwwText, protocol::tags::kUserID).empty()) {
    // A refusal ("Error", or "Error: " and the field at fault) creates no account: storing its
    // empty identity would log the player in as nobody.
    widgets::ShowStatus(ErrorText, ShownRefusal(wwwText, "Error Try Again"));
  } else {
    // The settings screen tests the old password against "Pass", so the new player needs the
    // verifier of the password the account was made with (the one sent, whatever the input holds now).
    widgets::ShowStatus(ErrorText, "Sending...");  // the answer cleared it; the hash takes a moment
    auto verifier = MakePasswordVerifierInBackground(App().Workers(), typedPassword);
    passwordVerifier_ = co_await std::move(verifier);
    GetName();
  }
}

void SignUpManager::GetName() {
  if (!wwwText.empty()) {
    protocol::AccountRecord record = protocol::AccountRecord::Read(wwwText);
    statusstring = std::move(record.done);
    userIDstring = std::move(record.userID);
    namestring = std::move(record.name);
    surnametring = std::move(record.surname);
    emailtring = std::move(record.email);
    tokenstring = std::move(record.token);
    handle_ = std::move(record.handle);
  }
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::UserID, userIDstring);
  settings.SetText(keys::Name, namestring);
  settings.SetText(keys::Surname, surnametring);
  settings.SetText(keys::Email, emailtring);
  settings.SetText(keys::Token, tokenstring);
  settings.SetText(keys::Handle, std::exchange(handle_, {}));
  // Empty when GetName runs without a sign-up of this form: an earlier player's verifier must not stay.
  settings.SetText(keys::Pass, std::exchange(passwordVerifier_, {}));
  settings.SetText(keys::TicketTotal, "1");
  settings.SetText(keys::CoinTotal, "10");
  settings.SetText(keys::CellNo, TextOf(CellNo));
  settings.SetInt(keys::AutoLogin, 1);
  settings.SetInt(keys::FirstLoad, 1);
  context_.IdentityToken().Forget();  // the account holds the sign-in id now; the token is spent
  if (SceneChange) SceneChange->Loadscene(std::string(screens::MainMenu));
}

}  // namespace brisk::app::accounts
