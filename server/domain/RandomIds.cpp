/*
 * Draws ids and seeds from libsodium's random source.
 */
#include "server/domain/RandomIds.h"

#include <sodium.h>

#include <array>

namespace brisk::server {

std::string NewRandomId() {
  constexpr std::size_t kBytes = 16;
  constexpr std::size_t kLength = 22;
  std::array<unsigned char, kBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // At 6 bits a character, 128 bits need 22 characters; the extra one holds the terminator, which
  // the returned string leaves out.
  std::array<char, kLength + 1> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return std::string(text.data(), kLength);
}

std::uint32_t NewRandomSeed() { return randombytes_random(); }

}  // namespace brisk::server
