// The identity-token check with fuzzed tokens: raw ones, ones whose header and claims the fuzzer
// chooses signed with the trusted key, and the same signed with a key the server does not trust.
// Properties: an untrusted signature or a raw token never passes, and a token that passes names
// the configured issuer and the subject it was signed for.

#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "fuzz/Property.h"
#include "server/domain/IdentityTokenVerifier.h"
#include "support/TempDir.h"
#include "support/TestIdentityProvider.h"

namespace {

// Removed when the run ends.
const std::filesystem::path& TempDirectory() {
  static const brisk::test::TempDir dir;
  return dir.Path();
}

using namespace brisk::server;
using brisk::server::testing::TestIdentityProvider;

constexpr const char* kIssuer = "https://appleid.apple.com";
constexpr const char* kAudience = "com.example.brisklane";
constexpr std::int64_t kNow = 1'900'000'000;

struct Keys {
  // 1024 bits keep signing fast enough to fuzz; the check is the same for any key size.
  TestIdentityProvider trusted{1024};
  TestIdentityProvider stranger{1024};
  std::unique_ptr<IdentityTokenVerifier> verifier;
};

Keys& TheKeys() {
  static Keys* keys = [] {
    if (sodium_init() < 0) std::abort();
    auto* made = new Keys;
    const auto jwks = TempDirectory() / "jwks.json";
    std::ofstream(jwks) << made->trusted.Jwks("key-1").dump();
    auto verifier = IdentityTokenVerifier::Load({jwks, kIssuer, kAudience});
    if (!verifier) {
      std::fprintf(stderr, "%s\n", verifier.ErrorText().c_str());
      std::abort();
    }
    made->verifier = std::move(*verifier);
    return made;
  }();
  return *keys;
}

using brisk::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& keys = TheKeys();
  FuzzedDataProvider input(data, size);
  const auto mode = input.ConsumeIntegralInRange<int>(0, 2);
  if (mode == 0) {
    const auto token = input.ConsumeRemainingBytesAsString();
    Check(!keys.verifier->VerifiedSubject(token, kNow), "a token nobody signed never passes");
    return 0;
  }
  const auto header = input.ConsumeRandomLengthString(512);
  const auto claims = input.ConsumeRemainingBytesAsString();
  if (mode == 2) {
    Check(!keys.verifier->VerifiedSubject(keys.stranger.Sign(header, claims), kNow),
          "a token signed with an untrusted key never passes");
    return 0;
  }
  const auto subject = keys.verifier->VerifiedSubject(keys.trusted.Sign(header, claims), kNow);
  if (subject) {
    const auto parsed = nlohmann::json::parse(claims, nullptr, false);
    Check(parsed.is_object() && parsed.value("iss", nlohmann::json()) == kIssuer, "a passing token names the issuer");
    Check(parsed.value("sub", nlohmann::json()) == *subject, "a passing token gives the subject it was signed for");
    Check(!subject->empty(), "a passing token has a subject");
  }
  return 0;
}
