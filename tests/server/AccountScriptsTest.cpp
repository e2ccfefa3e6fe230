// Sign-up, e-mail login, password confirmation and password change over real HTTP.

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/FailedCheckLimiter.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

// Fills in a complete form, so that a case changes only the field it is about. The cell and
// password have defaults because few cases vary them. The name must stay the first field: the
// UTF-8 test cuts it off the front of the encoded text.
protocol::UrlForm SignUpForm(const std::string& name, const std::string& surname, const std::string& email,
                             const std::string& cell = "0123", const std::string& password = "secret") {
  return Form({{fields::kSignUpName, name},
               {fields::kSignUpSurname, surname},
               {fields::kSignUpEmail, email},
               {fields::kSignUpCell, cell},
               {fields::kPassword, password},
               {fields::kReferralCode, "REF1"},
               {fields::kExternalId, ""}});
}

// Adds nothing to ServerTest; the name of its own lets this suite be instantiated separately at
// the end of the file.
class AccountScriptsTest : public ServerTest {};

TEST_P(AccountScriptsTest, SignUpAnswersTheRecordWithATokenAndStartingTotals) {
  // The address goes in with spaces and capitals around and in it. The record below shows it
  // trimmed but with its capitals kept, and the login that follows finds it in lower case.
  const auto reply = Reply(paths::kSignUp, SignUpForm("Ann", "Lee", " Ann@Example.com "));
  EXPECT_EQ(GetDataValue(reply, "Done:"), "Success");
  EXPECT_FALSE(GetDataValue(reply, "UserID:").empty());
  EXPECT_EQ(GetDataValue(reply, "Name:"), "Ann");
  EXPECT_EQ(GetDataValue(reply, "Surname:"), "Lee");
  EXPECT_EQ(GetDataValue(reply, "Email:"), "Ann@Example.com");
  EXPECT_EQ(GetDataValue(reply, "Token:").size(), 43u);

  // The sign-up answer is not where the totals are checked; they come from the login record, so
  // this reads what was stored for the new account.
  const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "ann@example.com"}}));
  EXPECT_EQ(GetDataValue(record, "Tickets:"), "1");
  EXPECT_EQ(GetDataValue(record, "Coins:"), "10");
}

TEST_P(AccountScriptsTest, SignUpRefusals) {
  // The first case needs this account to exist, since it sends the same address in other case and
  // with spaces around it.
  SignUp("Ann", "ann@example.com");
  struct Case {
    const char* what;
    protocol::UrlForm form;
    std::string reply;
  };
  // Blank fields get the bare "Error", the others a reason. "|" and ";" are refused because they
  // end values and records in replies. Tag texts are refused because the name and surname stand
  // before the address and token: a name of "Email:x" would be found first by a search for
  // "Email:".
  const Case cases[] = {
      {"taken, other case and spaces", SignUpForm("B", "C", "  ANN@example.COM "), "This email is already being used"},
      {"not an address", SignUpForm("B", "C", "ann.example.com"), "Invalid email address"},
      {"two at signs", SignUpForm("B", "C", "a@b@example.com"), "Invalid email address"},
      {"no dot in domain", SignUpForm("B", "C", "a@localhost"), "Invalid email address"},
      {"empty name", SignUpForm("", "C", "b@example.com"), "Error"},
      {"spaces-only surname", SignUpForm("B", "   ", "b@example.com"), "Error"},
      {"empty cell", SignUpForm("B", "C", "b@example.com", ""), "Error"},
      {"empty password", SignUpForm("B", "C", "b@example.com", "1", ""), "Error"},
      {"no fields at all", protocol::UrlForm(), "Error"},
      {"bar in name", SignUpForm("B|x", "C", "b@example.com"), "Error: Name must not contain the character \"|\""},
      {"semicolon in surname", SignUpForm("B", "C;D", "b@example.com"),
       "Error: Surname must not contain the character \";\""},
      {"later tag in name", SignUpForm("Email:x", "C", "b@example.com"), "Error: Name must not contain the text \"Email:\""},
      {"token tag in surname", SignUpForm("B", "Token:abc", "b@example.com"),
       "Error: Surname must not contain the text \"Token:\""},
      {"line break in cell", SignUpForm("B", "C", "b@example.com", "1\n2"),
       "Error: Cell must not contain control characters such as a line break"},
      {"overlong name", SignUpForm(std::string(101, 'n'), "C", "b@example.com"),
       "Error: Name is too long (at most 100 characters)"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_EQ(Reply(paths::kSignUp, c.form), c.reply);
  }
  // None of the refusals made an account.
  EXPECT_EQ(Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "b@example.com"}})), "Error");
}

