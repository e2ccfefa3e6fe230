#pragma once
// A reward on its way to the wallet: "+5 coins" rises from where it was won and flies to the
// wallet's total on the screen, or, for a player who asked for less motion, fades in and out beside
// the total. The amount is what the server paid; the totals themselves are the server's as ever.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Geometry.h"

namespace brisk::app {

class AppContext;

enum class RewardUnit { kCoins, kTickets };

// The wallet pills a reward flies to (wallet/WalletPills.h names them so).
inline constexpr std::string_view kCoinTotalPill = "CoinTotalTextPill";
inline constexpr std::string_view kTicketTotalPill = "TicketTotalTextPill";
// The flying label's root object.
inline constexpr std::string_view kRewardFlightName = "RewardFlight";

// "+5 coins", "+1 ticket".
std::string RewardText(std::int64_t amount, RewardUnit unit);

// Sends `amount` of `unit` from `from` (a canvas rectangle, the reward's) to its total on the
// current screen; on a screen without one it rises and fades where it was won. Nothing for an
// amount of 0 or less. The flight is a root object of the current screen, gone once it arrived.
void FlyReward(const AppContext& context, engine::RectF from, std::int64_t amount, RewardUnit unit);

}  // namespace brisk::app
