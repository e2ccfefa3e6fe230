#pragma once
// The tags of the game server's tagged replies, as both programs write and read them, and the
// order in which each reply carries them. A value may not hold a tag that the same reply is read by
// after it (the reader finds the first occurrence of a tag anywhere), so the server checks what it
// stores against the orders below.

#include <array>
#include <string_view>

namespace brisk::protocol::tags {

inline constexpr std::string_view kDone = "Done:";
inline constexpr std::string_view kUserID = "UserID:";
inline constexpr std::string_view kName = "Name:";
inline constexpr std::string_view kSurname = "Surname:";
inline constexpr std::string_view kEmail = "Email:";
inline constexpr std::string_view kUserPass = "UserPass:";
inline constexpr std::string_view kTickets = "Tickets:";
inline constexpr std::string_view kCoins = "Coins:";
inline constexpr std::string_view kToken = "Token:";
// After a right password (ConfirmLogin.php, UpdatePassword.php): the device's key.
inline constexpr std::string_view kDeviceKey = "DeviceKey:";
// With a new session (sign-up, both logins): the player's public handle, as the winners show it.
inline constexpr std::string_view kHandle = "Handle:";
inline constexpr std::string_view kNoNewContent = "NoNewContent:";
inline constexpr std::string_view kID = "ID:";
inline constexpr std::string_view kCompName = "CompName:";
inline constexpr std::string_view kCompEndDate = "CompEndDate:";
inline constexpr std::string_view kTicketAmount = "TicketAmount:";
inline constexpr std::string_view kCompDescription = "CompDescription:";
inline constexpr std::string_view kCompQuestion = "CompQuestion:";
inline constexpr std::string_view kCompAnswer = "CompAnswer:";
inline constexpr std::string_view kCompRules = "CompRules:";
inline constexpr std::string_view kUILocation = "UILocation:";
inline constexpr std::string_view kWinner = "Winner:";
inline constexpr std::string_view kVoteTotal = "VoteTotal:";
inline constexpr std::string_view kPlacement = "Placement:";
inline constexpr std::string_view kFile = "File:";
inline constexpr std::string_view kSeconds = "Seconds:";
inline constexpr std::string_view kLink = "Link:";
inline constexpr std::string_view kTitle = "Title:";
inline constexpr std::string_view kBody = "Body:";
// A push notification's competition, the one it announces; absent when it names none.
inline constexpr std::string_view kCompetition = "Competition:";
// The earning scripts' answers (MoneyReply.h).
inline constexpr std::string_view kViewID = "ViewID:";
inline constexpr std::string_view kDropID = "DropID:";
inline constexpr std::string_view kBoardVersion = "BoardVersion:";
inline constexpr std::string_view kSeed = "Seed:";
inline constexpr std::string_view kSlot = "Slot:";
inline constexpr std::string_view kPaidCoins = "PaidCoins:";
inline constexpr std::string_view kPaidTickets = "PaidTickets:";
inline constexpr std::string_view kPaidSteps = "PaidSteps:";
inline constexpr std::string_view kLimited = "Limited:";
inline constexpr std::string_view kOfferID = "OfferID:";
inline constexpr std::string_view kOfferCoins = "OfferCoins:";
inline constexpr std::string_view kOfferTickets = "OfferTickets:";
// The wallet history (GetWalletHistory.php); each row also carries kID.
inline constexpr std::string_view kWhat = "What:";
inline constexpr std::string_view kTicketsChange = "TicketsChange:";
inline constexpr std::string_view kCoinsChange = "CoinsChange:";
inline constexpr std::string_view kDate = "Date:";
// The draw record (GetDrawRecord.php); it also carries kSeed and kWinner.
inline constexpr std::string_view kCommitment = "Commitment:";
inline constexpr std::string_view kEntries = "Entries:";
inline constexpr std::string_view kListHash = "ListHash:";
inline constexpr std::string_view kWinningLine = "WinningLine:";
inline constexpr std::string_view kNumber = "Number:";
inline constexpr std::string_view kPseudonym = "Pseudonym:";
// Only to a player who sent their session: their own pseudonym in the competition.
inline constexpr std::string_view kYours = "Yours:";

// The account record (sign-up and both logins). The app also looks for "UserPass:", which the
// server never sends, so no value may hold it either.
inline constexpr std::array kAccountRecord = {kDone,  kUserID, kName,   kSurname, kEmail, kTickets,
                                              kCoins, kToken,  kHandle, kUserPass};
// One catalogue record.
inline constexpr std::array kCatalogueRecord = {kID,           kCompName,     kCompEndDate, kTicketAmount,
                                                kCompDescription, kCompQuestion, kCompAnswer,  kCompRules,
                                                kUILocation};
// One coming-soon competition.
inline constexpr std::array kComingSoonRecord = {kCompName, kVoteTotal};
// One house ad of the ad list.
inline constexpr std::array kAdCreativeRecord = {kID, kPlacement, kFile, kSeconds, kLink};
// One offer of GetTicketOffers.php: its id, the coins it costs and the tickets it gives.
inline constexpr std::array kTicketOfferRecord = {kOfferID, kOfferCoins, kOfferTickets};
// The server's totals that end every reply which moves value, after the reply's own text and tags.
inline constexpr std::array kWalletTotals = {kTickets, kCoins};
// The draw record's first record (the tags after Entries once drawn), then one record per entry.
inline constexpr std::array kDrawRecordHeader = {kCommitment, kEntries,     kYours, kListHash,
                                                 kSeed,       kWinningLine, kWinner};
inline constexpr std::array kDrawRecordEntry = {kNumber, kPseudonym};
// One row of the wallet history.
inline constexpr std::array kWalletHistoryRow = {kID, kWhat, kTicketsChange, kCoinsChange, kDate};
// One push notification on the push channel; the competition is there only when it names one.
inline constexpr std::array kPushNotificationRecord = {kID, kTitle, kBody, kCompetition};

}  // namespace brisk::protocol::tags
