#pragma once
// A session the server no longer accepts (expired, or replaced by a login elsewhere) ends the
// player's login on the phone too: the app forgets the player as logout does and goes straight to
// the login screen, which shows why in one line with the player's e-mail address filled in. Every
// screen that meets a refusal takes this one path.

#include <string_view>

#include "engine/Routine.h"

namespace brisk::engine {
class Label;
}

namespace brisk::app {

class AppContext;
class LoadScene;

inline constexpr std::string_view kLogInAgainMessage = "Your session has ended. Please log in again";

// True when `reply` is the server's refusal of the player's session.
bool IsSessionRefused(std::string_view reply);

// Empties the player's identity, the hand-over names and the session token, sets "AutoLogin" to 0
// and forgets a held Apple identity token; every other key stays.
void ForgetPlayer(AppContext& context);

// Shows kLogInAgainMessage in `errorLabel` (may be null) while the screen fades, leaves the
// player's e-mail address and that line for the login screen, forgets the player and fades to
// "Login" through `switcher`, or through the screen's "SceneManager" when `switcher` is null.
// Neither pointer is owned; both live as long as the screen.
engine::Routine<> EndRefusedSession(AppContext& context, engine::Label* errorLabel, LoadScene* switcher = nullptr);

}  // namespace brisk::app