TEST_P(AccountScriptsTest, NamesAreUtf8TextCountedInCharacters) {
  std::string hundredAlphas, hundredAndOne;
  // Each alpha is two bytes, so the accepted name is 200 bytes long and the refused one 202. A
  // limit counted in bytes would refuse both.
  for (int i = 0; i < 100; ++i) hundredAlphas += "\xCE\xB1";
  hundredAndOne = hundredAlphas + "\xCE\xB1";
  struct Case {
    const char* what;
    std::string name;
    std::string refusal;  // empty: stored and read back unchanged
  };
  // The run of 0x80 bytes holds only continuation bytes, so a count that skipped those would find
  // no characters and let 60000 bytes pass; it must fail as bad UTF-8 instead. Two literals are
  // split in the middle because a hex escape takes in every hex digit after it: "\xAE" followed by
  // "eeL" would otherwise swallow both letters "e".
  const Case cases[] = {
      {"Greek", "\xCE\x91\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB1\xCE\xBD\xCE\xB4\xCF\x81\xCE\xBF\xCF\x82", ""},
      {"accented", "Jos\xC3\xA9 M\xC3\xBCller", ""},
      {"emoji", "Zo\xC3\xAB \xF0\x9F\x9A\xB2", ""},
      {"100 two-byte letters", hundredAlphas, ""},
      {"101 two-byte letters", hundredAndOne, "Error: Name is too long (at most 100 characters)"},
      {"60000 raw 0x80 bytes", std::string(60000, '\x80'), "Error: Name is not valid UTF-8 text"},
      {"a Latin-1 byte", "Jos\xE9", "Error: Name is not valid UTF-8 text"},
      {"a cut sequence", "Ann\xCE", "Error: Name is not valid UTF-8 text"},
      {"an overlong slash", "Ann\xC0\xAF", "Error: Name is not valid UTF-8 text"},
      {"a surrogate", "Ann\xED\xA0\x80", "Error: Name is not valid UTF-8 text"},
      {"past U+10FFFF", "Ann\xF4\x90\x80\x80", "Error: Name is not valid UTF-8 text"},
      {"C1 next line", "Ann\xC2\x85Lee", "Error: Name must not contain control characters such as a line break"},
      {"C1 control", "Ann\xC2\x9B", "Error: Name must not contain control characters such as a line break"},
      {"U+2028", "Ann\xE2\x80\xA8Lee", "Error: Name must not contain control characters such as a line break"},
      {"U+2029", "Ann\xE2\x80\xA9", "Error: Name must not contain control characters such as a line break"},
      {"right-to-left override", "Ann\xE2\x80\xAE" "eeL", "Error: Name must not contain text direction controls (U+202E)"},
      {"left-to-right embedding", "\xE2\x80\xAA" "Ann", "Error: Name must not contain text direction controls (U+202A)"},
      {"first strong isolate", "Ann\xE2\x81\xA8", "Error: Name must not contain text direction controls (U+2068)"},
      {"pop directional isolate", "Ann\xE2\x81\xA9", "Error: Name must not contain text direction controls (U+2069)"},
      {"right-to-left mark, a letter of its own", "Ann\xE2\x80\x8F", ""},
  };
  int account = 0;
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // The counter gives each case an address not used before, so none is refused as taken. The
    // request below encodes a form with an empty name, cuts off its first 12 characters,
    // "Namestring=&", and puts the raw name in their place.
    const std::string email = "utf8." + std::to_string(++account) + "@example.com";
    // Sent unescaped, as an attacker may: the form decoder passes bytes other than "%", "+", "&"
    // and "=" through as they are.
    const auto reply = Client()
                           .PostRaw(paths::kSignUp, "Namestring=" + c.name + "&" +
                                                        SignUpForm("", "Lee", email).Encode().substr(std::string("Namestring=&").size()))
                           .body;
    // A refused name leaves no account to look up, so the case ends with the reply.
    if (!c.refusal.empty()) {
      EXPECT_EQ(reply, c.refusal);
      continue;
    }
    // Without an account the lookup below would compare against an error reply, so the test stops
    // and prints what the server said.
    ASSERT_FALSE(GetDataValue(reply, "UserID:").empty()) << reply;
    // The name is read through a second request, which shows that the stored text is unchanged and
    // not merely echoed by sign-up.
    const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, email}}));
    EXPECT_EQ(GetDataValue(record, "Name:"), c.name);
  }
}

