#pragma once
// Sign in with Apple: a service that says whether this platform supports it and makes clients,
// and the client's operations. The Platform object holds the service of the run (see
// PlatformConfig for the choice). Callbacks are queued and delivered only inside the client's
// Update(), which its owner calls each frame, so they always run on the main loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brisk::platform {

// Credential states as the service reports them; the numbers are the service's own.
enum class AppleCredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

// The parts of a person's name the service may share.
struct ApplePersonName {
  std::string givenName;
  std::string middleName;
  std::string familyName;

  // The default formatting style: the non-empty parts in order, separated by single spaces.
  std::string ToText() const;
};

// What a successful sign-in yields.
struct AppleCredential {
  std::string user;  // the Apple user identifier: stable for this Apple ID and this app
  // Only Apple ID credentials carry the e-mail, the full name and the identity token; other kinds
  // (a saved password, for example) carry just the user.
  bool isAppleIdCredential = true;
  std::optional<std::string> email;          // shared on the first authorization only
  std::optional<ApplePersonName> fullName;   // shared on the first authorization only
  std::string identityToken;                 // a signed JWT naming `user` as its subject
};

struct AppleSignInError {
  int code = 0;
  std::string description;

  // The error's text form, as it is logged.
  std::string ToText() const;
};

// The scopes a login asks for.
struct AppleLoginScopes {
  bool fullName = true;
  bool email = true;
};

// A client of the service, kept by one controller for its screen's lifetime.
class AppleSignInClient {
 public:
  // A null credential is a success that carried none.
  using CredentialCallback = std::function<void(std::shared_ptr<const AppleCredential> credential)>;
  using ErrorCallback = std::function<void(const AppleSignInError& error)>;
  using StateCallback = std::function<void(AppleCredentialState state)>;
  using RevokedCallback = std::function<void(const std::string& text)>;

  virtual ~AppleSignInClient() = default;

  // Delivers every pending callback; main loop only, once per frame.
  virtual void Update() = 0;
  // Called when the user revokes this app's access to the Apple ID; replaces an earlier callback.
  virtual void SetCredentialsRevokedCallback(RevokedCallback callback) = 0;
  // Asks the user to sign in with the given scopes (no nonce, no state).
  virtual void LoginWithAppleId(AppleLoginScopes scopes, CredentialCallback onSuccess, ErrorCallback onError) = 0;
  // Signs in without a prompt where the Apple ID already authorized this app.
  virtual void QuickLogin(CredentialCallback onSuccess, ErrorCallback onError) = 0;
  // The state of `appleUserId` for this app.
  virtual void GetCredentialState(const std::string& appleUserId, StateCallback onSuccess,
                                  ErrorCallback onError) = 0;
};

// The service of this platform.
class SignInWithApple {
 public:
  virtual ~SignInWithApple() = default;

  // True only where a client can be created.
  virtual bool IsCurrentPlatformSupported() const = 0;
  // A new client; null where the platform is not supported. The client may outlive the service.
  virtual std::unique_ptr<AppleSignInClient> CreateClient() = 0;
};

// The service on a platform without Sign in with Apple, such as this desktop build.
class UnsupportedSignInWithApple final : public SignInWithApple {
 public:
  bool IsCurrentPlatformSupported() const override { return false; }
  std::unique_ptr<AppleSignInClient> CreateClient() override { return nullptr; }
};

}  // namespace brisk::platform
