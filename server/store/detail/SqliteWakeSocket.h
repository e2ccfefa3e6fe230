#pragma once
// The wake-up of the servers on one SQLite file: a Unix datagram socket beside it, which a server
// binds and every writer of a push event sends one byte to after its commit.

#include <filesystem>
#include <memory>

#include "server/Result.h"
#include "server/store/PushEventSignal.h"

namespace brisk::server::detail {

// The socket's path for the database `file`.
std::filesystem::path WakeSocketPath(const std::filesystem::path& file);

// Binds the socket at `path` (taking over one that nobody holds any more); null when the path is
// too long for a socket or another server on this machine holds it, which then leaves this one to
// its poll.
Result<std::unique_ptr<PushEventSignal>> ListenOnWakeSocket(const std::filesystem::path& path);

// Sends the wake-up to whoever listens at `path`; nobody listening is no fault.
void SendWakeUp(const std::filesystem::path& path);

}  // namespace brisk::server::detail
