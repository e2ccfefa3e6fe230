// The forgotten password, against a loopback SMTP server: the code arrives at the account's own
// address, works once, expires, has few tries, is limited per account and per address (never by
// failed logins), ends every session and its push channel, and strangers learn nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"
#include "server/domain/PasswordResets.h"
#include "support/MailSink.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
namespace replies = protocol::replies;

// Runs every case against a server whose mail goes to a MailSink owned by the fixture. The helpers
// post forms and return the reply's text. Mails are numbered from 1 over a whole case, so the
// number given to CodeOfMail depends on how many codes were mailed before it in that case.
class PasswordResetTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so its failure or skip has to
    // be looked for here before the server is used.
    if (HasFatalFailure() || IsSkipped()) return;
    sink_ = std::make_unique<test::MailSink>(dir_ / "mails");
    ASSERT_NE(sink_->Port(), 0) << "tools/mail-sink did not start";
    // The base SetUp has already started a server without this relay. The sink must be up first,
    // because its URL goes into the settings the restarted server uses.
    StopServer();
    config_.smtp = SmtpSettings{sink_->Url(), "no-reply@brisklane.test", {}, {}};
    StartServer();
  }
  void TearDown() override {
    // The server goes first, so it never runs with a relay that is gone. When SetUp returned early
    // sink_ is null, and reset() then does nothing.
    StopServer();
    sink_.reset();
    ServerTest::TearDown();
  }

  // The reply does not tell whether a mail went out; a case learns that from CodeOfMail or the
  // sink's count.
  std::string RequestCode(const std::string& email) {
    return Reply(paths::kRequestResetCode, Form({{fields::kSignUpEmail, email}}));
  }
  std::string Reset(const std::string& email, const std::string& code, const std::string& password) {
    return Reply(paths::kResetPassword, Form({{fields::kSignUpEmail, email},
                                              {fields::kResetCode, code},
                                              {fields::kPassword, password}}));
  }
  // The code of the `n`th mail, which must be addressed to `email`.
  std::string CodeOfMail(std::size_t n, const std::string& email) {
    const auto mail = sink_->WaitForMail(n);
    // gtest's fatal assertions need a void function, so a wrong recipient is recorded here and the
    // code is still returned.
    EXPECT_NE(mail.find("To: <" + email + ">"), std::string::npos) << mail;
    return test::MailSink::CodeIn(mail);
  }
  std::string CheckNewContent(const TestPlayer& player, const std::string& token) {
    return Reply(paths::kCheckNewContent, Form({{fields::kId, player.id}, {fields::kEmail, player.email},
                                                {fields::kName, player.name}, {fields::kToken, token}}));
  }
  // Any code but `code`.
  static std::string Wrong(const std::string& code) { return code == "000000" ? "000001" : "000000"; }

  std::unique_ptr<test::MailSink> sink_;
};

