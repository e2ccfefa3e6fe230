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

// The account record (sign-up and both logins). The app also looks for "UserPass:", which the
// server never sends, so no value may hold it either.
inline constexpr std::array kAccountRecord = {kDone,    kUserID, kName,  kSurname, kEmail,
                                              kTickets, kCoins,  kToken, kUserPass};
// One catalogue record.
inline constexpr std::array kCatalogueRecord = {kID,           kCompName,     kCompEndDate, kTicketAmount,
                                                kCompDescription, kCompQuestion, kCompAnswer,  kCompRules,
                                                kUILocation};
// One coming-soon competition.
inline constexpr std::array kComingSoonRecord = {kCompName, kVoteTotal};
// One house ad of the ad list.
inline constexpr std::array kAdCreativeRecord = {kID, kPlacement, kFile, kSeconds, kLink};
// One push notification on the push channel.
inline constexpr std::array kPushNotificationRecord = {kID, kTitle, kBody};

}  // namespace brisk::protocol::tags
