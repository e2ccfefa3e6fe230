#pragma once
// The form field names of every server script, spelled as the scripts read them. Fields are sent
// in the order listed per script; "tokenstring" is the last field of every script that acts for a
// player, and carries the session token the server issued under "Token:".

#include <string_view>

namespace brisk::protocol::fields {

// Shared names.
inline constexpr std::string_view kToken = "tokenstring";
// Every request that moves value carries the id of the player's operation just before
// "tokenstring" (RequestId.h): a repeat of the same id acts once and gets the first answer.
inline constexpr std::string_view kRequestId = "requestidstring";

// CheckNewContent.php and UpdateCompUI.php: the player.
inline constexpr std::string_view kId = "idstring";
inline constexpr std::string_view kEmail = "emailstring";
inline constexpr std::string_view kName = "namestring";

// GetNewCompName.php: "idstring" = competition id, "namestring" = competition name.
// GetWinnerForEndComps.php: "idstring" = competition id, then the competition name:
inline constexpr std::string_view kWinnerCompName = "compnamestring";

// EnterComp.php, in order, then "tokenstring".
inline constexpr std::string_view kUserID = "userIDstring";
inline constexpr std::string_view kUserName = "userNamestring";
inline constexpr std::string_view kUserEmail = "userEmailstring";
inline constexpr std::string_view kCompName = "compNamestring";
inline constexpr std::string_view kCompID = "compIDstring";
// The player's answer, "True" or "False" (TrueFalseAnswer.h): the server enters right answers only.
inline constexpr std::string_view kAnswer = "answerstring";

// GetComingSoonComps.php, GetAllComingSoonComps.php, UpdateComingSoonComps.php (then "tokenstring").
inline constexpr std::string_view kComingSoonName = "CompNamestring";
inline constexpr std::string_view kVoteTotal = "VoteTotalstring";

// PushChannel.php: "appidstring" (the push application id), "userIDstring", "userEmailstring",
// then "tokenstring".
inline constexpr std::string_view kPushAppId = "appidstring";

// UpdateCurrency.php: "userIDstring", "userEmailstring", then these, then "tokenstring".
inline constexpr std::string_view kTickets = "ticketstring";
inline constexpr std::string_view kCoins = "coinsstring";

// SignUp.php, in order.
inline constexpr std::string_view kSignUpName = "Namestring";
inline constexpr std::string_view kSignUpSurname = "Surnamestring";
inline constexpr std::string_view kSignUpEmail = "Emailstring";
inline constexpr std::string_view kSignUpCell = "Cellstring";
inline constexpr std::string_view kPassword = "Passwordstring";
inline constexpr std::string_view kReferralCode = "ReferralCodestring";
inline constexpr std::string_view kExternalId = "useridfgastring";
// Then the provider's signed identity token for that id, required when "useridfgastring" is not
// empty; UserLoginFGA.php sends it after "useridfgastring" too:
inline constexpr std::string_view kIdentityToken = "identitytokenstring";

// UserLoginEmail.php: "Emailstring". ConfirmLogin.php: "Emailstring", "Passwordstring", then the
// device key the server gave this device after its last right password (empty when it has none):
inline constexpr std::string_view kDeviceKey = "devicekeystring";
// UserLoginFGA.php: "useridfgastring", "identitytokenstring".

// UpdatePassword.php: "userIDstring", "userEmailstring", "Passwordstring" (the new password), then:
inline constexpr std::string_view kOldPassword = "OldPasswordstring";
// "tokenstring", and "devicekeystring" as ConfirmLogin.php sends it.

// RequestResetCode.php: "Emailstring". ResetPassword.php: "Emailstring", then the mailed code,
// then "Passwordstring" (the new password).
inline constexpr std::string_view kResetCode = "codestring";

// GetAdCreatives.php: "gameIdstring", "placementstring".
inline constexpr std::string_view kGameId = "gameIdstring";
inline constexpr std::string_view kPlacement = "placementstring";
// ReportAd.php: "userIDstring", "userEmailstring", "creativestring", "resultstring" ("started",
// "finished", "skipped" or "failed"), "tokenstring".
inline constexpr std::string_view kCreative = "creativestring";
inline constexpr std::string_view kAdResult = "resultstring";
// ReportAd.php then sends, with "started", the purpose of the view ("coins": its "finished" pays
// the ad reward; "steps" or "coindrop": the view is a bonus that ClaimSteps.php or
// ClaimCoinDrop.php redeems), and with the other results the view id that "started" answered:
inline constexpr std::string_view kAdPurpose = "purposestring";
inline constexpr std::string_view kView = "viewstring";
// then "requestidstring" and "tokenstring".
// Logout.php: "tokenstring" alone; the session it names ends.

// GetTicketOffers.php: no fields. ExchangeTickets.php: "userIDstring", "userEmailstring", then
// the offer's id as GetTicketOffers.php lists it, then "requestidstring", "tokenstring".
inline constexpr std::string_view kOffer = "offerstring";
// GetWalletHistory.php: the id of the oldest row the app holds; empty for the newest page.
inline constexpr std::string_view kBefore = "beforestring";
// ClaimSteps.php: "userIDstring", "userEmailstring", the steps claimed (decimal), "viewstring"
// (empty, or a finished "steps" ad view for the ad bonus), "requestidstring", "tokenstring".
inline constexpr std::string_view kSteps = "stepsstring";
// StartCoinDrop.php: "userIDstring", "userEmailstring", "requestidstring", "tokenstring".
// ClaimCoinDrop.php: "userIDstring", "userEmailstring", the drop id StartCoinDrop.php answered,
// the release point (the coin's horizontal position on the slide, whole board units from the
// centre line), "viewstring" (empty, or a finished "coindrop" ad view for one more), then
// "requestidstring", "tokenstring".
inline constexpr std::string_view kDrop = "dropstring";
inline constexpr std::string_view kRelease = "releasestring";

}  // namespace brisk::protocol::fields
