/*
 * Derives a competition's winning line so that anyone holding the seed and the entry list can
 * recompute it. The seed is made and committed to when the competition is added; at the draw, the
 * entrants become pseudonyms, the pseudonyms a numbered list, and the list a hash. Seed and hash
 * together then fix the line. The order of entrants matters, since it sets both the hash and which
 * entry a line points to.
 */
#include "server/domain/DrawDerivation.h"

#include <sodium.h>

#include <cassert>
#include <limits>

namespace brisk::server {
namespace {

std::string HmacSha256(std::string_view key, std::string_view message) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  std::string out(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::uint64_t BigEndian64(std::string_view bytes) {
  std::uint64_t x = 0;
  // The cast to unsigned keeps a byte of 0x80 or more from being sign-extended over the bytes
  // already shifted in.
  for (int i = 0; i < 8; ++i) x = (x << 8) | static_cast<unsigned char>(bytes[i]);
  return x;
}

}  // namespace

std::string NewDrawSeed() {
  std::string seed(kDrawSeedBytes, '\0');
  randombytes_buf(seed.data(), seed.size());
  return seed;
}

std::string Sha256(std::string_view bytes) {
  std::string out(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size());
  return out;
}

std::string Hex(std::string_view bytes) {
  // The extra byte holds the terminating zero that sodium_bin2hex writes, and is dropped again
  // below.
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  hex.pop_back();
  return hex;
}

std::string FromHex(std::string_view hex) {
  std::string bytes(hex.size() / 2, '\0');
  std::size_t length = 0;
  // Odd lengths are refused because the buffer size rounds down: three digits would leave room for
  // one byte.
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), hex.data(), hex.size(), nullptr,
                     &length, nullptr) != 0 ||
      length != bytes.size()) {
    return {};
  }
  return bytes;
}

void GiveDrawSeed(NewCompetition& competition) {
  const auto seed = NewDrawSeed();
  competition.drawSeed = Hex(seed);
  competition.drawCommitment = DrawCommitment(seed);
}

DerivedDraw CheckableDraw(std::string_view key, const DrawEntrants& entrants) {
  const auto count = entrants.players.size();
  const auto seed = FromHex(entrants.seed);
  // Seed text that is not valid hex also decodes to empty and takes this path.
  if (seed.empty()) {
    const auto line = count == 0 ? 0 : randombytes_uniform(static_cast<std::uint32_t>(count));
    return DerivedDraw{static_cast<std::int64_t>(line), {}};
  }
  std::vector<std::string> pseudonyms;
  pseudonyms.reserve(count);
  for (const auto player : entrants.players) pseudonyms.push_back(EntrantPseudonym(key, player, entrants.competition));
  const auto listHash = Sha256(EntryList(pseudonyms));
  const auto line = count == 0 ? 0 : DeriveWinningLine(seed, listHash, count).line;
  return DerivedDraw{static_cast<std::int64_t>(line), Hex(listHash)};
}

std::string DrawCommitment(std::string_view seed) { return Hex(Sha256(seed)); }

std::string EntrantPseudonym(std::string_view key, PlayerId player, CompetitionId competition) {
  // The colon keeps pairs apart that would otherwise join to the same digits, such as 1 and 23 or
  // 12 and 3.
  return Hex(HmacSha256(key, std::to_string(player) + ":" + std::to_string(competition))).substr(0, 16);
}

std::string EntryList(const std::vector<std::string>& pseudonymsInOrder) {
  std::string list;
  for (std::size_t i = 0; i < pseudonymsInOrder.size(); ++i) {
    list.append(std::to_string(i + 1)).append("\t").append(pseudonymsInOrder[i]).append("\n");
  }
  return list;
}

WinningLine DeriveWinningLine(std::string_view seed, std::string_view listHash, std::uint64_t entries) {
  assert(entries > 0);
  // 2^64 mod n, computed as (2^64 - n) mod n in 64 bits; below the limit every line is equally likely.
  const std::uint64_t rejected = (std::numeric_limits<std::uint64_t>::max() - entries + 1) % entries;
  // With 3 entries, rejected is 1 and only the highest 64-bit value is thrown away. With 4
  // entries, rejected is 0 and so is the limit, which is why the loop tests for that case first.
  const std::uint64_t limit = 0 - rejected;  // 2^64 - rejected, where 0 stands for 2^64
  for (std::uint32_t i = 0;; ++i) {
    std::string message(listHash);
    // Appends the counter high byte first, so round 1 adds the bytes 0, 0, 0, 1.
    for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<char>((i >> shift) & 0xff));
    const auto x = BigEndian64(HmacSha256(seed, message));
    if (rejected == 0 || x < limit) return WinningLine{x % entries, i + 1};
  }
}

}  // namespace brisk::server
