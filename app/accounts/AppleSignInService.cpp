/*
 * Keeps one sign-in service and at most one identity token on a single engine object that outlives
 * screen changes. The other functions look that object up by its component type, so the engine
 * itself holds the shared state and there are no globals. The object appears on the first install,
 * service lookup or non-empty token, whichever comes first. Installing before the first lookup
 * means the environment variable is not consulted.
 */
#include "app/accounts/AppleSignInService.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "app/accounts/SimulatedAppleSignIn.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app::accounts {
namespace {

constexpr char kHostName[] = "SignInWithApple";

// An identity token and the Apple user identifier it was issued for.
struct HeldToken {
  std::string appleUserId;
  std::string identityToken;
};

// Holds the service, and the identity token waiting for a sign-up, on their surviving object.
class SignInWithAppleHost final : public engine::Component {
 public:
  explicit SignInWithAppleHost(std::shared_ptr<SignInWithApple> service) : service_(std::move(service)) {}
  // Dereferences the pointer, so the host must be given a non-null service.
  SignInWithApple& Service() const { return *service_; }
  // A token of the old service's credentials has no business with the new one.
  void Replace(std::shared_ptr<SignInWithApple> service) {
    service_ = std::move(service);
    held_ = {};
  }
  HeldToken& Held() { return held_; }

 private:
  std::shared_ptr<SignInWithApple> service_;
  HeldToken held_;
};

SignInWithAppleHost* FindHost(engine::Application& app) { return app.FindComponent<SignInWithAppleHost>(); }

SignInWithAppleHost& MakeHost(engine::Application& app, std::shared_ptr<SignInWithApple> service) {
  engine::GameObject& object = app.CreateObject(kHostName);
  // Without this a screen load would destroy the host, and the service and token with it.
  app.DontDestroyOnLoad(object);
  return object.AddComponent<SignInWithAppleHost>(std::move(service));
}

// Returns a usable service in every case: an unset or different variable, or a demo that cannot be
// made, ends in the unsupported one, and only the failed demo logs a warning.
std::shared_ptr<SignInWithApple> ChooseService(AppContext& context) {
  const char* wanted = std::getenv(kAppleSignInVariable);
  // The null test must come first, since a string_view cannot be built from a null pointer.
  if (wanted == nullptr || std::string_view(wanted) != kAppleSignInSimulated) {
    return std::make_shared<UnsupportedSignInWithApple>();
  }
  std::string error;
  std::shared_ptr<SignInWithApple> demo = MakeDemoAppleSignIn(context.DataDirectory(), error);
  if (!demo) {
    context.Log().Warning("Simulated Sign in with Apple is off: " + error);
    return std::make_shared<UnsupportedSignInWithApple>();
  }
  context.Log().Log("Simulated Sign in with Apple; the demo server trusts " +
                    (context.DataDirectory() / kDemoAppleJwksFileName).string());
  return demo;
}

}  // namespace

void InstallSignInWithApple(engine::Application& app, std::shared_ptr<SignInWithApple> service) {
  if (SignInWithAppleHost* host = FindHost(app)) {
    host->Replace(std::move(service));
  } else {
    MakeHost(app, std::move(service));
  }
}

SignInWithApple& SignInWithAppleOf(AppContext& context) {
  engine::Application& app = context.Engine();
  if (SignInWithAppleHost* host = FindHost(app)) return host->Service();
  return MakeHost(app, ChooseService(context)).Service();
}

void HoldIdentityToken(AppContext& context, std::string appleUserId, std::string identityToken) {
  SignInWithAppleHost* host = FindHost(context.Engine());
  if (host == nullptr && identityToken.empty()) return;  // nothing held, nothing to hold
  if (host == nullptr) {
    // Called for its side effect: it creates the host, so the second search finds it.
    SignInWithAppleOf(context);
    host = FindHost(context.Engine());
  }
  // The pair is replaced as a whole, so a token never stays beside another user's identifier.
  host->Held() = identityToken.empty() ? HeldToken{} : HeldToken{std::move(appleUserId), std::move(identityToken)};
}

std::string HeldIdentityTokenFor(AppContext& context, std::string_view appleUserId) {
  SignInWithAppleHost* host = FindHost(context.Engine());
  // An empty identifier is refused up front, so it cannot match a token held under an empty
  // identifier.
  if (host == nullptr || appleUserId.empty()) return {};
  const HeldToken& held = host->Held();
  // A token held for "A1" is not given out for "B2"; the caller gets empty text instead.
  return held.appleUserId == appleUserId ? held.identityToken : std::string();
}

void ForgetIdentityToken(AppContext& context) {
  // Does not create a host, because without one there is nothing to forget.
  if (SignInWithAppleHost* host = FindHost(context.Engine())) host->Held() = {};
}

}  // namespace brisk::app::accounts
