/*
 * Checks that a password verifier matches only the exact password it was made from, and that a
 * stored value which is not a complete verifier matches nothing, not even an empty password.
 */
#include "app/accounts/PasswordVerifier.h"

#include <gtest/gtest.h>

#include "support/TableCase.h"

namespace brisk::app::accounts {
namespace {

TEST(PasswordVerifierTest, MatchesOnlyTheExactPasswordAndSaltsEveryVerifier) {
  const std::string verifier = MakePasswordVerifier("Secret 1");
  ASSERT_TRUE(verifier.starts_with("$argon2id$")) << verifier;
  EXPECT_EQ(verifier.find("Secret"), std::string::npos);

  struct Case {
    const char* typed;
    bool matches;
  };
  for (const Case& c : {Case{"Secret 1", true}, Case{"secret 1", false}, Case{"Secret 1 ", false},
                        Case{"Secret1", false}, Case{"", false}}) {
    const test::TableCase row(c.typed);
    EXPECT_EQ(PasswordMatches(c.typed, verifier), c.matches);
  }
  EXPECT_NE(MakePasswordVerifier("Secret 1"), verifier) << "each verifier carries a fresh salt";
}

// The stored text "Secret 1" equals the typed password and still fails, so there is no fallback to
// comparing clear text.
TEST(PasswordVerifierTest, EmptyMalformedOrClearVerifiersMatchNothing) {
  for (const char* stored : {"", "Secret 1", "$argon2id$", "$argon2id$v=19$m=65536,t=2,p=1$broken"}) {
    const test::TableCase row(stored);
    EXPECT_FALSE(PasswordMatches("Secret 1", stored));
    EXPECT_FALSE(PasswordMatches("", stored));
  }
}

}  // namespace
}  // namespace brisk::app::accounts
