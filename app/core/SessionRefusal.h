#pragma once
// A session the server no longer accepts (expired, or replaced by a login elsewhere) ends the
// player's login on the phone too: the controller that met the refusal shows "Please log in
// again", the app forgets the player as logout does, and the start screen opens.

#include <string_view>

#include "engine/Routine.h"

namespace brisk::engine {
class Label;
}

namespace brisk::app {

class AppContext;
class LoadScene;

inline constexpr std::string_view kLogInAgainMessage = "Please log in again";
// How long the message stands before the screen fades to the start screen, in seconds.
inline constexpr float kLogInAgainSeconds = 1.5f;

// True when `reply` is the server's refusal of the player's session.
bool IsSessionRefused(std::string_view reply);

// Empties the player's identity, the hand-over names and the session token, sets "AutoLogin" to 0
// and forgets a held Apple identity token; every other key stays.
void ForgetPlayer(AppContext& context);

// Shows kLogInAgainMessage in `errorLabel` (may be null), forgets the player, waits
// kLogInAgainSeconds and fades to "LandingScreen" through `switcher`, or through the screen's
// "SceneManager" when `switcher` is null. Neither pointer is owned; both live as long as the screen.
engine::Routine<> EndRefusedSession(AppContext& context, engine::Label* errorLabel, LoadScene* switcher = nullptr);

}  // namespace brisk::app
