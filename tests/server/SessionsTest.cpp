// Sessions end: Logout.php ends its own, a password change every other one of the player, and a
// session unused for 90 days ends by itself.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

// Opens sessions by sign-up and by password confirmation, ends them by logout, password change or
// the passing of time, and then asks with each token whether it still acts for its player. Works
// is itself a request with the token and so counts as a use: a call to it starts the session's 90
// days again. A session meant to grow old must therefore not be asked about in between. The clock
// is moved in seconds, hence kDay.
constexpr std::int64_t kDay = 24 * 60 * 60;

class SessionsTest : public ServerTest {
 protected:
  // A further session of `player`, from a password confirmation.
  std::string NewSession(const TestPlayer& player) {
    const auto reply = Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, player.email},
                                                         {fields::kPassword, player.password}}));
    const auto token = GetDataValue(reply, "Token:");
    // An EXPECT, since an ASSERT cannot stand in a function that returns a value; the caller goes
    // on with whatever token was found.
    EXPECT_EQ(token.size(), 43u) << reply;
    return token;
  }
  // True when `token` still acts for `player`.
  bool Works(const TestPlayer& player, const std::string& token) {
    // Compares with the refusal only, so replies with and without new content both count as
    // working.
    return Reply(paths::kCheckNewContent, Form({{fields::kId, player.id}, {fields::kEmail, player.email},
                                                {fields::kName, player.name}, {fields::kToken, token}})) !=
           protocol::replies::kSessionRefused;
  }
  std::string Logout(const std::string& token) { return Reply(paths::kLogout, Form({{fields::kToken, token}})); }
};

TEST_P(SessionsTest, LogoutEndsItsOwnSessionOnly) {
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto other = NewSession(ann);
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  EXPECT_EQ(Logout(ann.token), "Logged out");
  EXPECT_FALSE(Works(ann, ann.token));
  EXPECT_TRUE(Works(ann, other));
  EXPECT_TRUE(Works(ben, ben.token));
  struct Case {
    const char* what;
    std::string token;
  };
  // The 43 A's have the length of a real token, so they have to be refused because no session has
  // them and not for their size.
  const Case refused[] = {{"ended already", ann.token}, {"unknown", std::string(43, 'A')}, {"not a token", "x"}, {"none", ""}};
  for (const auto& c : refused) {
    const test::TableCase row(c.what);
    EXPECT_EQ(Logout(c.token), "Error");
  }
  // None of the refused logouts may have touched Ann's second session.
  EXPECT_TRUE(Works(ann, other));
}

TEST_P(SessionsTest, APasswordChangeEndsEveryOtherSessionOfThePlayer) {
  const auto ann = SignUp("Ann", "ann@example.com", "old pass");
  const auto phone = NewSession(ann);
  const auto tablet = NewSession(ann);
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  // The change is made with the phone's token, so that session stays, while the one from sign-up
  // counts among the others.
  ASSERT_EQ(Reply(paths::kUpdatePassword, Form({{fields::kUserID, ann.id},
                                                {fields::kUserEmail, ann.email},
                                                {fields::kPassword, "new pass"},
                                                {fields::kOldPassword, "old pass"},
                                                {fields::kToken, phone}})),
            "Password updated");
  EXPECT_TRUE(Works(ann, phone)) << "the session that changed it stays";
  EXPECT_FALSE(Works(ann, ann.token));
  EXPECT_FALSE(Works(ann, tablet));
  EXPECT_TRUE(Works(ben, ben.token)) << "other players keep theirs";
}

TEST_P(SessionsTest, ASessionUnusedFor90DaysEnds) {
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto spare = NewSession(ann);
  AdvanceClock(89 * kDay);
  EXPECT_TRUE(Works(ann, ann.token));
  // Now 178 days after sign-up but only 89 after the last use, which the check before this step
  // made.
  AdvanceClock(89 * kDay);
  EXPECT_TRUE(Works(ann, ann.token)) << "each use starts the 90 days again";
  EXPECT_FALSE(Works(ann, spare)) << "unused for 178 days";
  // Two hours beyond the limit, so the exact moment of expiry is not tested here.
  AdvanceClock(90 * kDay + 2 * 60 * 60);
  EXPECT_FALSE(Works(ann, ann.token));
  // Puts the clock back to two hours after the last good use. By age alone the session would be
  // valid again; it stays refused only because its end was recorded.
  AdvanceClock(-90 * kDay);
  EXPECT_FALSE(Works(ann, ann.token)) << "an ended session stays ended";
  EXPECT_EQ(Logout(ann.token), "Error");
}

BRISK_ON_EVERY_STORE(SessionsTest);

}  // namespace
}  // namespace brisk::server::testing
