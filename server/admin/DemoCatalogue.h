#pragma once
// The demo catalogue: competitions with generated pictures ending from two hours to months ahead,
// one ended with a drawn winner, three coming-soon competitions, and the house ads of DemoAds.h.

#include <filesystem>
#include <string>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

// Seeds an empty database; refuses one that holds anything. Returns a summary for the operator.
Result<std::string> SeedDemoCatalogue(Store& store, const Clock& clock, const std::filesystem::path& picturesDir);

// The demo picture number `number`: 600 × 400, its own colours, motif and number.
std::string DemoPicturePng(int number);

}  // namespace brisk::server
