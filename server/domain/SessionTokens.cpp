/*
 * Makes session tokens, turns them into their stored hash and checks the shape of incoming ones.
 * Making and checking share one byte count and one base64 variant, so a change to either constant
 * alters both.
 */
#include "server/domain/SessionTokens.h"

#include <sodium.h>

#include <algorithm>
#include <array>

namespace brisk::server {
namespace {
constexpr std::size_t kTokenBytes = 32;
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
}  // namespace

std::string NewSessionToken() {
  std::array<unsigned char, kTokenBytes> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  // The length macro counts the terminating zero: 32 bytes give 43 characters, 44 with it. That
  // zero lets the array convert to a string on return.
  char text[sodium_base64_ENCODED_LEN(kTokenBytes, kVariant)];
  sodium_bin2base64(text, sizeof text, bytes.data(), bytes.size(), kVariant);
  sodium_memzero(bytes.data(), bytes.size());
  return text;
}

std::string SessionTokenHash(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> hash;
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return std::string(reinterpret_cast<const char*>(hash.data()), hash.size());
}

bool LooksLikeSessionToken(std::string_view token) {
  // Taking 1 off drops that terminating zero: 44 - 1 = 43.
  return token.size() == sodium_base64_ENCODED_LEN(kTokenBytes, kVariant) - 1 &&
         std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

}  // namespace brisk::server
