/*
 * Wraps libsodium's password hashing with one pair of limits, chosen at construction. The limits
 * shape new verifiers and decide which old ones count as outdated; matching ignores them, because
 * it reads the cost from the verifier itself.
 */
#include "server/domain/PasswordHasher.h"

#include <sodium.h>

#include <cassert>

namespace brisk::server {

PasswordHasher::PasswordHasher(PasswordCost cost) {
  switch (cost) {
    case PasswordCost::Interactive:
      opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
      memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
      break;
    case PasswordCost::Moderate:
      opsLimit_ = crypto_pwhash_OPSLIMIT_MODERATE;
      memLimit_ = crypto_pwhash_MEMLIMIT_MODERATE;
      break;
    case PasswordCost::TestOnly:
      opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
      memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
      break;
  }
}

std::string PasswordHasher::MakeVerifier(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return out;
}

bool PasswordHasher::Matches(std::string_view verifier, std::string_view password) const {
  // The constant counts the closing zero, so a real verifier is at least one character shorter.
  if (verifier.empty() || verifier.size() >= crypto_pwhash_STRBYTES) return false;
  // The view need not end in a zero, which libsodium's C string parameter requires; hence the
  // copy.
  const std::string terminated(verifier);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::NeedsRehash(std::string_view verifier) const {
  const std::string terminated(verifier);
  // Libsodium answers -1 for a verifier it cannot read, so that counts as needing a rehash too.
  return crypto_pwhash_str_needs_rehash(terminated.c_str(), opsLimit_, memLimit_) != 0;
}

}  // namespace brisk::server
