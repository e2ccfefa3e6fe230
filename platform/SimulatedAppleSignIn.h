#pragma once
// A Sign in with Apple service that behaves like the real one without it: one Apple ID signed in on
// the "device", authorizations, quick login, credential states and revocation, with identity
// tokens signed by a local key (see IdentityTokenSigner). It serves demos on this desktop build
// (the "simulated" setting) and is the fake of tests, which also steer it through the controls
// below.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/IdentityTokenSigner.h"
#include "platform/SignInWithApple.h"

namespace brisk::platform {

// The issuer and audience the simulated tokens carry; a demo server trusts exactly these.
inline constexpr char kAppleIssuer[] = "https://appleid.apple.com";
inline constexpr char kSimulatedAppleAudience[] = "com.brisklane.app";

// The Apple ID signed in on the simulated device. An empty e-mail or name is never shared.
struct SimulatedAppleId {
  std::string user;
  std::string email;
  ApplePersonName name;
};

struct SimulatedAppleSignInOptions {
  SimulatedAppleId appleId;
  std::shared_ptr<const IdentityTokenSigner> signer;  // null: credentials carry no identity token
  std::string issuer = kAppleIssuer;
  std::string audience = kSimulatedAppleAudience;
  std::int64_t tokenLifetimeSeconds = 600;
  std::function<std::int64_t()> now;  // seconds since the epoch; null: the system clock
};

// What the next login or quick login answers, for tests and demos of the failure paths.
enum class SimulatedLoginOutcome {
  kAppleIdCredential,  // the normal answer
  kCancelled,          // the user cancelled: the error callback runs
  kNoCredential,       // success without a credential
  kOtherCredential,    // success with a credential that is not an Apple ID credential
};

class SimulatedAppleSignIn final : public SignInWithApple {
 public:
  explicit SimulatedAppleSignIn(SimulatedAppleSignInOptions options);
  ~SimulatedAppleSignIn() override;

  bool IsCurrentPlatformSupported() const override { return true; }
  std::unique_ptr<AppleSignInClient> CreateClient() override;

  // The user revokes this app's access: the state becomes Revoked and every live client's revoked
  // callback runs in its next Update().
  void Revoke();
  // The next login or quick login answers `outcome` instead of the normal answer.
  void StageNextLogin(SimulatedLoginOutcome outcome);
  // The next credential-state query fails.
  void FailNextCredentialState();

  // The state the service would report for `appleUserId` now.
  AppleCredentialState StateOf(const std::string& appleUserId) const;
  const SimulatedAppleId& AppleId() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The demo service of a data directory: its signing key is read from there or made there on first
// use (with the JWKS file the demo server is pointed at), and its Apple ID is derived from the key,
// so it stays the same across runs. Null with `errorText` when the key cannot be read or written.
std::unique_ptr<SimulatedAppleSignIn> MakeDemoAppleSignIn(const std::filesystem::path& dataDirectory,
                                                          std::string& errorText);

}  // namespace brisk::platform
