#pragma once
// Argon2id password verifiers (libsodium's crypto_pwhash_str). A verifier carries its own salt and
// cost, so verifiers made at any cost verify under every setting.

#include <string>
#include <string_view>

namespace brisk::server {

enum class PasswordCost {
  Interactive,  // libsodium's INTERACTIVE limits: about 73 ms and 64 MiB per hash here; the default
  Moderate,     // MODERATE: about 420 ms and 256 MiB
  TestOnly,     // the lowest limits libsodium allows; only for fast tests, never for real accounts
};

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordCost cost = PasswordCost::Interactive);
  // A fresh verifier of `password`, or empty text when memory ran out.
  std::string MakeVerifier(std::string_view password) const;
  // True when `password` matches `verifier`; an empty or broken verifier matches nothing.
  bool Matches(std::string_view verifier, std::string_view password) const;
  // True when `verifier` was made at other limits than this hasher's.
  bool NeedsRehash(std::string_view verifier) const;

 private:
  unsigned long long opsLimit_;
  std::size_t memLimit_;
};

}  // namespace brisk::server
