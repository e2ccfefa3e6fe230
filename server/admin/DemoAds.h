#pragma once
// The demo seed's house ads: a rewarded video made on the spot, a rewarded still, and two
// banners, each file written into the pictures directory.

#include <filesystem>
#include <string>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

// Adds the demo creatives; returns a summary line for each.
Result<std::string> SeedDemoAds(Store& store, const Clock& clock, const std::filesystem::path& picturesDir);

// A banner picture, 640 × 100, in the colours of banner `number`.
std::string DemoBannerPng(int number);

}  // namespace brisk::server
