#include "server/store/CatalogueStamp.h"

#include <atomic>

namespace brisk::server {
namespace {

// Process-wide rather than per store: a second store on the same database in this process (the
// operator's commands beside the server) must move it too. A change to another database only
// costs readers one extra look at their version.
std::atomic<std::uint64_t> stamp{0};

}  // namespace

// The writer's release pairs with the reader's acquire: a reader that sees the new stamp then
// reads a version at least as new as the committed change.
std::uint64_t CatalogueStamp() { return stamp.load(std::memory_order_acquire); }

void MoveCatalogueStampOn() { stamp.fetch_add(1, std::memory_order_release); }

}  // namespace brisk::server
