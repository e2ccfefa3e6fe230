/*
 * Joins the caller's wording and the two amounts in decimal, without checking that takes exceeds
 * holds.
 */
#include "app/core/NotEnoughMessage.h"

namespace brisk::app {

std::string NotEnoughMessage(std::string_view notEnough, std::int64_t takes, std::int64_t holds) {
  return std::string(notEnough) + ": it takes " + std::to_string(takes) + ", you hold " + std::to_string(holds);
}

}  // namespace brisk::app
