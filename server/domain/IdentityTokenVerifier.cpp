/*
 * Loads RSA public keys from a key file once, then checks tokens against them. Load decodes each
 * key's two numbers and hands them to OpenSSL; one unusable RSA key fails the whole load.
 * VerifiedSubject splits the token, picks a key by id and verifies the signature, and only then
 * looks at issuer, audience, expiry and subject. The first failed step ends the check with its
 * reason.
 */
#include "server/domain/IdentityTokenVerifier.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brisk::server {
namespace {

using nlohmann::json;

// Clock difference tolerated between the provider and this server.
constexpr std::int64_t kLeewaySeconds = 60;

// Drops trailing padding first, because the libsodium variant used here refuses it.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Four characters carry three bytes, and the spare three cover the rounding: 43 characters get
  // 35 bytes of room and decode to 32.
  std::string out(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  // No ignored characters and no end pointer are passed, so a foreign character anywhere fails the
  // whole text instead of cutting it short.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Returns a key the caller owns, or null when a step fails. Both numbers are read as big-endian
// bytes.
EVP_PKEY* RsaPublicKey(const std::string& modulus, const std::string& exponent) {
  BIGNUM* n = BN_bin2bn(reinterpret_cast<const unsigned char*>(modulus.data()), static_cast<int>(modulus.size()), nullptr);
  BIGNUM* e = BN_bin2bn(reinterpret_cast<const unsigned char*>(exponent.data()), static_cast<int>(exponent.size()), nullptr);
  OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* key = nullptr;
  // The chain stops at the first failure and leaves the key null. The frees below accept null, so
  // one clean-up path serves every outcome.
  if (n && e && builder && context && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) &&
      OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) && (params = OSSL_PARAM_BLD_to_param(builder)) &&
      EVP_PKEY_fromdata_init(context) == 1) {
    if (EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) key = nullptr;
  }
  EVP_PKEY_CTX_free(context);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(builder);
  BN_free(n);
  BN_free(e);
  return key;
}

// Works on the token's text as received, dot included, since the signature covers those bytes and
// not the decoded JSON. OpenSSL reports errors as zero or negative values, hence the comparison
// with 1.
bool VerifyRs256(EVP_PKEY* key, std::string_view signedPart, const std::string& signature) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  bool ok = context && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
            EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size()) == 1;
  EVP_MD_CTX_free(context);
  return ok;
}

// A missing field and one of another type both read as empty text, so callers need a single test.
std::string StringField(const json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A JWT may name its audience as one string or as an array; in an array one exact match is enough,
// and items that are not strings are passed over.
bool AudienceMatches(const json& claims, const std::string& audience) {
  const auto found = claims.find("aud");
  if (found == claims.end()) return false;
  if (found->is_string()) return found->get<std::string>() == audience;
  if (!found->is_array()) return false;
  for (const auto& item : *found) {
    if (item.is_string() && item.get<std::string>() == audience) return true;
  }
  return false;
}

}  // namespace

void IdentityTokenVerifier::KeyDeleter::operator()(void* key) const { EVP_PKEY_free(static_cast<EVP_PKEY*>(key)); }

IdentityTokenVerifier::~IdentityTokenVerifier() = default;

Result<std::unique_ptr<IdentityTokenVerifier>> IdentityTokenVerifier::Load(const IdentityProviderSettings& settings) {
  std::unique_ptr<IdentityTokenVerifier> verifier(new IdentityTokenVerifier());
  verifier->issuer_ = settings.issuer;
  verifier->audience_ = settings.audience;
  // Without a key file the result is still a usable object, but its key map is empty and
  // VerifiedSubject refuses on that.
  if (settings.jwksFile.empty()) return verifier;

  const std::string file = settings.jwksFile.string();
  if (settings.audience.empty()) return Error{"the provider's audience (client id) must be set with the key file " + file};
  std::ifstream in(settings.jwksFile);
  if (!in) return Error{"cannot read the provider key file " + file};
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns off exceptions: broken JSON comes back as a discarded value, tested
  // next.
  const json document = json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("keys") || !document["keys"].is_array()) {
    return Error{"the provider key file " + file + " is not a JWKS document (an object with a \"keys\" array)"};
  }
  for (const auto& entry : document["keys"]) {
    // Keys of other types are skipped, so a mixed set loads as long as one RSA key remains.
    if (!entry.is_object() || StringField(entry, "kty") != "RSA") continue;
    const auto n = Base64UrlDecode(StringField(entry, "n"));
    const auto e = Base64UrlDecode(StringField(entry, "e"));
    if (!n || !e || n->empty() || e->empty()) return Error{"a key in " + file + " has a broken \"n\" or \"e\""};
    EVP_PKEY* key = RsaPublicKey(*n, *e);
    if (!key) return Error{"a key in " + file + " is not a usable RSA public key"};
    // The map takes ownership here. A repeated key id keeps the later key, and a key without an id
    // is stored under empty text.
    verifier->keys_.insert_or_assign(StringField(entry, "kid"), Key(key));
  }
  if (verifier->keys_.empty()) return Error{"the provider key file " + file + " holds no RSA key"};
  return verifier;
}

Result<std::string> IdentityTokenVerifier::VerifiedSubject(std::string_view token, std::int64_t now) const {
  if (keys_.empty()) return Error{"external sign-in is not configured"};
  const auto firstDot = token.find('.');
  // Without a first dot the second is also "not found", so one test covers both cases. A third dot
  // is refused too.
  const auto secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
  if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
    return Error{"identity token is not a signed JWT"};
  }
  const auto headerText = Base64UrlDecode(token.substr(0, firstDot));
  const auto claimsText = Base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
  const auto signature = Base64UrlDecode(token.substr(secondDot + 1));
  if (!headerText || !claimsText || !signature) return Error{"identity token is not valid base64url"};
  const json header = json::parse(*headerText, nullptr, false);
  const json claims = json::parse(*claimsText, nullptr, false);
  if (!header.is_object() || !claims.is_object()) return Error{"identity token parts are not JSON objects"};
  if (StringField(header, "alg") != "RS256") return Error{"identity token is not signed with RS256"};

  const auto kid = StringField(header, "kid");
  auto key = keys_.find(kid);
  // A token without a key id may use the sole loaded key. One that names an unknown id gets no
  // such fallback.
  if (key == keys_.end() && kid.empty() && keys_.size() == 1) key = keys_.begin();
  if (key == keys_.end()) return Error{"identity token names an unknown key"};
  if (!VerifyRs256(static_cast<EVP_PKEY*>(key->second.get()), token.substr(0, secondDot), *signature)) {
    return Error{"identity token signature does not verify"};
  }
  if (StringField(claims, "iss") != issuer_) return Error{"identity token has another issuer"};
  if (!AudienceMatches(claims, audience_)) return Error{"identity token is for another audience"};
  const auto exp = claims.find("exp");
  if (exp == claims.end() || !exp->is_number()) return Error{"identity token has no expiry"};
  // With an expiry of 1000 the token passes up to 1059 and is refused from 1060.
  if (exp->get<double>() + static_cast<double>(kLeewaySeconds) <= static_cast<double>(now)) {
    return Error{"identity token has expired"};
  }
  auto subject = StringField(claims, "sub");
  if (subject.empty()) return Error{"identity token has no subject"};
  return subject;
}

}  // namespace brisk::server
