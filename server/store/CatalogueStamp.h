#pragma once
// A counter that moves on after every catalogue change a store of this process commits (a
// competition added, a picture replaced, a draw): one atomic load tells a reader whether the
// catalogue may have changed here since it last looked, without a database round trip. Changes
// that other processes make do not move it; readers look at the database's version for those.

#include <cstdint>

namespace brisk::server {

// The stamp now; read it before reading the catalogue version it vouches for.
std::uint64_t CatalogueStamp();
// Called after each write that may have moved the catalogue version on, whatever its outcome.
void MoveCatalogueStampOn();

}  // namespace brisk::server
