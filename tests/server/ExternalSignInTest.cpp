// SignUp and UserLoginFGA with an external sign-in id: each only with the provider's valid signed
// identity token for that id. The test is its own provider: it makes an RSA key pair and signs tokens.

#include <fstream>
#include <nlohmann/json.hpp>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestIdentityProvider.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using nlohmann::json;

// These three values go into both the server's configuration and the claims of each good token, so
// a row that changes one claim differs from what the server expects in that claim alone.
constexpr const char* kIssuer = "https://appleid.apple.com";
constexpr const char* kAudience = "com.example.brisklane";
constexpr const char* kSubject = "001234.abcdef0123456789.1234";

// Gives each test a running server that checks identity tokens against a key file, plus one
// account, Ann's, already tied to kSubject. Header() and Claims() build a good token's two parts
// and provider_ signs them; SignUpWith() and Login() send the result. A test spoils one part and
// compares the reply text.
class ExternalSignInTest : public ServerTest {
 protected:
  // The base SetUp comes first because it provides dir_ and a running server. That server was
  // started without provider settings, so it is stopped, config_ is changed, and it is started
  // again before Ann signs up.
  void SetUp() override {
    ServerTest::SetUp();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the restarted server needs it.
    std::ofstream(dir_ / "jwks.json") << provider_.Jwks("key-1").dump();
    StopServer();
    config_.identityProvider = {dir_ / "jwks.json", kIssuer, kAudience};
    StartServer();
    const auto reply = SignUpWith("ann@example.com", kSubject, TokenFor(kSubject));
    id_ = protocol::GetDataValue(reply, "UserID:");
    // Later tests compare logins with id_. An empty one would make those comparisons meaningless,
    // so setup stops here and shows the reply.
    ASSERT_FALSE(id_.empty()) << reply;
  }
  json Header() const { return {{"alg", "RS256"}, {"kid", "key-1"}}; }
  // The times are taken anew on each call, so a token is good for 600 seconds from the moment it
  // is built. Call this again after moving the clock rather than keeping old claims.
  json Claims(const std::string& subject = kSubject) const {
    return {{"iss", kIssuer}, {"aud", kAudience}, {"sub", subject}, {"iat", Now()}, {"exp", Now() + 600}};
  }
  std::string TokenFor(const std::string& subject) const { return provider_.Token(Header(), Claims(subject)); }
  std::string SignUpWith(const std::string& email, const std::string& externalId, const std::string& token) {
    // The external id and the token are sent even when empty, so the rows without them cover empty
    // fields, not absent ones.
    return Reply(paths::kSignUp, Form({{fields::kSignUpName, "Ann"}, {fields::kSignUpSurname, "Lee"},
                                       {fields::kSignUpEmail, email}, {fields::kSignUpCell, "1"},
                                       {fields::kPassword, "pw"}, {fields::kReferralCode, ""},
                                       {fields::kExternalId, externalId}, {fields::kIdentityToken, token}}));
  }
  std::string Login(const std::string& externalId, const std::string& token) {
    return Reply(paths::kUserLoginFGA, Form({{fields::kExternalId, externalId}, {fields::kIdentityToken, token}}));
  }

  TestIdentityProvider provider_;
  std::string id_;
};

TEST_P(ExternalSignInTest, ValidTokenGivesTheRecordAndASession) {
  const auto reply = Login(kSubject, provider_.Token(Header(), Claims()));
  EXPECT_EQ(protocol::GetDataValue(reply, "UserID:"), id_);
  EXPECT_EQ(protocol::GetDataValue(reply, "Tickets:"), "1");
  EXPECT_EQ(protocol::GetDataValue(reply, "Coins:"), "10");
  const auto token = protocol::GetDataValue(reply, "Token:");
  // This is an assertion rather than an expectation because the next request depends on the token.
  ASSERT_EQ(token.size(), 43u) << reply;
  // Using the token on another script shows that login opened a real session and did not merely
  // return a string of the right length.
  EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, id_}, {fields::kEmail, "ann@example.com"},
                                                 {fields::kName, "Ann"}, {fields::kToken, token}})),
            "NoNewContent:NoNewContent|Coins:10|Tickets:1");
}

TEST_P(ExternalSignInTest, EveryBadTokenIsRefused) {
  // A second provider has its own key pair, yet its token below carries the same key id and claims
  // as a good one. Only the signature can give it away.
  TestIdentityProvider stranger;
  // Replaces one claim and signs again with the right key. The signature therefore holds, and the
  // changed claim is the only reason left to refuse the token.
  const auto with = [this](const char* claim, json value) {
    auto claims = Claims();
    claims[claim] = std::move(value);
    return provider_.Token(Header(), claims);
  };
  const auto valid = provider_.Token(Header(), Claims());
  auto tampered = valid;
  // The character after the first dot begins the claims part, so this changes its fifth character.
  // Flipping the lowest bit always gives a different character, while the header and signature
  // stay as they were.
  tampered[tampered.find('.') + 5] ^= 1;
  struct Case {
    const char* what;
    std::string externalId, token;
  };
  // Each row departs from a good login in one respect. The "no expiry" row sends text as exp
  // instead of dropping the claim. In "id of nobody" the token is valid for the id sent, so the
  // refusal shows that login does not create an account.
  const Case cases[] = {
      {"no token", kSubject, ""},
      {"garbage", kSubject, "not.a.jwt"},
      {"two parts", kSubject, "abc.def"},
      {"another key", kSubject, stranger.Token(Header(), Claims())},
      {"tampered claims", kSubject, tampered},
      {"unknown key id", kSubject, provider_.Token({{"alg", "RS256"}, {"kid", "key-9"}}, Claims())},
      {"alg none", kSubject, provider_.Token({{"alg", "none"}, {"kid", "key-1"}}, Claims())},
      {"HS256", kSubject, provider_.Token({{"alg", "HS256"}, {"kid", "key-1"}}, Claims())},
      {"other issuer", kSubject, with("iss", "https://example.com")},
      {"other audience", kSubject, with("aud", "com.example.other")},
      {"expired", kSubject, with("exp", Now() - 3600)},
      {"no expiry", kSubject, with("exp", "soon")},
      {"token for another id", kSubject, with("sub", "999.other")},
      {"id of nobody", "999.other", with("sub", "999.other")},
      {"right token, no id", "", valid},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // The reply is the bare word in every row, so a caller can't learn from it which check failed.
    EXPECT_EQ(Login(c.externalId, c.token), "Error");
  }
}

