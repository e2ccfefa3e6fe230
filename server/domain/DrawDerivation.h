#pragma once
// The checkable draw, step by step, exactly as server/README.md ("The checkable draw") writes it
// and tools/verify-draw recomputes it: the seed's commitment, the entrants' pseudonyms, the fixed
// list of entries and its hash, and the winning line derived from the seed and that hash.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Records.h"

namespace brisk::server {

inline constexpr std::size_t kDrawSeedBytes = 32;

// A new seed of kDrawSeedBytes random bytes, from libsodium's cryptographic source.
std::string NewDrawSeed();
// Gives a competition about to be added a new seed (hex) and its commitment.
void GiveDrawSeed(NewCompetition& competition);
// The draw of `entrants` under the pseudonyms' `key`: the fixed list's hash and the winning line.
// A competition without a seed (added before draws could be checked) gets a line drawn from the
// cryptographic source alone, and no hash.
DerivedDraw CheckableDraw(std::string_view key, const DrawEntrants& entrants);
// hex(SHA-256(seed)): published when the competition is added.
std::string DrawCommitment(std::string_view seed);
// The entrant's name in one competition: the first 16 hex characters of HMAC-SHA256 under `key`
// over "<player id>:<competition id>", so that it links no player across competitions.
std::string EntrantPseudonym(std::string_view key, PlayerId player, CompetitionId competition);
// The fixed list: "<number>\t<pseudonym>\n" per entry, numbered from 1 in entry order.
std::string EntryList(const std::vector<std::string>& pseudonymsInOrder);
// SHA-256 of `bytes`, raw (32 bytes), and the same as lower-case hex.
std::string Sha256(std::string_view bytes);
std::string Hex(std::string_view bytes);
// The bytes of lower-case or upper-case `hex`; empty when it is not hex.
std::string FromHex(std::string_view hex);

// The winning line (from 0) of `entries` lines: for i = 0, 1, ...: d = HMAC-SHA256(key = seed,
// message = listHash ‖ big-endian 32-bit i), x = d's first 8 bytes as a big-endian number; the
// first x below 2^64 − (2^64 mod entries) gives x mod entries. `listHash` is the raw SHA-256.
struct WinningLine {
  std::uint64_t line = 0;
  std::uint32_t rounds = 1;  // how many i were tried
};
WinningLine DeriveWinningLine(std::string_view seed, std::string_view listHash, std::uint64_t entries);

}  // namespace brisk::server
