/*
 * Creates or loads an RSA key with OpenSSL and uses it to produce signed compact JWTs and the
 * matching public key document. The constructor takes ownership of the raw key and derives the
 * encoded modulus, exponent and key id once; Sign and Jwks only read them. LoadOrCreate stores a
 * new private key first, then drops any older JWKS file and writes a fitting one. Failures come
 * back as a null signer with a text, or as an empty string from Sign.
 */
#include "platform/IdentityTokenSigner.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace brisk::platform {
namespace {

constexpr int kKeyBits = 2048;

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Gives the number as big-endian bytes without leading zeros, the form a JWK's "n" and "e" are
// encoded from: 65537 becomes 01 00 01, later "AQAB". `number` starts as null so that OpenSSL
// allocates it, and it is freed here.
std::string BigNumberBytes(const EVP_PKEY* key, const char* name) {
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &number) != 1) return {};
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
  BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(number);
  return bytes;
}

// A file that cannot be read gives an empty string, which KeyFromPem then turns into null.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `text` to `path` through a temporary file, created with `mode` so that a private key is
// never readable by others, not even for a moment.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, mode_t mode) {
  // Kept beside the target because a rename is atomic only within one file system.
  const std::filesystem::path temporary = path.string() + ".tmp";
  ::unlink(temporary.c_str());
  // O_EXCL insists on a new file, so `mode` applies from its creation; a leftover from an
  // interrupted write was unlinked just before, or it would make this fail.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t written = 0; ok && written < text.size();) {
    // A write may take only part of the text, so the loop goes on from `written`; a result of 0 or
    // below ends it as a failure.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  // Sync and close run even after a failed write so that the descriptor is released, and `&& ok`
  // keeps the earlier failure. Syncing before the rename puts the content on disk before the final
  // name points to it.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

std::string PrivateKeyPem(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string pem;
  // No cipher or passphrase is given, so the PEM is unencrypted and the file mode alone restricts
  // who can read it.
  if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The BIO owns this memory, so it is copied before the BIO is freed.
    pem.assign(data, static_cast<std::size_t>(length));
  }
  BIO_free(bio);
  return pem;
}

EVP_PKEY* KeyFromPem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  // Another key type can parse as well, but the modulus, the exponent and RS256 all need RSA.
  if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
    EVP_PKEY_free(key);
    key = nullptr;
  }
  return key;
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  // Repeated calls are fine: the library returns 1 when it is already initialized, and only a
  // negative result is a failure.
  if (sodium_init() < 0) return {};
  // The size counts the terminator: 3 bytes need 4 characters, so this gives 5 and the string is
  // cut back to 4 below.
  const std::size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(size, '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(size - 1);  // the library writes a terminator
  return out;
}

void IdentityTokenSigner::KeyDeleter::operator()(void* key) const { EVP_PKEY_free(static_cast<EVP_PKEY*>(key)); }

IdentityTokenSigner::IdentityTokenSigner(void* key) : key_(key) {
  const auto* rsa = static_cast<const EVP_PKEY*>(key);
  const std::string modulus = BigNumberBytes(rsa, OSSL_PKEY_PARAM_RSA_N);
  modulus_ = Base64UrlEncode(modulus);
  exponent_ = Base64UrlEncode(BigNumberBytes(rsa, OSSL_PKEY_PARAM_RSA_E));
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(modulus.data()), modulus.size());
  // 12 of the 32 digest bytes encode to exactly 16 characters.
  keyId_ = Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(digest), 12));
}

IdentityTokenSigner::~IdentityTokenSigner() = default;

IdentityTokenSigner::Made IdentityTokenSigner::Generate() {
  EVP_PKEY* key = EVP_RSA_gen(kKeyBits);
  if (!key) return {nullptr, "cannot generate an RSA key"};
  // The constructor is private, so make_shared could not call it.
  return {std::shared_ptr<const IdentityTokenSigner>(new IdentityTokenSigner(key)), {}};
}

IdentityTokenSigner::Made IdentityTokenSigner::LoadOrCreate(const std::filesystem::path& directory) {
  const auto keyPath = directory / kDemoAppleKeyFileName;
  const auto jwksPath = directory / kDemoAppleJwksFileName;
  std::error_code error;
  std::filesystem::create_directories(directory, error);

  std::shared_ptr<const IdentityTokenSigner> signer;
  if (std::filesystem::exists(keyPath, error)) {
    EVP_PKEY* key = KeyFromPem(ReadFile(keyPath));
    // A key file that does not load is reported and left in place; generating a new key here would
    // break with a server that trusts the old one.
    if (!key) return {nullptr, "the demo key " + keyPath.string() + " is not an RSA private key in PEM form"};
    signer.reset(new IdentityTokenSigner(key));
  } else {
    auto made = Generate();
    if (!made.signer) return made;
    const std::string pem = PrivateKeyPem(static_cast<EVP_PKEY*>(made.signer->key_.get()));
    // If the key cannot be stored, the signer is dropped too, since its tokens would rest on a key
    // that is gone after this run.
    if (pem.empty() || !WriteFileAtomically(keyPath, pem, 0600)) {
      return {nullptr, "cannot write the demo key " + keyPath.string()};
    }
    signer = std::move(made.signer);
    std::filesystem::remove(jwksPath, error);  // a key file from an earlier key would not match
  }
  if (!std::filesystem::exists(jwksPath, error) && !WriteFileAtomically(jwksPath, signer->Jwks() + "\n", 0644)) {
    return {nullptr, "cannot write the demo key set " + jwksPath.string()};
  }
  return {std::move(signer), {}};
}

std::string IdentityTokenSigner::Sign(const IdentityTokenClaims& claims) const {
  const std::string header = "{\"alg\":\"RS256\",\"kid\":" + JsonString(keyId_) + ",\"typ\":\"JWT\"}";
  std::string body = "{\"iss\":" + JsonString(claims.issuer) + ",\"aud\":" + JsonString(claims.audience) +
                     ",\"exp\":" + std::to_string(claims.expiresAt) + ",\"iat\":" + std::to_string(claims.issuedAt) +
                     ",\"sub\":" + JsonString(claims.subject);
  if (!claims.email.empty()) body += ",\"email\":" + JsonString(claims.email) + ",\"email_verified\":true";
  body += "}";
  // The signature covers exactly these encoded characters, so the same string is both signed and
  // returned.
  const std::string signedPart = Base64UrlEncode(header) + "." + Base64UrlEncode(body);

  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::vector<unsigned char> signature(static_cast<std::size_t>(EVP_PKEY_get_size(static_cast<EVP_PKEY*>(key_.get()))));
  // Goes in as the buffer's capacity and comes out as the signature's real length: 256 bytes for a
  // 2048-bit key, or 342 base64url characters.
  std::size_t length = signature.size();
  const bool ok =
      context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY*>(key_.get())) == 1 &&
      EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const unsigned char*>(signedPart.data()),
                     signedPart.size()) == 1;
  EVP_MD_CTX_free(context);
  if (!ok) return {};
  return signedPart + "." +
         Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(signature.data()), length));
}

// Carries the same "kid" as the header Sign writes, which lets a verifier pick this key for the
// token.
std::string IdentityTokenSigner::Jwks() const {
  return "{\"keys\":[{\"kty\":\"RSA\",\"kid\":" + JsonString(keyId_) +
         ",\"use\":\"sig\",\"alg\":\"RS256\",\"n\":" + JsonString(modulus_) + ",\"e\":" + JsonString(exponent_) + "}]}";
}

}  // namespace brisk::platform
