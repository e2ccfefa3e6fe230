#pragma once
// Every key the app keeps in the settings store, spelled exactly as stored. Case matters.

#include <string_view>

namespace brisk::app::keys {

// Identity of the logged-in player (text; empty when nobody is logged in).
inline constexpr std::string_view UserID = "UserID";
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view Surname = "Surname";
inline constexpr std::string_view Email = "Email";
inline constexpr std::string_view Pass = "Pass";    // a password verifier, never the password
inline constexpr std::string_view Token = "Token";  // the session token the server issued
inline constexpr std::string_view Handle = "Handle";  // the player's public handle, as the winners show it
// The key the server gave this device after the last right password typed on it: password
// checks sent with it have an allowance of their own. Kept through logout.
inline constexpr std::string_view DeviceKey = "DeviceKey";

// Wallet (text holding a decimal integer).
inline constexpr std::string_view TicketTotal = "TicketTotal";
inline constexpr std::string_view CoinTotal = "CoinTotal";

// Start-up flag (integer; 1 = logged in).
inline constexpr std::string_view AutoLogin = "AutoLogin";

// Registration details.
inline constexpr std::string_view CellNo = "CellNo";              // text
inline constexpr std::string_view FirstLoad = "FirstLoad";        // integer
inline constexpr std::string_view HadReferral = "HadReferral";    // integer
inline constexpr std::string_view ReferralCode = "ReferralCode";  // text
inline constexpr std::string_view UserEmail = "UserEmail";        // text

// Hand-over from external sign-in to the registration form (text).
inline constexpr std::string_view PlayerEmail = "PlayerEmail";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view PlayerSurname = "PlayerSurname";
inline constexpr std::string_view PlayerIDFGA = "PlayerIDFGA";
inline constexpr std::string_view AppleUserId = "AppleUserId";

// Competition handed to the competition screen (text).
inline constexpr std::string_view ID = "ID";
inline constexpr std::string_view CompName = "CompName";
inline constexpr std::string_view CompEndDate = "CompEndDate";
inline constexpr std::string_view TicketAmount = "TicketAmount";
inline constexpr std::string_view CompDescription = "CompDescription";
inline constexpr std::string_view CompQuestion = "CompQuestion";
inline constexpr std::string_view CompAnswer = "CompAnswer";
inline constexpr std::string_view CompRules = "CompRules";
inline constexpr std::string_view UILocation = "UILocation";

// The player's text size in percent of the built sizes: 100, 125 or 150 (integer; missing = 100).
inline constexpr std::string_view TextSize = "TextSize";

// One-time notice flags (integer; 0 or missing = not yet, 1 = done).
inline constexpr std::string_view MainMenuNotice = "MainMenuNotice";
inline constexpr std::string_view ActiveCompInt = "ActiveCompInt";
inline constexpr std::string_view SoonCompInt = "SoonCompInt";
inline constexpr std::string_view CoinDropNoticeSeen = "CoinDropNoticeSeen";
inline constexpr std::string_view NoticeRead = "NoticeRead";
// The player started counting steps on this phone: every later start of the app counts at once.
inline constexpr std::string_view StepCountingStarted = "StepCountingStarted";

// The player's choices on the settings screen (integer). SoundOn: 0 = silent, missing or 1 = the
// game's sounds play. ReduceMotion: 1 = popups, banners and rewards fade in place instead of moving.
inline constexpr std::string_view SoundOn = "SoundOn";
inline constexpr std::string_view ReduceMotion = "ReduceMotion";

}  // namespace brisk::app::keys
