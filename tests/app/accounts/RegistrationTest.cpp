/*
 * Drives the two registration screens against a fake HTTP client: the e-mail step that hands its
 * text to the full form, and the form with its required fields, referral code, terms and sign-up
 * request. FillForm types the five required inputs and SubmitAccepted turns the terms on and
 * presses the button, so a test has to set the fake reply before it calls SubmitAccepted. The two
 * steps share their data through the stored settings. Snapshots of those settings show that a
 * failed sign-up writes nothing and that a successful one writes exactly the new player.
 */
#include <gtest/gtest.h>

#include "app/accounts/PasswordVerifier.h"
#include "app/accounts/SignUpManager.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::accounts {
namespace {

using platform::SettingsMap;

// The order matters in two places: FillForm pairs these names with its values by index, and a
// case's `emptied` is an index into this list. A new or moved input has to be changed in both.
constexpr const char* kFormInputs[] = {"NameInput", "SurnameInput", "EmailInput", "CellInput", "PasswordInput"};
// Fields are split by "|", and a name is split from its value by ":". The reply names no cell
// number, tickets or coins, so what is stored for those must come from the form or from the app.
constexpr char kCreatedReply[] =
    "Done:Success|UserID:42|Name:Ann|Surname:Lee|Email:ann@example.com|Token:tok-42|Handle:Ann4242";

class RegistrationTest : public test::AppTest {
 protected:
  void FillForm() {
    const char* values[] = {"Ann", "Lee", "ann@example.com", "0821234567", "pw 1"};
    for (int i = 0; i < 5; ++i) Type(kFormInputs[i], values[i]);
  }
  // Sets the toggle directly, without going through the terms panel. With the toggle off, the
  // press would open that panel and send nothing.
  void SubmitAccepted() {
    Control<engine::Toggle>("TermsToggle").SetIsOn(true);
    Press("SubmitButton");
  }
  std::string SignUpUrl() const { return Url(protocol::endpoints::kSignUp); }
};

TEST_F(RegistrationTest, EmailStepNeedsTextAndHandsItOverWithEmptyNames) {
  // A name left from earlier, to show that the e-mail step overwrites it with empty text.
  Settings().SetText(keys::PlayerName, "Old");
  Open(screens::Register);
  EXPECT_FALSE(Interactable("ContinueButton"));
  // Text of any shape makes the button active; this step does not check that it looks like an
  // address.
  Type("EmailInput", "not an address");
  EXPECT_TRUE(Interactable("ContinueButton"));
  Press("ContinueButton");
  ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
  EXPECT_EQ(Settings().GetText(keys::PlayerEmail), "not an address");
  EXPECT_EQ(Settings().GetText(keys::PlayerName), "");
  // Only the presence of the key is checked here, not its value.
  EXPECT_TRUE(Settings().HasKey(keys::PlayerIDFGA));
  RunFrame();
  EXPECT_EQ(Control<engine::TextInput>("EmailInput").Text(), "not an address");
  EXPECT_EQ(Control<engine::TextInput>("NameInput").Text(), "");
}

TEST_F(RegistrationTest, SubmitIsActiveExactlyWhenTheFiveRequiredFieldsHoldText) {
  struct Case {
    const char* label;
    int emptied;            // index of the required field left empty, -1 for none
    const char* spaces;     // typed into field 0 instead of a name
    const char* referral;   // typed before the others
    bool active;
  };
  const Case cases[] = {
      {"all filled", -1, nullptr, "", true},
      {"given name empty", 0, nullptr, "", false},
      {"family name empty", 1, nullptr, "", false},
      {"e-mail empty", 2, nullptr, "", false},
      {"cell empty", 3, nullptr, "", false},
      {"password empty", 4, nullptr, "", false},
      {"spaces only count as filled", -1, "   ", "", true},
      {"referral typed first", -1, nullptr, "REF1", true},
      {"only the referral", 0, nullptr, "REF1", false},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    Open(screens::RegisteComplete);
    // Typed before the required fields, so a referral code can neither make the button active by
    // itself nor keep it from becoming active later.
    Type("ReferralInput", c.referral);
    FillForm();
    if (c.spaces) Type("NameInput", c.spaces);
    // Emptied last, after the form was complete, so the button has to turn inactive again. For
    // example, `emptied` 3 clears CellInput after the five values were typed.
    if (c.emptied >= 0) Type(kFormInputs[c.emptied], "");
    EXPECT_EQ(Interactable("SubmitButton"), c.active);
  }
}

TEST_F(RegistrationTest, ReferralKeysFollowTheCodeTypedAfterAndStayWhenCleared) {
  Open(screens::RegisteComplete);
  FillForm();
  // Filling the required fields must not create the referral keys; only typing a code does.
  EXPECT_FALSE(Settings().HasKey(keys::HadReferral));
  Type("ReferralInput", "FRIEND7");
  EXPECT_EQ(Settings().GetInt(keys::HadReferral), 1);
  EXPECT_EQ(Settings().GetText(keys::ReferralCode), "FRIEND7");
  // Clearing the input does not undo the stored code. The request below reads the input instead,
  // so the two may differ from here on.
  Type("ReferralInput", "");
  EXPECT_EQ(Settings().GetInt(keys::HadReferral), 1);
  EXPECT_EQ(Settings().GetText(keys::ReferralCode), "FRIEND7");

  FakeHttp().SetReply(SignUpUrl(), platform::MakeHttpReply("Error"));
  SubmitAccepted();
  const auto calls = FakeHttp().CallsTo(SignUpUrl());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].form.Get("ReferralCodestring"), "") << "the request carries the input's current text";
}

