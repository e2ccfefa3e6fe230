#pragma once
// How a server hears at once that push events were committed, by any process on the database:
// PostgreSQL's LISTEN on a connection of its own, outside the pool; for SQLite a datagram on a
// socket beside the database file, which every writer of an event sends after its commit. A lost
// wake-up costs only the wait: the listener's caller looks again when Wait times out.

#include <chrono>

namespace brisk::server {

class PushEventSignal {
 public:
  virtual ~PushEventSignal() = default;
  // Blocks until events may have been committed, Interrupt is called, or `upTo` passes; several
  // wake-ups that came meanwhile count as one. One thread waits at a time.
  virtual void Wait(std::chrono::milliseconds upTo) = 0;
  // Ends the current and every later Wait at once; safe from any thread.
  virtual void Interrupt() = 0;
};

}  // namespace brisk::server
