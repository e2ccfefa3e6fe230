#pragma once
// Checks an external provider's signed identity token (a JWT signed with RS256) against the
// provider's public keys from a JWKS file: signature, issuer, audience and expiry.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "server/Result.h"

namespace brisk::server {

struct IdentityProviderSettings {
  std::filesystem::path jwksFile;  // empty: external sign-in is refused
  std::string issuer = "https://appleid.apple.com";
  std::string audience;            // the app's client id; required with a key file
};

class IdentityTokenVerifier {
 public:
  // Reads the keys; a verifier without keys refuses every token. Errors name the file and the fault.
  static Result<std::unique_ptr<IdentityTokenVerifier>> Load(const IdentityProviderSettings& settings);
  ~IdentityTokenVerifier();

  bool HasKeys() const { return !keys_.empty(); }
  // The token's subject (the player's external sign-in id) when every check passes at `now`
  // (seconds); otherwise the reason, for the server's log.
  Result<std::string> VerifiedSubject(std::string_view token, std::int64_t now) const;

 private:
  struct KeyDeleter {
    void operator()(void* key) const;
  };
  using Key = std::unique_ptr<void, KeyDeleter>;
  IdentityTokenVerifier() = default;

  std::map<std::string, Key> keys_;  // by key id
  std::string issuer_;
  std::string audience_;
};

}  // namespace brisk::server
