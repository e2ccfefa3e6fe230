#pragma once
// The wake-up of the servers on one PostgreSQL database: LISTEN on a connection of the listener's
// own, outside the pool, connected again after a fault when the next wait begins.

#include <memory>
#include <string>

#include "server/store/PushEventSignal.h"

namespace brisk::server::detail {

// Listens for the notifications of `channel` on the database at `url`.
std::unique_ptr<PushEventSignal> ListenOnPostgres(std::string url, std::string channel);

}  // namespace brisk::server::detail
