#pragma once
// The wake-up of the servers on one SQLite file: a Unix datagram socket beside it, named
// "<file>.push-wake", which a server binds and every writer of a push event sends one byte to after
// its commit.

#include <filesystem>
#include <memory>

#include "server/Result.h"
#include "server/store/PushEventSignal.h"

namespace brisk::server::detail {

// Binds the socket of the database `file` (taking over one that nobody holds any more), writable
// by whoever may write the database; null when its path is too long for a socket or another server
// on this machine holds it, which then leaves this one to its poll.
Result<std::unique_ptr<PushEventSignal>> ListenOnWakeSocket(const std::filesystem::path& file);

// Sends the wake-up to whoever listens on the socket of the database `file`; nobody listening is
// no fault.
void SendWakeUp(const std::filesystem::path& file);

}  // namespace brisk::server::detail
