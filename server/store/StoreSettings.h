#pragma once
// What the operator sets about the database connections: how many, how long a call waits for one,
// and how long the database lets one statement, lock wait or idle transaction run, so that one
// slow client holding a lock answers its neighbours with an error instead of taking the pool.

#include <chrono>

namespace brisk::server {

// At least the network threads and hash workers of a 15-core machine, so no request waits for a connection.
inline constexpr unsigned kDefaultPostgresPoolSize = 32;

struct StoreSettings {
  unsigned poolSize = kDefaultPostgresPoolSize;  // PostgreSQL connections at most
  // How long a call waits for a free pooled connection before it fails (503).
  std::chrono::milliseconds poolWait{2000};
  // PostgreSQL's statement_timeout, lock_timeout and idle_in_transaction_session_timeout for every
  // pooled connection; 0 turns one off. A lock is waited for far less than a statement runs, so a
  // held row answers the requests queued behind it within a fraction of the pool's wait.
  std::chrono::milliseconds statementTimeout{5000};
  std::chrono::milliseconds lockTimeout{2000};
  std::chrono::milliseconds idleInTransactionTimeout{10000};
  // SQLite's busy timeout: how long a write waits for another process (an admin command) to let
  // the file go.
  std::chrono::milliseconds busyTimeout{5000};
};

}  // namespace brisk::server
