#pragma once
// The Sign in with Apple service of a run, kept on an object that survives screen loads so that the
// registration and login screens share one service (and a simulated one keeps its state).
//
// This desktop build has no real service. InstallSignInWithApple puts one in place (tests inject a
// SimulatedAppleSignIn; main may install the demo service for a command-line option). Without an
// installed service, the first lookup picks one: the demo service of the data directory when the
// environment variable BRISK_APPLE_SIGN_IN is "simulated", otherwise the unsupported one, so the
// Apple buttons are hidden.
//
// The same object holds the identity token of the last Apple ID credential handed to registration
// until "RegisteComplete" sends it with the sign-up: the token is a credential, so it stays in
// memory and never reaches the settings store.

#include <memory>
#include <string>
#include <string_view>

#include "app/accounts/SignInWithApple.h"
#include "app/core/AppContext.h"
#include "engine/Application.h"

namespace brisk::app::accounts {

// The environment variable that turns the simulated service on for demos.
inline constexpr char kAppleSignInVariable[] = "BRISK_APPLE_SIGN_IN";
inline constexpr char kAppleSignInSimulated[] = "simulated";

// Makes `service` the service of `app` for the rest of the run, replacing an earlier one.
void InstallSignInWithApple(engine::Application& app, std::shared_ptr<SignInWithApple> service);

// The service of the context's engine; chosen as above on first use. Valid for the engine's life.
SignInWithApple& SignInWithAppleOf(AppContext& context);

// Holds `identityToken`, issued for `appleUserId`, in place of any earlier one; an empty token just
// forgets the earlier one. Lives until forgotten, a new service is installed or the run ends.
void HoldIdentityToken(AppContext& context, std::string appleUserId, std::string identityToken);
// The held identity token when it was issued for `appleUserId` (not empty), otherwise empty text.
std::string HeldIdentityTokenFor(AppContext& context, std::string_view appleUserId);
// Forgets the held identity token: once a sign-up has used it, and at logout.
void ForgetIdentityToken(AppContext& context);

}  // namespace brisk::app::accounts
