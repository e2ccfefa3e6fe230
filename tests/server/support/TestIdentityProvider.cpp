/*
 * Makes an RSA key, publishes its public half as a key set and signs tokens that verify against
 * it. Token serialises JSON and hands the text to Sign, which also takes malformed parts directly.
 * Base64Url encodes the key numbers, both token parts and the signature.
 */
#include "support/TestIdentityProvider.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/rsa.h>
#include <sodium.h>

namespace brisk::server::testing {

std::string Base64Url(std::string_view bytes) {
  // The length macro counts a terminating zero, which the resize removes: 3 bytes give a buffer of
  // 5 and a result of 4 characters.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);
  return out;
}

TestIdentityProvider::TestIdentityProvider(int bits) : key_(EVP_RSA_gen(static_cast<unsigned>(bits))) {}

TestIdentityProvider::~TestIdentityProvider() { EVP_PKEY_free(key_); }

nlohmann::json TestIdentityProvider::Jwks(const std::string& kid) const {
  using nlohmann::json;
  // The modulus and exponent are published as base64url of their big-endian bytes; the exponent
  // 65537 is 01 00 01 and becomes "AQAB".
  return json{{"keys", json::array({json{{"kty", "RSA"}, {"kid", kid}, {"alg", "RS256"}, {"use", "sig"},
                                         {"n", Base64Url(Param(OSSL_PKEY_PARAM_RSA_N))},
                                         {"e", Base64Url(Param(OSSL_PKEY_PARAM_RSA_E))}}})}};
}

std::string TestIdentityProvider::Token(const nlohmann::json& header, const nlohmann::json& claims) const {
  return Sign(header.dump(), claims.dump());
}

std::string TestIdentityProvider::Sign(std::string_view header, std::string_view claims) const {
  // The signature covers the encoded text including the dot, not the raw JSON.
  const auto signedPart = Base64Url(header) + "." + Base64Url(claims);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::size_t size = 0;
  EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_);
  // With a null buffer this call only reports the largest signature size; the second call signs
  // and sets the real size. A 2048-bit key gives 256 bytes, or 342 characters once encoded.
  EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size());
  std::string signature(size, '\0');
  EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                 reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size());
  EVP_MD_CTX_free(context);
  signature.resize(size);
  return signedPart + "." + Base64Url(signature);
}

std::string TestIdentityProvider::Param(const char* name) const {
  // Starting from null makes OpenSSL allocate the number, which is freed below. BN_num_bytes
  // leaves out leading zero bytes, giving the shortest form.
  BIGNUM* number = nullptr;
  EVP_PKEY_get_bn_param(key_, name, &number);
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
  BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(number);
  return bytes;
}

}  // namespace brisk::server::testing