TEST_F(RegistrationTest, TermsOffOpensTheTermsPanelAndSendsNothing) {
  Open(screens::RegisteComplete);
  FillForm();
  EXPECT_EQ(App().Find("TermMenu"), nullptr);
  // Pressed with the toggle still off, although the form itself is complete.
  Press("SubmitButton");
  EXPECT_NE(App().Find("TermMenu"), nullptr);
  EXPECT_TRUE(FakeHttp().Calls().empty());
  EXPECT_EQ(ErrorText(), "");

  // Accepting closes the panel and turns the toggle on, but does not send the form. The player has
  // to press the submit button again.
  Press("AcceptTermsButton");
  EXPECT_EQ(App().Find("TermMenu"), nullptr);
  EXPECT_TRUE(Control<engine::Toggle>("TermsToggle").IsOn());
  FakeHttp().SetReply(SignUpUrl(), platform::MakeHttpReply(""));
  Press("SubmitButton");
  EXPECT_EQ(FakeHttp().CallsTo(SignUpUrl()).size(), 1u);
}

TEST_F(RegistrationTest, FailedSignUpsShowTheirMessageAndWriteNoKey) {
  struct Case {
    const char* label;
    platform::HttpOutcome outcome;
    const char* message;
  };
  // A refusal with a reason is shown as it came, even with "|" and quotes in it. The general
  // message replaces a reason that is far too long (10 << 20 is 10,485,760 characters), holds an
  // escape character, or ends in the byte E9, which opens a UTF-8 sequence that is never
  // completed. A timeout and a failed connection have messages of their own.
  const Case cases[] = {
      {"in use", platform::MakeHttpReply("This email is already being used"), "This email is already being used"},
      {"invalid", platform::MakeHttpReply("Invalid email address"), "Invalid email address"},
      {"empty", platform::MakeHttpReply(""), "Error Try Again"},
      {"empty with an error status", platform::MakeHttpReply("", 500), "Error Try Again"},
      {"refused", platform::MakeHttpReply("Error"), "Error Try Again"},
      {"refused with a reason", platform::MakeHttpReply("Error: the name holds \"|\""), "Error: the name holds \"|\""},
      {"a reason of ten megabytes", platform::MakeHttpReply("Error: " + std::string(10 << 20, 'x')), "Error Try Again"},
      {"a reason with a terminal escape", platform::MakeHttpReply("Error: \x1B[2Jhi"), "Error Try Again"},
      {"a reason that is not UTF-8", platform::MakeHttpReply("Error: caf\xE9"), "Error Try Again"},
      {"timeout", platform::MakeHttpTimeout(), "Request Timeout Please Try Again"},
      {"no connection", platform::MakeHttpNetworkError("Couldn't connect to server"), "Error Please Try Again"},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    Open(screens::RegisteComplete);
    FillForm();
    // Taken after the form is filled, so that only the effects of the sign-up itself are compared.
    const SettingsMap before = Keys();
    FakeHttp().SetReply(SignUpUrl(), c.outcome);
    // Held back so that "Sending..." can be seen. Without this the reply could arrive before the
    // message is read.
    FakeHttp().Hold(true);
    SubmitAccepted();
    EXPECT_EQ(ErrorText(), "Sending...");
    FakeHttp().Hold(false);
    RunFrames(2);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_EQ(Keys(), before);
    // Gives a wrongly started change of screen time to show itself before the screen and the form
    // are checked.
    RunSeconds(1.0f);
    EXPECT_EQ(App().CurrentScreen(), screens::RegisteComplete);
    EXPECT_EQ(Control<engine::TextInput>("PasswordInput").Text(), "pw 1") << "the form stays as typed";
  }
}

