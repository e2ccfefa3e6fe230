#pragma once
// An external sign-in provider of the tests' own: an RSA key pair that signs identity tokens
// (RS256 JWTs) and publishes its public key as a JWKS document.

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace brisk::server::testing {

// Base64url without padding, as JWTs use it.
std::string Base64Url(std::string_view bytes);

class TestIdentityProvider {
 public:
  // A fresh key of `bits` bits: 2048 takes tens of milliseconds to make.
  explicit TestIdentityProvider(int bits = 2048);
  ~TestIdentityProvider();
  TestIdentityProvider(const TestIdentityProvider&) = delete;
  TestIdentityProvider& operator=(const TestIdentityProvider&) = delete;

  // {"keys":[{"kty":"RSA","kid":`kid`,...}]}
  nlohmann::json Jwks(const std::string& kid) const;
  // A token of `header` and `claims`, signed with this key.
  std::string Token(const nlohmann::json& header, const nlohmann::json& claims) const;
  // A token whose two parts are `header` and `claims` exactly as given (JSON or not), signed.
  std::string Sign(std::string_view header, std::string_view claims) const;

 private:
  std::string Param(const char* name) const;
  EVP_PKEY* key_;
};

}  // namespace brisk::server::testing