TEST_P(AccountScriptsTest, QuotesAndSqlTextAreStoredVerbatim) {
  const std::string name = "Robert' OR '1'='1' -- DROP TABLE players";
  // "%27" is plain text here. The form encodes its percent sign, so it must come back as these
  // three characters and not as a quote.
  const std::string surname = "O'Brien \"Bobby\" %27 \xC3\xA9";
  const auto reply = Reply(paths::kSignUp, SignUpForm(name, surname, "bobby.o'brien@example.com"));
  ASSERT_FALSE(GetDataValue(reply, "UserID:").empty()) << reply;
  // Looks the account up in capitals, quote included, while the record must show the address as it
  // was first written.
  const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "BOBBY.O'BRIEN@example.com"}}));
  EXPECT_EQ(GetDataValue(record, "Name:"), name);
  EXPECT_EQ(GetDataValue(record, "Surname:"), surname);
  EXPECT_EQ(GetDataValue(record, "Email:"), "bobby.o'brien@example.com");
}

TEST_P(AccountScriptsTest, LoginRecordCarriesNoPasswordMaterial) {
  const auto player = SignUp("Ann", "ann@example.com", "hunter22");
  const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "ann@example.com"}}));
  // Compares the whole record, so any field added to it fails here, whatever its name.
  EXPECT_EQ(record, "Done:Success|UserID:" + player.id + "|Name:Ann|Surname:Tester|Email:ann@example.com|Tickets:1|Coins:10");
  EXPECT_EQ(record.find("argon2"), std::string::npos);
  // An unknown address and an empty one get the same bare answer.
  EXPECT_EQ(Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "nobody@example.com"}})), "Error");
  EXPECT_EQ(Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ""}})), "Error");
}

