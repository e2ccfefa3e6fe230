#pragma once
// The line a refusal for too few coins or tickets shows: the screen's own words ("Not Enough
// Coins") followed by what the action takes and what the player holds.

#include <cstdint>
#include <string>
#include <string_view>

namespace brisk::app {

// "<notEnough>: it takes <takes>, you hold <holds>".
std::string NotEnoughMessage(std::string_view notEnough, std::int64_t takes, std::int64_t holds);

}  // namespace brisk::app
