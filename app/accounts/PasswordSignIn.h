#pragma once
// Signing in with an e-mail and a password: ConfirmLogin.php checks the password and issues the
// session. The password screen and the forgotten-password screen both end in it.

#include <string>

#include "app/core/AppContext.h"
#include "engine/Label.h"
#include "engine/Routine.h"
#include "engine/WorkerPool.h"

namespace brisk::app::accounts {

enum class SignInAnswer {
  SignedIn,  // the session token, the device key and a fresh password verifier are stored
  Refused,   // the server did not take the password; nothing is stored
  NoAnswer,  // the request failed; its message stands in `errorText`
};

// Sends `password` with `email` and the kept device key. While the verifier is made on `workers`
// "Signing in..." stands in `errorText` (may be null; not owned, and must live as long as the
// routine, as a screen's label does under its controller's routine).
engine::Routine<SignInAnswer> SignInWithPassword(AppContext& context, engine::WorkerPool& workers, std::string email,
                                                 std::string password, engine::Label* errorText);

}  // namespace brisk::app::accounts