TEST_P(AccountScriptsTest, ConfirmLoginIssuesATokenOnlyForTheRightPassword) {
  SignUp("Ann", "ann@example.com", "Right Pass");
  struct Case {
    const char* email;
    const char* password;
    bool token;
  };
  // The address is trimmed and matched in any case, but the password must match exactly: other
  // case or one space at the end is a wrong password.
  const Case cases[] = {
      {"ann@example.com", "Right Pass", true},  {" ANN@example.com", "Right Pass", true},
      {"ann@example.com", "right pass", false}, {"ann@example.com", "Right Pass ", false},
      {"ann@example.com", "", false},           {"nobody@example.com", "Right Pass", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.email, c.password);
    const auto reply = Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, c.email}, {fields::kPassword, c.password}}));
    if (c.token) {
      EXPECT_EQ(GetDataValue(reply, "Token:").size(), 43u) << reply;
    } else {
      // The whole reply is compared, so an unknown address looks the same as a wrong password.
      EXPECT_EQ(reply, "Error");
    }
  }
  // Runs at once, not when called later. It stops the server before reading, so no log line is
  // still to come, and the test can send no further request after it.
  const auto log = [&] {
    StopServer();
    std::ifstream in(dir_ / "server.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  EXPECT_EQ(log.find("Right Pass"), std::string::npos) << "a password reached the log";
  // Makes the check above mean something: an empty or unreadable log would hold no password
  // either.
  EXPECT_NE(log.find("ConfirmLogin.php"), std::string::npos);
}

TEST_P(AccountScriptsTest, WrongTriesFromOneAddressDoNotLockTheRightPasswordFromAnother) {
  SignUp("Ann", "ann@example.com", "right");
  // Opens a client bound to the given loopback address, so that the server sees tries from two
  // peers.
  const auto confirm = [&](const char* from, const char* password) {
    return TestHttpClient(Client().Port(), from)
        .Post(paths::kConfirmLogin, Form({{fields::kSignUpEmail, "ann@example.com"}, {fields::kPassword, password}}))
        .body;
  };
  // More wrong tries within the hour than the old lock allowed (10), each after its delay, so
  // that every one of them is checked and counted.
  for (int failures = 1; failures <= 12; ++failures) {
    EXPECT_EQ(confirm("127.0.0.2", "wrong"), "Error");
    // Waits out exactly the delay this failure earned. Without it the next try would be turned
    // away unchecked, and the loop would not build up twelve counted failures.
    AdvanceClock(FailedCheckLimiter::DelayAfter(failures));
  }
  // This thirteenth failure is not followed by a wait, so its delay is still running when the
  // right password arrives from the same address.
  EXPECT_EQ(confirm("127.0.0.2", "wrong"), "Error");
  EXPECT_EQ(confirm("127.0.0.2", "right"), "Error") << "the guessing address waits out its delay";
  EXPECT_EQ(GetDataValue(confirm("127.0.0.1", "right"), "Token:").size(), 43u) << "another address is not slowed";
  EXPECT_EQ(GetDataValue(confirm("127.0.0.1", "right"), "Token:").size(), 43u);
}

// Behind a load balancer every peer is the balancer: the limiter counts the client it names, and
// only when the balancer is trusted, so no client can choose its own address.
TEST_P(AccountScriptsTest, FailedChecksCountTheAddressATrustedProxyForwardsFor) {
  const auto confirm = [&](const char* email, const char* password, const char* client) {
    const auto form = Form({{fields::kSignUpEmail, email}, {fields::kPassword, password}});
    // The connection comes from the same peer each time; only the header names a different client.
    return Client().Send("POST", paths::kConfirmLogin, form.Encode(), {{"X-Forwarded-For", client}}).body;
  };
  // Past the free failures the address waits before its next check.
  const auto failFrom = [&](const char* email, const char* client) {
    // Runs one time more than kFreeFailures, which is the first failure that brings a delay.
    for (int i = 0; i <= kFreeFailures; ++i) EXPECT_EQ(confirm(email, "wrong", client), "Error");
  };

  SignUp("Ann", "ann@example.com", "ann right");
  failFrom("ann@example.com", "198.51.100.7");  // not trusted: the failures count against 127.0.0.1
  // The header names an address that has not failed yet, but without a trusted proxy it is
  // ignored, and this try shares the delay of the ones above.
  EXPECT_EQ(confirm("ann@example.com", "ann right", "203.0.113.9"), "Error");

  StopServer();
  // The list is changed while the server is down, so the server that StartServer brings up works
  // with it.
  config_.trustedProxies = {"127.0.0.1"};
  StartServer();
  // A second account, so that none of the wrong tries above were made against it.
  SignUp("Cara", "cara@example.com", "cara right");
  // The header lists two addresses and the failures count against the last. The next line shows it
  // by sending that address alone and being refused.
  failFrom("cara@example.com", "10.0.0.1, 198.51.100.8");
  EXPECT_EQ(confirm("cara@example.com", "cara right", "198.51.100.8"), "Error") << "the forwarded client waits";
  EXPECT_NE(GetDataValue(confirm("cara@example.com", "cara right", "198.51.100.9"), "Token:"), "")
      << "another forwarded client does not";
}

TEST_P(AccountScriptsTest, UpdatePasswordNeedsThePlayersSessionAndTheOldPassword) {
  const auto ann = SignUp("Ann", "ann@example.com", "old pass");
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  // Sends each field as given, so a case can mix one player's id with another's token.
  const auto change = [&](const std::string& id, const std::string& email, const std::string& old,
                          const std::string& fresh, const std::string& token) {
    return Reply(paths::kUpdatePassword, Form({{fields::kUserID, id},
                                               {fields::kUserEmail, email},
                                               {fields::kPassword, fresh},
                                               {fields::kOldPassword, old},
                                               {fields::kToken, token}}));
  };
  struct Case {
    const char* what;
    std::string id, email, old, fresh, token, reply;
  };
  // The cases share one account and run in order. The refused ones must leave the password alone
  // for "right" to succeed, and the last needs that change to have happened. A bad session answers
  // "Error: session", a wrong old password or an empty new one the bare "Error".
  const Case cases[] = {
      {"wrong old password", ann.id, ann.email, "nope", "new pass", ann.token, "Error"},
      {"another player's token", ann.id, ann.email, "old pass", "new pass", ben.token, "Error: session"},
      {"no token", ann.id, ann.email, "old pass", "new pass", "", "Error: session"},
      {"unknown token", ann.id, ann.email, "old pass", "new pass", std::string(43, 'A'), "Error: session"},
      {"other player's id with own token", ben.id, ann.email, "old pass", "new pass", ann.token, "Error: session"},
      {"empty new password", ann.id, ann.email, "old pass", "", ann.token, "Error"},
      {"right", ann.id, ann.email, "old pass", "new pass", ann.token, "Password updated"},
      {"old password no longer right", ann.id, ann.email, "old pass", "x", ann.token, "Error"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_EQ(change(c.id, c.email, c.old, c.fresh, c.token), c.reply);
  }
  const auto confirm = [&](const char* password) {
    return Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, password}}));
  };
  // Checks the state the table leaves: the change took effect, and the refused last case did not
  // set its own password.
  EXPECT_EQ(confirm("old pass"), "Error");
  EXPECT_NE(GetDataValue(confirm("new pass"), "Token:"), "");
}