// Ann has two sessions, one from signing up and one from signing in again; the push channel hangs
// on the second. The reset must end both, and the channel with them.
TEST_P(PasswordResetTest, TheMailedCodeSetsTheNewPasswordOnceAndEndsEverySession) {
  const auto ann = SignUp("Ann", "ann@example.com", "forgotten");
  const auto secondPhone = SignIn(ann);
  RawConnection channel(Port());
  const std::string channelForm = Form({{fields::kPushAppId, std::string(paths::kDefaultPushAppId)},
                                        {fields::kUserID, ann.id},
                                        {fields::kUserEmail, ann.email},
                                        {fields::kToken, secondPhone}})
                                      .Encode();
  ASSERT_TRUE(channel.Send("POST " + std::string(paths::kPushChannel) +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(channelForm.size()) + "\r\n\r\n" + channelForm));
  // Waiting for the opening comment makes sure the channel is really open before the reset, so the
  // close seen later is an end and not a failed start.
  ASSERT_TRUE(channel.ReadUntil(": open\n\n").has_value());

  // The address is sent with spaces and capitals, yet the mail must go to the address as the
  // account has it, which CodeOfMail checks.
  ASSERT_EQ(RequestCode(" ANN@example.com "), replies::kResetCodeSent) << "found as logins find it";
  const auto code = CodeOfMail(1, ann.email);
  ASSERT_EQ(code.size(), 6u);
  auto stored = AdminStore().LatestResetCode(std::stoll(ann.id), 0);
  // Fatal, because the next line dereferences both the result and the optional in it.
  ASSERT_TRUE(stored.Ok() && stored->has_value());
  EXPECT_EQ((*stored)->codeHash.find(code), std::string::npos) << "kept only as its hash";

  // Neither the empty password nor one wrong code uses up the mailed code: the same code succeeds
  // right after them.
  EXPECT_EQ(Reset(ann.email, code, ""), replies::kResetPasswordMissing);
  EXPECT_EQ(Reset(ann.email, Wrong(code), "remembered"), replies::kResetCodeRefused);
  const auto reset = Reset(ann.email, code, "remembered");
  // The success text is followed by a tagged value, the device key that the login at the end of
  // this case presents.
  ASSERT_TRUE(reset.starts_with(std::string(replies::kPasswordReset) + "|DeviceKey:")) << reset;
  const auto deviceKey = protocol::GetDataValue(reset, "DeviceKey:");
  EXPECT_EQ(Reset(ann.email, code, "third"), replies::kResetCodeRefused) << "a code works once";

  EXPECT_TRUE(channel.WaitForClose()) << "the push channel ended with its session";
  EXPECT_EQ(CheckNewContent(ann, ann.token), replies::kSessionRefused);
  EXPECT_EQ(CheckNewContent(ann, secondPhone), replies::kSessionRefused);
  EXPECT_EQ(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "forgotten"}})),
            replies::kError);
  // Strangers guessing at the account meanwhile do not hold back the phone with the new key.
  for (int i = 0; i < 6; ++i) {
    (void)Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "guess"}}));
  }
  // Counting the one with the old password, seven failed logins come before this one. It still
  // gets through, because it carries the device key from the reset.
  const auto login = Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email},
                                                       {fields::kPassword, "remembered"},
                                                       {fields::kDeviceKey, deviceKey}}));
  EXPECT_NE(protocol::GetDataValue(login, "Token:"), "") << login;
}

TEST_P(PasswordResetTest, AnUnknownAddressGetsTheSameAnswersAndNoMail) {
  const auto ann = SignUp("Ann", "ann@example.com");
  // Comparing the two replies with each other, and not only with a constant, shows that a stranger
  // cannot tell them apart.
  EXPECT_EQ(RequestCode("nobody@example.com"), RequestCode(ann.email));
  EXPECT_EQ(RequestCode("not an address"), std::string(replies::kResetCodeSent));
  (void)CodeOfMail(1, ann.email);
  // A well-formed code for no account and a malformed code for a real one must read the same.
  EXPECT_EQ(Reset("nobody@example.com", "123456", "new pass"), Reset(ann.email, "12345x", "new pass"));
  EXPECT_EQ(Reset("nobody@example.com", "123456", "new pass"), replies::kResetCodeRefused);
  // Three requests were made, and only Ann's may have produced a mail.
  EXPECT_EQ(sink_->Count(), 1u) << "nothing is mailed to an address without an account";
}