TEST_P(ExternalSignInTest, SignUpStoresAnExternalIdOnlyWithTheProvidersTokenForIt) {
  TestIdentityProvider stranger;
  // Takes the subject so that the token matches the id being signed up and only its expiry, an
  // hour ago, is wrong.
  const auto expired = [this](const std::string& subject) {
    auto claims = Claims(subject);
    claims["exp"] = Now() - 3600;
    return provider_.Token(Header(), claims);
  };
  struct Case {
    const char* what;
    std::string email, externalId, token, reply;  // reply empty: an account is created
  };
  // Each row has an e-mail address of its own, so an account made by one row can't decide the
  // result of another. The last row has a valid token and fails only because Ann holds the id,
  // which is why it gets its own message.
  const Case cases[] = {
      {"no id, no token", "plain@example.com", "", "", ""},
      {"id with its valid token", "bo@example.com", "002.bo", TokenFor("002.bo"), ""},
      {"id with no token", "cy@example.com", "003.cy", "", "Error"},
      {"id with a token for another id", "di@example.com", "004.di", TokenFor("004.other"), "Error"},
      {"id with a token of another key", "ed@example.com", "005.ed", stranger.Token(Header(), Claims("005.ed")),
       "Error"},
      {"id with an expired token", "fay@example.com", "006.fay", expired("006.fay"), "Error"},
      {"spaces-only id", "gil@example.com", "  ", TokenFor("  "), "Error"},
      {"an id that has an account", "hal@example.com", kSubject, TokenFor(kSubject),
       "Error: this sign-in id already has an account"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    const auto reply = SignUpWith(c.email, c.externalId, c.token);
    // Looking the address up straight after sign-up shows what was stored, whatever the sign-up
    // reply claimed.
    const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, c.email}}));
    if (!c.reply.empty()) {
      EXPECT_EQ(reply, c.reply);
      EXPECT_EQ(record, "Error") << "a refused sign-up stored an account";
      // kSubject is left out because it has belonged to Ann since SetUp, so a login with it would
      // rightly succeed.
      if (c.externalId != kSubject) {
        // A fresh token made for exactly this id is used, so a bad token can't be what makes the
        // login fail.
        EXPECT_EQ(Login(c.externalId, TokenFor(c.externalId)), "Error") << "a refused sign-up stored its id";
      }
      continue;
    }
    const auto id = protocol::GetDataValue(reply, "UserID:");
    ASSERT_FALSE(id.empty()) << reply;
    EXPECT_EQ(protocol::GetDataValue(record, "UserID:"), id);
    // An account without an external id has nothing to log in with here, so its row ends after the
    // e-mail check.
    if (c.externalId.empty()) continue;
    AdvanceClock(30);  // a fresh token, signed later than the one sign-up saw
    const auto login = Login(c.externalId, TokenFor(c.externalId));
    EXPECT_EQ(protocol::GetDataValue(login, "UserID:"), id) << login;
    EXPECT_EQ(protocol::GetDataValue(login, "Token:").size(), 43u) << login;
  }
}

TEST_P(ExternalSignInTest, AudienceMayBeAList) {
  EXPECT_FALSE(protocol::GetDataValue(Login(kSubject, provider_.Token(Header(), [&] {
                                             auto claims = Claims();
                                             // The expected audience is second in the list, so a
                                             // check that looked only at the first entry would
                                             // fail this test.
                                             claims["aud"] = json::array({"other", kAudience});
                                             return claims;
                                           }())),
                                      "Token:")
                   .empty());
}

TEST_P(ExternalSignInTest, WithoutConfiguredKeysExternalSignInAndSignUpAreRefused) {
  StopServer();
  // Only the server's settings are emptied. The tokens below are as good as in the other tests, so
  // the refusals come from the missing keys.
  config_.identityProvider = {};
  StartServer();
  EXPECT_EQ(Login(kSubject, provider_.Token(Header(), Claims())), "Error");
  EXPECT_EQ(SignUpWith("bo@example.com", "002.bo", TokenFor("002.bo")), "Error");
  EXPECT_EQ(Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "bo@example.com"}})), "Error");
  EXPECT_FALSE(protocol::GetDataValue(SignUpWith("cy@example.com", "", ""), "UserID:").empty())
      << "e-mail sign-up needs no provider keys";
}

TEST_P(ExternalSignInTest, AKeyFileWithoutAudienceDoesNotStart) {
  // The fixture's server is stopped first because the new one is built from the same config_. The
  // key file and issuer stay set, leaving the audience as the only thing missing.
  StopServer();
  config_.identityProvider.audience.clear();
  GameServer server(config_);
  const auto started = server.Start();
  ASSERT_FALSE(started.Ok());
  // The error has to name the missing setting, so that a start refused for some other reason does
  // not pass.
  EXPECT_NE(started.ErrorText().find("audience"), std::string::npos);
}

BRISK_ON_EVERY_STORE(ExternalSignInTest);

}  // namespace
}  // namespace brisk::server::testing
