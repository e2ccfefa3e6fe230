#pragma once
// The local RSA key that the simulated Sign in with Apple service signs identity tokens with
// (RS256 JWTs), and the JWKS document through which a demo server trusts that key.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace brisk::platform {

// What an identity token says.
struct IdentityTokenClaims {
  std::string issuer;
  std::string audience;
  std::string subject;     // the Apple user identifier
  std::string email;       // left out when empty
  std::int64_t issuedAt = 0;   // seconds since the epoch
  std::int64_t expiresAt = 0;  // seconds since the epoch
};

// The demo key pair's files, in the directory given to LoadOrCreate.
inline constexpr char kDemoAppleKeyFileName[] = "apple-demo-key.pem";    // private key, owner-only
inline constexpr char kDemoAppleJwksFileName[] = "apple-demo-jwks.json"; // public key, for the server

class IdentityTokenSigner {
 public:
  struct Made {
    std::shared_ptr<const IdentityTokenSigner> signer;  // null on failure
    std::string errorText;                              // why it is null
  };

  // A fresh 2048-bit key that lives in memory only (tests). Takes tens of milliseconds.
  static Made Generate();
  // Reads the key from `directory`, or on first use generates one there (private key readable by
  // the owner only) and writes the matching JWKS file beside it. The JWKS file is rewritten when
  // missing.
  static Made LoadOrCreate(const std::filesystem::path& directory);

  ~IdentityTokenSigner();
  IdentityTokenSigner(const IdentityTokenSigner&) = delete;
  IdentityTokenSigner& operator=(const IdentityTokenSigner&) = delete;

  // A compact JWT of `claims`, signed RS256 with this key and naming KeyId() in its header.
  std::string Sign(const IdentityTokenClaims& claims) const;
  // The public key as a JWKS document: {"keys":[{"kty":"RSA","kid":…,"use":"sig","alg":"RS256","n":…,"e":…}]}.
  std::string Jwks() const;
  // The key's id: derived from the public key, so it is the same on every load.
  const std::string& KeyId() const { return keyId_; }

 private:
  struct KeyDeleter {
    void operator()(void* key) const;
  };
  explicit IdentityTokenSigner(void* key);

  std::unique_ptr<void, KeyDeleter> key_;  // EVP_PKEY
  std::string modulus_;   // base64url
  std::string exponent_;  // base64url
  std::string keyId_;
};

// Base64url without padding, as JWTs use it.
std::string Base64UrlEncode(std::string_view bytes);

}  // namespace brisk::platform
