// The checkable draw's derivation against values computed by hand (with Python's hashlib and
// hmac), the same cases through tools/verify-draw, its rejection branch, its evenness, and the
// tool's refusal of records that do not hold together.

#include <gtest/gtest.h>

#include <array>

#include "server/domain/DrawDerivation.h"
#include "support/TableCase.h"
#include "support/VerifyDrawTool.h"

namespace brisk::server::testing {
namespace {

struct DrawCase {
  const char* label;
  std::string seedHex;
  std::vector<std::string> pseudonyms;
  std::string commitment;
  std::string listHash;
  std::uint64_t line;
};

const std::vector<DrawCase>& Cases() {
  static const std::vector<DrawCase> cases = {
      {"three entries, seed 00 01 .. 1f", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       {"0123456789abcdef", "fedcba9876543210", "00000000000000aa"},
       "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd",
       "8741300063aa5f216bebaef623b3cdaec65c645f31368933a94f1f06c38dd0f5", 1},
      {"one entry, seed of ff bytes", std::string(64, 'f'), {"aaaaaaaaaaaaaaaa"},
       "af9613760f72635fbdb44a5a0a63c39f12af30f950a6ee5c971be188e89c4051",
       "964b8525d5af41a73f3f31cd5adc914eea778cadfae380f8f40c7627d98062dd", 0},
      {"five entries, seed SHA-256(\"brisk\")", "201cd0cd6b8a35ff9f9585f9cf54270eb640a4ba547751c6233cde7e7111fe14",
       {"0000000000001eef", "0000000000003dde", "0000000000005ccd", "0000000000007bbc", "0000000000009aab"},
       "898cc12f63bf699acef533696401a47160289e3467672966ce329f48cef5eaa3",
       "b90d7293a7977898ddbb7c20396dfe8ea299feab6f3fbfba60ca0b8e4adc3d15", 2},
  };
  return cases;
}

TEST(DrawDerivationTest, TheDerivationGivesTheValuesComputedByHand) {
  for (const auto& c : Cases()) {
    const test::TableCase row(c.label);
    const auto seed = FromHex(c.seedHex);
    ASSERT_EQ(seed.size(), kDrawSeedBytes);
    EXPECT_EQ(DrawCommitment(seed), c.commitment);
    const auto listHash = Sha256(EntryList(c.pseudonyms));
    EXPECT_EQ(Hex(listHash), c.listHash);
    EXPECT_EQ(DeriveWinningLine(seed, listHash, c.pseudonyms.size()).line, c.line);
  }
  EXPECT_EQ(EntryList({"aa", "bb"}), "1\taa\n2\tbb\n");
  EXPECT_EQ(EntrantPseudonym("receipt key", 4, 7), "caa577b937a9cdda") << "HMAC-SHA256 over \"4:7\"";
  EXPECT_NE(EntrantPseudonym("receipt key", 4, 8), EntrantPseudonym("receipt key", 4, 7))
      << "one player's pseudonyms differ between competitions";
}

// With n = 2^63 + 1 nearly half of all x fall at or above 2^64 − (2^64 mod n) and are drawn again.
TEST(DrawDerivationTest, AnXInTheRejectedRangeIsDrawnAgain) {
  const std::uint64_t entries = (std::uint64_t{1} << 63) + 1;
  const auto drawn = DeriveWinningLine(std::string(32, '\x01'), Sha256(""), entries);
  EXPECT_EQ(drawn.rounds, 6u) << "five x rejected (computed by hand)";
  EXPECT_EQ(drawn.line, 5008164188314503282u);
}

TEST(DrawDerivationTest, EveryLineIsEquallyLikelyOverManySeeds) {
  constexpr int kSeeds = 6000;
  std::array<int, 3> wins{};
  const auto listHash = Sha256(EntryList({"a", "b", "c"}));
  for (int i = 0; i < kSeeds; ++i) ++wins[DeriveWinningLine(Sha256(std::to_string(i)), listHash, 3).line];
  for (const int count : wins) {
    // 2000 expected each; the bounds hold 5.5 standard deviations (36.5) either way.
    EXPECT_GT(count, 1800) << wins[0] << " " << wins[1] << " " << wins[2];
    EXPECT_LT(count, 2200) << wins[0] << " " << wins[1] << " " << wins[2];
  }
}

// The record as GetDrawRecord.php answers it for a drawn case.
std::string RecordOf(const DrawCase& c) {
  std::string record = "Commitment:" + c.commitment + "|Entries:" + std::to_string(c.pseudonyms.size()) +
                       "|ListHash:" + c.listHash + "|Seed:" + c.seedHex + "|WinningLine:" + std::to_string(c.line) +
                       "|Winner:Ann1234;";
  for (std::size_t i = 0; i < c.pseudonyms.size(); ++i) {
    record += "Number:" + std::to_string(i + 1) + "|Pseudonym:" + c.pseudonyms[i] + ";";
  }
  return record;
}

TEST(DrawDerivationTest, VerifyDrawAcceptsTheSameCasesPrintingEachStep) {
  for (const auto& c : Cases()) {
    const test::TableCase row(c.label);
    const auto run = VerifyDraw(RecordOf(c));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ok    SHA-256(seed) is the commitment"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    SHA-256(list) is the published hash H"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("accepted: line x mod n = " + std::to_string(c.line)), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the draw checks out"), std::string::npos) << run.output;
  }
}

TEST(DrawDerivationTest, VerifyDrawRefusesARecordThatDoesNotHoldTogether) {
  const auto& c = Cases()[0];
  const auto good = RecordOf(c);
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string changed = good;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const struct {
    const char* label;
    std::string record;
    std::string failure;
  } tampered[] = {
      {"a commitment that is not the seed's", replaced("Commitment:6", "Commitment:7"), "FAIL  SHA-256(seed)"},
      {"a list that does not match H", replaced("ListHash:8", "ListHash:9"), "FAIL  SHA-256(list)"},
      {"a changed line", replaced("Pseudonym:fedcba9876543210", "Pseudonym:fedcba9876543211"), "FAIL  SHA-256(list)"},
      {"another winning line", replaced("WinningLine:1", "WinningLine:2"), "FAIL  the winning line"},
      {"an entry left out", replaced("Number:3|Pseudonym:00000000000000aa;", ""), "FAIL  the record counts"},
  };
  for (const auto& t : tampered) {
    const test::TableCase row(t.label);
    const auto run = VerifyDraw(t.record);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(t.failure), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("does NOT check out"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace brisk::server::testing