TEST_F(RegistrationTest, SignUpSendsTheFormInOrderAndStoresExactlyTheNewPlayer) {
  // The earlier values show what a sign-up replaces and what it leaves alone: the 99 tickets and
  // the old verifier must go, while the id "apple.7" must stay and be sent along.
  Settings().SetText(keys::PlayerIDFGA, "apple.7");
  Settings().SetText(keys::TicketTotal, "99");
  Settings().SetText(keys::Pass, "earlier verifier");
  Open(screens::RegisteComplete);
  FillForm();
  FakeHttp().SetReply(SignUpUrl(), platform::MakeHttpReply(kCreatedReply));
  const SettingsMap before = Keys();
  SubmitAccepted();
  ASSERT_TRUE(WaitForScreen(screens::MainMenu));

  const auto calls = FakeHttp().CallsTo(SignUpUrl());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].timeoutSeconds, 10);
  std::vector<std::string> names;
  for (const auto& [name, value] : calls[0].form.Fields()) names.push_back(name);
  // Names are compared as a list, so a field that is added, missing or out of order fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"Namestring", "Surnamestring", "Emailstring", "Cellstring",
                                             "Passwordstring", "ReferralCodestring", "useridfgastring",
                                             "identitytokenstring"}));
  EXPECT_EQ(calls[0].form.Get("Passwordstring"), "pw 1");
  EXPECT_EQ(calls[0].form.Get("useridfgastring"), "apple.7");
  EXPECT_EQ(calls[0].form.Get("identitytokenstring"), "") << "no credential was handed over for that id";

  // Starts from the earlier settings and lays the new player over them, so an extra key written by
  // the sign-up makes the last comparison fail. Tickets go from 99 to 1, and the cell number is
  // the one typed into the form.
  SettingsMap expected = before;
  for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, platform::SettingsValue>>{
           {keys::UserID, "42"}, {keys::Name, "Ann"}, {keys::Surname, "Lee"}, {keys::Email, "ann@example.com"},
           {keys::Token, "tok-42"}, {keys::Handle, "Ann4242"}, {keys::TicketTotal, "1"}, {keys::CoinTotal, "10"},
           {keys::CellNo, "0821234567"}, {keys::AutoLogin, 1}, {keys::FirstLoad, 1}}) {
    expected[std::string(key)] = value;
  }
  // "Pass" holds a fresh verifier of the typed password, so the settings screen accepts it as the old one.
  const std::string verifier = Settings().GetText(keys::Pass);
  EXPECT_TRUE(PasswordMatches("pw 1", verifier)) << verifier;
  EXPECT_NE(verifier.find("$argon2id$"), std::string::npos) << verifier;
  // A verifier is salted, so its text cannot be known in advance. It is checked on its own first
  // and then copied into the expected settings, which lets the rest be compared as a whole.
  expected[std::string(keys::Pass)] = verifier;
  EXPECT_EQ(Keys(), expected);
  EXPECT_FALSE(Log().Contains("tok-42")) << "the session token never reaches the log";
}

}  // namespace
}  // namespace brisk::app::accounts