// A right password earns the device a key. Strangers who spend the new addresses' shared bound
// from many addresses lock no phone out that sends its key, and a password change revokes every
// key but the changing device's new one. No key reaches the log.
TEST_P(AccountScriptsTest, DeviceKeysOutlastALockOutFromManyAddresses) {
  // Restarted with the local peer as a trusted proxy, so that one client can speak for many
  // addresses through the header.
  StopServer();
  config_.trustedProxies = {"127.0.0.1"};
  StartServer();
  const auto ann = SignUp("Ann", "ann@example.com", "right");
  const auto send = [&](std::string_view script, const protocol::UrlForm& form, const std::string& client) {
    return Client().Send("POST", script, form.Encode(), {{"X-Forwarded-For", client}}).body;
  };
  // A blank key is still sent as an empty field, not left out.
  const auto confirm = [&](const std::string& client, const char* password, const std::string& key) {
    return send(paths::kConfirmLogin,
                Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, password}, {fields::kDeviceKey, key}}),
                client);
  };
  std::vector<std::string> keys;
  // Keeps each key it takes from a reply, for the search through the log at the end, and fails if
  // the reply held none.
  const auto keyOf = [&](const std::string& reply) {
    keys.push_back(GetDataValue(reply, "DeviceKey:"));
    EXPECT_EQ(keys.back().size(), 43u) << reply;
    return keys.back();
  };
  const auto phone = keyOf(confirm("198.51.100.1", "right", ""));
  const auto tablet = keyOf(confirm("198.51.100.2", "right", ""));

  // 34 addresses with three wrong tries each make 102 failures. Nothing in this test advances the
  // clock, so the new addresses stay locked out in the steps that follow. From here a right
  // password is refused unless its key is good, so a refusal below tells about the key.
  for (int address = 0; address < 34; ++address) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(confirm("203.0.113." + std::to_string(address), "wrong", ""), "Error");
  }
  EXPECT_EQ(confirm("192.0.2.1", "right", ""), "Error") << "a new address without a key waits out the hour";
  const auto signedIn = confirm("192.0.2.1", "right", phone);
  EXPECT_EQ(GetDataValue(signedIn, "Token:").size(), 43u) << "the phone's key lets it in from a new address";
  const auto renewed = keyOf(signedIn);
  // Comes from an address that has not signed in, so only the key could let it in. The key was
  // replaced by the login above and no longer does.
  EXPECT_EQ(confirm("192.0.2.2", "right", phone), "Error") << "a key answered by a new one is spent";

  const auto changed = send(paths::kUpdatePassword,
                            Form({{fields::kUserID, ann.id},
                                  {fields::kUserEmail, ann.email},
                                  {fields::kPassword, "new"},
                                  {fields::kOldPassword, "right"},
                                  {fields::kToken, GetDataValue(signedIn, "Token:")},
                                  {fields::kDeviceKey, renewed}}),
                            "192.0.2.1");
  // A search from the end that may only match at position 0 is a test for the start of the text.
  // The key after it is needed below, so the test stops if it is missing.
  ASSERT_EQ(changed.rfind("Password updated|DeviceKey:", 0), 0u) << changed;
  const auto afterChange = keyOf(changed);
  // Three tries from one address with the right new password: two old keys fail and the newest
  // passes, so the key alone makes the difference.
  EXPECT_EQ(confirm("192.0.2.3", "new", tablet), "Error") << "the change revoked the tablet's key";
  EXPECT_EQ(confirm("192.0.2.3", "new", renewed), "Error") << "and the changing device's old one";
  EXPECT_EQ(GetDataValue(confirm("192.0.2.3", "new", afterChange), "Token:").size(), 43u);

  StopServer();
  std::ifstream in(dir_ / "server.log");
  // The braces on the last iterator matter: with parentheses on both, this line would declare a
  // function instead of a string.
  const std::string log(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  for (const auto& key : keys) EXPECT_EQ(log.find(key), std::string::npos) << "a device key reached the log";
}

