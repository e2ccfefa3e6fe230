// The forgotten password on the screens, against the real game server and a loopback mail relay:
// "Forgot password?" on the password screen, the mailed code, a wrong code, and the new password
// that signs the player in.

#include <gtest/gtest.h>

#include <memory>

#include "app/accounts/PasswordVerifier.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/ReplyTexts.h"
#include "support/MailSink.h"
#include "support/TableCase.h"
#include "support/TempDir.h"
#include "support/app/AppHarness.h"

namespace brisk::app::accounts {
namespace {

// Runs the app against a real game server whose mail goes to a local sink. SetUp starts the sink
// first because the server is given the sink's address in its options, before it starts. A fatal
// failure there keeps the test body from running.
class ForgottenPasswordTest : public test::AppTest {
 protected:
  void SetUp() override {
    sink_ = std::make_unique<test::MailSink>(dir_.Path() / "mails");
    ASSERT_NE(sink_->Port(), 0) << "tools/mail-sink did not start";
    test::GameServerOptions server;
    server.smtpUrl = sink_->Url();
    ASSERT_TRUE(StartGameServer(server));
  }
  void Arrive(std::string_view screen) {
    ASSERT_TRUE(WaitForScreen(screen)) << "waiting for " << screen << " on " << App().CurrentScreen();
    RunSeconds(0.5f);
  }

  // Declared before sink_, so it is destroyed after it: the sink's folder lies inside this
  // directory and must outlive the sink.
  test::TempDir dir_;
  std::unique_ptr<test::MailSink> sink_;
};

TEST_F(ForgottenPasswordTest, TheMailedCodeSetsANewPasswordAndSignsThePlayerIn) {
  ASSERT_TRUE(SignUp("ann@example.com"));
  // Kept to show later that the reset leads to a different session and not to the one from the
  // sign-up.
  const std::string firstSession = Settings().GetText(keys::Token);
  Open(screens::Login);
  Type("EmailInput", "ann@example.com");
  Press("ContinueButton");
  Arrive(screens::LoginConfirm);
  Press("ForgotPasswordButton");
  Arrive(screens::ResetPassword);

  Press("SendCodeButton");
  ASSERT_TRUE(RunUntil([&] { return ErrorText() == "A code is on its way. It works for 15 minutes."; }))
      << ErrorText();
  const auto code = test::MailSink::CodeIn(sink_->WaitForMail(1));
  ASSERT_EQ(code.size(), 6u);

  // The wrong code must differ from the mailed one whatever that is: a mailed "000000" is answered
  // with "000001", and any other code with "000000".
  Type("CodeInput", code == "000000" ? "000001" : "000000");
  Type("NewPasswordInput", "remembered now");
  Press("SetPasswordButton");
  ASSERT_TRUE(RunUntil([&] { return ErrorText().starts_with("That code is wrong or has expired"); })) << ErrorText();

  // Only the code is typed again. The second press relies on the refused attempt leaving
  // "remembered now" in NewPasswordInput, which the verifier check below confirms.
  Type("CodeInput", code);
  Press("SetPasswordButton");
  Arrive(screens::MainMenu);
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
  EXPECT_NE(Settings().GetText(keys::Token), firstSession) << "a new session in place of the ended one";
  EXPECT_EQ(Settings().GetText(keys::DeviceKey).size(), 43u);
  EXPECT_TRUE(PasswordMatches("remembered now", Settings().GetText(keys::Pass)));
  // Looked up at the end, so the log covers the refused attempt as well as the accepted one.
  EXPECT_FALSE(Log().Contains("remembered now"));
  EXPECT_FALSE(Log().Contains(Settings().GetText(keys::DeviceKey)));
}

// What the screen says for each answer to a code request, from a server that stands in.
TEST(ForgottenPasswordAnswersTest, EachAnswerToACodeRequestSaysWhatHappened) {
  const struct {
    std::string_view reply;
    const char* shown;
  } cases[] = {
      {protocol::replies::kResetCodeSent, "A code is on its way. It works for 15 minutes."},
      {protocol::replies::kResetNoMail, "This server cannot send mail, so no code can be sent."},
      {protocol::replies::kResetTooManyRequests, "Too many codes were asked for from here. Try again in an hour."},
      {"", "Error Please Try Again"},
  };
  // Each row gets a harness of its own, so the message of the row before cannot satisfy the wait.
  for (const auto& c : cases) {
    const test::TableCase row(std::string(c.reply));
    test::AppHarness app;
    // The reply has to be in place before the button is pressed, since the press sends the
    // request.
    app.StartScriptedServer().SetReply(protocol::endpoints::kRequestResetCode, std::string(c.reply));
    app.Settings().SetText(keys::Email, "ann@example.com");
    app.Open(screens::ResetPassword);
    app.Press("SendCodeButton");
    EXPECT_TRUE(app.RunUntil([&] { return app.ErrorText() == c.shown; })) << app.ErrorText();
  }
}

}  // namespace
}  // namespace brisk::app::accounts
