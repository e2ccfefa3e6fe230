#pragma once
// Paths of the game server's scripts and pictures, appended unchanged to the server base URL.

#include <string_view>

namespace brisk::protocol::endpoints {

inline constexpr std::string_view kScriptsPrefix = "/Brisklane/ServerPHP/";
inline constexpr std::string_view kPicturesPrefix = "/Brisklane/CompetitionsUI/";

inline constexpr std::string_view kCheckNewContent = "/Brisklane/ServerPHP/CheckNewContent.php";
inline constexpr std::string_view kGetComps = "/Brisklane/ServerPHP/GetComps.php";
inline constexpr std::string_view kGetNewCompName = "/Brisklane/ServerPHP/GetNewCompName.php";
inline constexpr std::string_view kUpdateCompUI = "/Brisklane/ServerPHP/UpdateCompUI.php";
inline constexpr std::string_view kGetWinnerForEndComps = "/Brisklane/ServerPHP/GetWinnerForEndComps.php";
inline constexpr std::string_view kGetDrawRecord = "/Brisklane/ServerPHP/GetDrawRecord.php";
inline constexpr std::string_view kGetWalletHistory = "/Brisklane/ServerPHP/GetWalletHistory.php";
inline constexpr std::string_view kEnterComp = "/Brisklane/ServerPHP/EnterComp.php";
inline constexpr std::string_view kGetComingSoonComps = "/Brisklane/ServerPHP/GetComingSoonComps.php";
inline constexpr std::string_view kGetAllComingSoonComps = "/Brisklane/ServerPHP/GetAllComingSoonComps.php";
inline constexpr std::string_view kUpdateComingSoonComps = "/Brisklane/ServerPHP/UpdateComingSoonComps.php";
inline constexpr std::string_view kUpdateCurrency = "/Brisklane/ServerPHP/UpdateCurrency.php";
inline constexpr std::string_view kSignUp = "/Brisklane/ServerPHP/SignUp.php";
inline constexpr std::string_view kUserLoginEmail = "/Brisklane/ServerPHP/UserLoginEmail.php";
inline constexpr std::string_view kConfirmLogin = "/Brisklane/ServerPHP/ConfirmLogin.php";
inline constexpr std::string_view kUserLoginFGA = "/Brisklane/ServerPHP/UserLoginFGA.php";
inline constexpr std::string_view kUpdatePassword = "/Brisklane/ServerPHP/UpdatePassword.php";
// The forgotten password: a one-time code mailed to the account's address, then the code with a
// new password.
inline constexpr std::string_view kRequestResetCode = "/Brisklane/ServerPHP/RequestResetCode.php";
inline constexpr std::string_view kResetPassword = "/Brisklane/ServerPHP/ResetPassword.php";
// The house ads: the active creatives of a placement (their files are served beside the
// competition pictures), and the report of each shown rewarded ad.
inline constexpr std::string_view kGetAdCreatives = "/Brisklane/ServerPHP/GetAdCreatives.php";
inline constexpr std::string_view kReportAd = "/Brisklane/ServerPHP/ReportAd.php";
inline constexpr std::string_view kLogout = "/Brisklane/ServerPHP/Logout.php";
// The earning scripts: the server decides what each pays from what it checked itself.
inline constexpr std::string_view kGetTicketOffers = "/Brisklane/ServerPHP/GetTicketOffers.php";
inline constexpr std::string_view kExchangeTickets = "/Brisklane/ServerPHP/ExchangeTickets.php";
inline constexpr std::string_view kClaimSteps = "/Brisklane/ServerPHP/ClaimSteps.php";
inline constexpr std::string_view kStartCoinDrop = "/Brisklane/ServerPHP/StartCoinDrop.php";
inline constexpr std::string_view kClaimCoinDrop = "/Brisklane/ServerPHP/ClaimCoinDrop.php";
// The push channel: a POST that the server answers with a stream of server-sent events, one
// notification (a PushNotificationRecord) per event, for as long as the app holds it open.
inline constexpr std::string_view kPushChannel = "/Brisklane/ServerPHP/PushChannel.php";
// The push application id app and server use unless told otherwise; the channel refuses others.
inline constexpr std::string_view kDefaultPushAppId = "6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f";

}  // namespace brisk::protocol::endpoints
