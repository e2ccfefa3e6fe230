/*
 * Drives the simulated sign-in service through the client it hands out and checks which callback
 * answers, with what, and when. A typical test builds a service from Options(), issues requests
 * whose callbacks write into an Answers, calls Update() to let them run, and then reads the
 * Answers. Whether a name and email arrive, and what a credential state is, depends on earlier
 * calls on the same service, so the order of calls within a test matters. The last two tests look
 * further down, at the text of the identity token and at the key files kept on disk.
 */
#include "platform/SimulatedAppleSignIn.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/IdentityTokenSigner.h"
#include "support/TableCase.h"
#include "support/TempDir.h"
#include "support/TestSigner.h"

namespace brisk::platform {
namespace {

using test::TempDir;
using test::TestSigner;

// Collects what the callbacks of one request deliver. The defaults mean "not called yet", which is
// how a test sees that nothing arrived before Update(). A success may carry a null credential, so
// succeeded is kept apart from credential.
struct Answers {
  std::shared_ptr<const AppleCredential> credential;
  bool succeeded = false;
  std::string error;
  // Empty until a state callback runs, which keeps "no answer" distinct from an answer of
  // NotFound.
  std::optional<AppleCredentialState> state;
  std::string revoked;
};

// The returned callback holds a reference to the Answers, which must therefore outlive the
// Update() that runs it. OnError has the same rule.
AppleSignInClient::CredentialCallback OnCredential(Answers& answers) {
  return [&answers](std::shared_ptr<const AppleCredential> credential) {
    answers.succeeded = true;
    answers.credential = std::move(credential);
  };
}
AppleSignInClient::ErrorCallback OnError(Answers& answers) {
  return [&answers](const AppleSignInError& error) { answers.error = error.ToText(); };
}

SimulatedAppleSignInOptions Options() {
  SimulatedAppleSignInOptions options;
  // The empty middle name checks that the joined text has no gap for it: the full name is expected
  // as "Ann Lee" with one space.
  options.appleId = {"001234.abc.0001", "ann@example.com", {"Ann", "", "Lee"}};
  options.signer = TestSigner();
  // A fixed clock makes the token's times predictable; the expiry expected further down is this
  // value plus 600 seconds.
  options.now = [] { return std::int64_t{1'700'000'000}; };
  return options;
}

TEST(SimulatedAppleSignInTest, CallbacksWaitForUpdate) {
  SimulatedAppleSignIn service(Options());
  auto client = service.CreateClient();
  Answers answers;
  client->LoginWithAppleId({}, OnCredential(answers), OnError(answers));
  EXPECT_FALSE(answers.succeeded);
  client->Update();
  ASSERT_TRUE(answers.succeeded);
  ASSERT_TRUE(answers.credential);
  EXPECT_EQ(answers.credential->user, "001234.abc.0001");
}

TEST(SimulatedAppleSignInTest, SharesNameAndEmailWithTheFirstAuthorizationOnly) {
  SimulatedAppleSignIn service(Options());
  auto client = service.CreateClient();
  Answers first, second, quick;
  client->LoginWithAppleId({}, OnCredential(first), OnError(first));
  client->Update();
  // The first login has already been answered by its own Update(), so these two requests come from
  // an account that has authorized before. Both wait for the same Update().
  client->LoginWithAppleId({}, OnCredential(second), OnError(second));
  client->QuickLogin(OnCredential(quick), OnError(quick));
  client->Update();
  // Stops the test before the dereferences below if one of the three credentials is missing.
  ASSERT_TRUE(first.credential && second.credential && quick.credential);
  EXPECT_EQ(first.credential->email.value_or(""), "ann@example.com");
  EXPECT_EQ(first.credential->fullName.value_or(ApplePersonName{}).ToText(), "Ann Lee");
  EXPECT_FALSE(second.credential->email.has_value());
  EXPECT_FALSE(quick.credential->fullName.has_value());
  // Leaving out the name does not mean leaving out the token: a quick login still brings one.
  EXPECT_FALSE(quick.credential->identityToken.empty());
}

TEST(SimulatedAppleSignInTest, CredentialStatesFollowAuthorizationAndRevocation) {
  SimulatedAppleSignIn service(Options());
  auto client = service.CreateClient();
  const std::string user = service.AppleId().user;
  EXPECT_EQ(service.StateOf(user), AppleCredentialState::NotFound);

  Answers quickBefore;
  // No login has happened yet, so the quick login has nothing to resume and must answer through
  // the error callback.
  client->QuickLogin(OnCredential(quickBefore), OnError(quickBefore));
  client->Update();
  EXPECT_FALSE(quickBefore.succeeded);
  EXPECT_FALSE(quickBefore.error.empty());

  Answers login, state;
  client->LoginWithAppleId({}, OnCredential(login), OnError(login));
  // Queued behind the login and answered in the same Update(). Authorized therefore shows that the
  // query sees the effect of the login ahead of it.
  client->GetCredentialState(user, [&state](AppleCredentialState s) { state.state = s; }, OnError(state));
  client->Update();
  EXPECT_EQ(state.state, AppleCredentialState::Authorized);
  EXPECT_EQ(service.StateOf("someone.else"), AppleCredentialState::NotFound);

  Answers revoked;
  client->SetCredentialsRevokedCallback([&revoked](const std::string& text) { revoked.revoked = text; });
  service.Revoke();
  EXPECT_TRUE(revoked.revoked.empty()) << "revocation reaches the client in its Update";
  client->Update();
  EXPECT_FALSE(revoked.revoked.empty());
  EXPECT_EQ(service.StateOf(user), AppleCredentialState::Revoked);
}

TEST(SimulatedAppleSignInTest, StagedOutcomesAnswerOnceEach) {
  SimulatedAppleSignIn service(Options());
  auto client = service.CreateClient();
  // The expected answer to one staged outcome. The row for kNoCredential is the odd one: the
  // success callback runs, but with a null pointer. appleIdCredential is compared just for rows
  // where a credential arrives.
  struct Case {
    SimulatedLoginOutcome outcome;
    bool succeeded;
    bool hasCredential;
    bool appleIdCredential;
  };
  for (const Case& c : {Case{SimulatedLoginOutcome::kCancelled, false, false, false},
                        Case{SimulatedLoginOutcome::kNoCredential, true, false, false},
                        Case{SimulatedLoginOutcome::kOtherCredential, true, true, false},
                        Case{SimulatedLoginOutcome::kAppleIdCredential, true, true, true}}) {
    const test::TableCase row(c.outcome);
    // The rows share one service and client, so the outcome has to be staged before each login is
    // requested.
    service.StageNextLogin(c.outcome);
    Answers answers;
    client->LoginWithAppleId({}, OnCredential(answers), OnError(answers));
    client->Update();
    EXPECT_EQ(answers.succeeded, c.succeeded);
    EXPECT_EQ(answers.credential != nullptr, c.hasCredential);
    if (answers.credential) {
      EXPECT_EQ(answers.credential->isAppleIdCredential, c.appleIdCredential);
    }
  }
  // Two identical queries follow in one Update(). The first takes the staged failure and the
  // second gets the ordinary answer, NotFound for an unknown user, which shows that the failure is
  // used up after one query.
  service.FailNextCredentialState();
  Answers failed, next;
  client->GetCredentialState("x", [&failed](AppleCredentialState s) { failed.state = s; }, OnError(failed));
  client->GetCredentialState("x", [&next](AppleCredentialState s) { next.state = s; }, OnError(next));
  client->Update();
  EXPECT_FALSE(failed.error.empty());
  EXPECT_EQ(next.state, AppleCredentialState::NotFound);
}

// Decodes one part of a token, which must be valid base64url. That alphabet has "-" and "_" where
// EVP_DecodeBlock expects "+" and "/", and tokens drop the "=" padding the function needs, so both
// are restored first.
std::string Base64UrlDecode(std::string text) {
  for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (text.size() % 4) text += '=';
  std::string out(text.size(), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is taken off for each "=".
  // Six characters are padded to eight, decode to 6 bytes and leave 4.
  out.resize(static_cast<std::size_t>(n) - std::count(text.begin(), text.end(), '='));
  return out;
}

TEST(IdentityTokenSignerTest, SignsAnRs256TokenWithTheClaims) {
  SimulatedAppleSignIn service(Options());
  auto client = service.CreateClient();
  Answers answers;
  client->LoginWithAppleId({}, OnCredential(answers), OnError(answers));
  client->Update();
  ASSERT_TRUE(answers.credential);
  const std::string& token = answers.credential->identityToken;
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  // Covers a token without any dot too: first is then npos, first + 1 wraps to 0, and the second
  // search finds nothing either.
  ASSERT_NE(second, std::string::npos) << token;
  const std::string header = Base64UrlDecode(token.substr(0, first));
  // The length leaves out both dots, so just the middle part is decoded.
  const std::string claims = Base64UrlDecode(token.substr(first + 1, second - first - 1));
  EXPECT_NE(header.find("\"alg\":\"RS256\""), std::string::npos) << header;
  EXPECT_NE(header.find(TestSigner()->KeyId()), std::string::npos) << header;
  for (const char* part : {"\"iss\":\"https://appleid.apple.com\"", "\"aud\":\"com.brisklane.app\"",
                           "\"sub\":\"001234.abc.0001\"", "\"exp\":1700000600"}) {
    const test::TableCase row(part);
    EXPECT_NE(claims.find(part), std::string::npos) << claims;
  }
}

TEST(IdentityTokenSignerTest, DemoKeyIsMadeOnceOwnerOnlyAndKeepsTheAppleId) {
  test::TempDir dir;
  std::string error;
  auto first = MakeDemoAppleSignIn(dir.Path(), error);
  ASSERT_TRUE(first) << error;
  const auto keyFile = dir.Path() / kDemoAppleKeyFileName;
  const auto jwksFile = dir.Path() / kDemoAppleJwksFileName;
  struct stat info {};
  ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds, leaving the permissions: read and
  // write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream jwks(jwksFile);
  std::stringstream text;
  text << jwks.rdbuf();
  EXPECT_NE(text.str().find("\"kty\":\"RSA\""), std::string::npos) << text.str();
  // "d" is the member that holds the private exponent in an RSA JSON Web Key. The quotes in the
  // search keep it from matching a letter inside other text.
  EXPECT_EQ(text.str().find("\"d\""), std::string::npos) << "the key set holds no private part";

  // The second call finds the files of the first in the same directory and must arrive at the same
  // user.
  auto again = MakeDemoAppleSignIn(dir.Path(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->AppleId().user, first->AppleId().user);

  // The temporary stream truncates the key file and closes at the end of the statement, so the
  // text is on disk before the next call reads it. That call must then return nothing and name the
  // file in its error.
  std::ofstream(keyFile) << "not a key";
  EXPECT_FALSE(MakeDemoAppleSignIn(dir.Path(), error));
  EXPECT_NE(error.find(kDemoAppleKeyFileName), std::string::npos) << error;
}

}  // namespace
}  // namespace brisk::platform