// An app that sends no key field compares UpdatePassword.php's answer whole.
TEST_P(AccountScriptsTest, UpdatePasswordAnswersAKeyOnlyToAnAppThatSendsOne) {
  const auto ann = SignUp("Ann", "ann@example.com", "one");
  // The optional separates an app that knows no key field from one that sends it empty because it
  // has no key yet.
  const auto change = [&](const char* old, const char* fresh, std::optional<std::string> key) {
    auto form = Form({{fields::kUserID, ann.id},
                      {fields::kUserEmail, ann.email},
                      {fields::kPassword, fresh},
                      {fields::kOldPassword, old},
                      {fields::kToken, ann.token}});
    if (key) form.Add(std::string(fields::kDeviceKey), *key);
    return Reply(paths::kUpdatePassword, form);
  };
  // The whole answer is compared, so a key added to it would fail here.
  EXPECT_EQ(change("one", "two", std::nullopt), "Password updated");
  // The same token serves a second change, so changing the password does not end the session that
  // made it. The old password is now "two", which the first call must have set.
  EXPECT_EQ(GetDataValue(change("two", "three", ""), "DeviceKey:").size(), 43u);
}

// Supplies the parameters for the TEST_P tests above, which have nothing to run with until the
// suite is instantiated.
BRISK_ON_EVERY_STORE(AccountScriptsTest);

}  // namespace
}  // namespace brisk::server::testing
