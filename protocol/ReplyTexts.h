#pragma once
// The fixed reply texts of the game server's scripts, which the app compares replies against.

#include <string_view>

namespace brisk::protocol::replies {

inline constexpr std::string_view kError = "Error";
inline constexpr std::string_view kRecordUpdated = "Record updated successfully";
// Followed by "|DeviceKey:" and the device's new key when the request sent "devicekeystring".
inline constexpr std::string_view kPasswordUpdated = "Password updated";
inline constexpr std::string_view kLoggedOut = "Logged out";
// RequestResetCode.php's answer for every address, registered or not, so that nobody learns which
// addresses have accounts; a code is mailed only to an account's own address.
inline constexpr std::string_view kResetCodeSent = "Code sent";
inline constexpr std::string_view kResetNoMail = "Error: no mail can be sent";
inline constexpr std::string_view kResetTooManyRequests = "Error: too many codes were asked for from here";
// ResetPassword.php: followed by "|DeviceKey:" and the device's new key.
inline constexpr std::string_view kPasswordReset = "Password reset";
inline constexpr std::string_view kResetCodeRefused = "Error: that code is wrong or has expired";
inline constexpr std::string_view kResetPasswordMissing = "Error: a new password is needed";
inline constexpr std::string_view kEmailInUse = "This email is already being used";
inline constexpr std::string_view kInvalidEmail = "Invalid email address";
inline constexpr std::string_view kEntryRecorded = "Entry recorded";
// The winner's answer for a competition that ended with nobody entered.
inline constexpr std::string_view kNoEntries = "No entries";
// The draw record's answer for a competition added before draws could be checked.
inline constexpr std::string_view kNoRecord = "No record";
// EnterComp.php's refusals that the player can act on; each starts with kError.
inline constexpr std::string_view kEntryClosed = "Error: this competition is not open";
inline constexpr std::string_view kEntryWrongAnswer = "Error: that is not the right answer";
inline constexpr std::string_view kEntryNotEnoughTickets = "Error: not enough tickets";
inline constexpr std::string_view kNewContent = "NewContent";
inline constexpr std::string_view kNoNewContent = "NoNewContent";
inline constexpr std::string_view kSuccess = "Success";
// A player-scoped script's answer when the request's session token is missing, unknown or not the
// named player's (UpdateCurrency.php answers its refusals with empty text instead).
inline constexpr std::string_view kSessionRefused = "Error: session";

// The earning and spending scripts' refusals; each starts with kError and is followed by the
// server's totals (MoneyReply.h). Nothing changed when one is answered.
inline constexpr std::string_view kNotEnoughCoins = "Error: not enough coins";
inline constexpr std::string_view kUnknownOffer = "Error: no such offer";
inline constexpr std::string_view kTooFewSteps = "Error: at least 1000 steps are needed";
inline constexpr std::string_view kUnknownView = "Error: no such ad view";
inline constexpr std::string_view kViewTooShort = "Error: the ad was not watched to the end";
inline constexpr std::string_view kViewUsed = "Error: that ad view was used already";
inline constexpr std::string_view kUnknownDrop = "Error: no such coin drop";
inline constexpr std::string_view kDropClaimed = "Error: that coin drop was claimed already";
inline constexpr std::string_view kReleaseOffSlide = "Error: the coin was released off the slide";
inline constexpr std::string_view kBadRequestId = "Error: request id";
inline constexpr std::string_view kRequestIdReused = "Error: that request id was used for another request";
inline constexpr std::string_view kInvalidRequest = "Error: invalid request";
// Why a claim paid less than it asked, under "Limited:".
inline constexpr std::string_view kLimitedByPace = "more steps than can be walked since the last claim";
inline constexpr std::string_view kLimitedByDay = "today's step limit is reached";
inline constexpr std::string_view kLimitedCoinDropDay = "today's coin-drop winnings limit is reached";

}  // namespace brisk::protocol::replies