// Takes one account through expiry, spent tries and replacement, using mails 1 to 4 in that order.
TEST_P(PasswordResetTest, ACodeExpiresAndAllowsFiveTries) {
  const auto ann = SignUp("Ann", "ann@example.com");
  ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
  const auto expiring = CodeOfMail(1, ann.email);
  // One second beyond the lifetime, by moving the server's clock instead of waiting.
  AdvanceClock(kResetCodeSeconds + 1);
  EXPECT_EQ(Reset(ann.email, expiring, "new pass"), replies::kResetCodeRefused) << "15 minutes have passed";

  ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
  const auto guessed = CodeOfMail(2, ann.email);
  // A wrong code gets the same refusal before and after the limit, so only the right code, tried
  // next, can show that the tries are spent.
  for (int i = 0; i < kResetCodeTries; ++i) EXPECT_EQ(Reset(ann.email, Wrong(guessed), "new pass"), replies::kResetCodeRefused);
  EXPECT_EQ(Reset(ann.email, guessed, "new pass"), replies::kResetCodeRefused) << "its five tries are spent";

  AdvanceClock(60 * 60);  // past the hour of the first two codes
  // Without the hour's step above, the codes here would be the third and fourth within an hour,
  // and the fourth would not be mailed.
  ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
  const auto replaced = CodeOfMail(3, ann.email);
  ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
  const auto newest = CodeOfMail(4, ann.email);
  // Two codes can be equal by chance. Then the older text would be valid and would use up the
  // newest code before the last check.
  if (replaced != newest) {
    EXPECT_EQ(Reset(ann.email, replaced, "new pass"), replies::kResetCodeRefused) << "a new code replaces the last";
  }
  EXPECT_TRUE(Reset(ann.email, newest, "new pass").starts_with(replies::kPasswordReset));
}

TEST_P(PasswordResetTest, CodesAreBoundedPerAccountAndAddressButNeverByFailedLogins) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  // Ten failed logins come first, so if they counted against resets, the first request below would
  // already go without its mail.
  for (int i = 0; i < 10; ++i) {
    (void)Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "guess"}}));
  }
  for (std::int64_t i = 1; i <= kResetCodesPerAccountHour; ++i) {
    ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
    (void)CodeOfMail(static_cast<std::size_t>(i), ann.email);
  }
  EXPECT_EQ(RequestCode(ann.email), replies::kResetCodeSent) << "the same answer, but no fourth code this hour";
  // Ben's mail must be the very next one. Had Ann's extra request been mailed, that number would
  // carry her address and CodeOfMail would fail.
  ASSERT_EQ(RequestCode(ben.email), replies::kResetCodeSent);
  (void)CodeOfMail(kResetCodesPerAccountHour + 1, ben.email);

  // Requests so far are Ann's allowed ones, her one too many and Ben's first, hence the + 2. The
  // loop fills up the rest of the address's hour with unknown accounts, which count although
  // nothing is mailed for them.
  std::int64_t asked = kResetCodesPerAccountHour + 2;
  for (; asked < kResetRequestsPerAddressHour; ++asked) {
    ASSERT_EQ(RequestCode("stranger" + std::to_string(asked) + "@example.com"), replies::kResetCodeSent);
  }
  EXPECT_EQ(RequestCode(ben.email), replies::kResetTooManyRequests) << "this address has asked for enough";

  // One second past the hour, both the account's and the address's limits have room again.
  AdvanceClock(60 * 60 + 1);
  ASSERT_EQ(RequestCode(ann.email), replies::kResetCodeSent);
  (void)CodeOfMail(kResetCodesPerAccountHour + 2, ann.email);
  // Ann's allowed codes, one for Ben and one for Ann after the hour: with three allowed per
  // account that makes five.
  EXPECT_EQ(sink_->Count(), static_cast<std::size_t>(kResetCodesPerAccountHour + 2));
}

TEST_P(PasswordResetTest, WithoutARelayTheServerSaysNoMailCanBeSent) {
  const auto ann = SignUp("Ann", "ann@example.com");
  StopServer();
  // The relay is taken out while the server is stopped, so the next start runs without one.
  config_.smtp.reset();
  StartServer();
  EXPECT_EQ(RequestCode(ann.email), replies::kResetNoMail);
  EXPECT_EQ(RequestCode("nobody@example.com"), replies::kResetNoMail);
  // Stopped before the log is read, so nothing is still being written to it.
  StopServer();
  std::ifstream log(dir_ / "server.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // The log writes a space as \x20, and the raw string keeps those backslashes as they are.
  EXPECT_NE(text.find(R"(password\x20reset\x20codes\x20cannot\x20be\x20mailed)"), std::string::npos) << text;
}

BRISK_ON_EVERY_STORE(PasswordResetTest);

}  // namespace
}  // namespace brisk::server::testing
