#pragma once
// The names screens are registered and loaded under. Exact: loads by name fail for any other.

#include <string_view>

namespace brisk::app::screens {

inline constexpr std::string_view LandingScreen = "LandingScreen";
inline constexpr std::string_view Register = "Register";  // the e-mail step before the form
inline constexpr std::string_view RegisteComplete = "RegisteComplete";
inline constexpr std::string_view Login = "Login";
inline constexpr std::string_view LoginConfirm = "LoginConfirm";
inline constexpr std::string_view ResetPassword = "ResetPassword";  // from "LoginConfirm": "Forgot password?"
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view CompInfo = "CompInfo";
inline constexpr std::string_view EndedCompetition = "EndedCompetition";
inline constexpr std::string_view SettingsScene = "SettingsScene";
inline constexpr std::string_view TicketExchange = "TicketExchange";  // coins into tickets
inline constexpr std::string_view CoinDrop = "CoinDrop";  // reached from the main menu
inline constexpr std::string_view StepCounter = "StepCounter";  // the step screen, from the main menu
inline constexpr std::string_view WalletHistory = "WalletHistory";  // from settings and the exchange screen's coin view

}  // namespace brisk::app::screens
