/*
 * Times a small database read in each round and keeps only the moment of the last prompt answer,
 * in one atomic that health checks read without touching the database.
 */
#include "server/domain/DatabaseProbe.h"

#include "server/store/Store.h"

namespace brisk::server {

DatabaseProbe::DatabaseProbe(Store& store) : store_(store), rounds_(kInterval, [this] { Ask(); }) {}

// The catalogue version is the smallest read every server makes anyway.
void DatabaseProbe::Ask() {
  const auto asked = std::chrono::steady_clock::now();
  const auto answer = store_.CatalogueVersion();
  const auto answered = std::chrono::steady_clock::now();
  if (answer && answered - asked <= kAnswerTime) {
    // A failed or slow round leaves the old time in place, so health runs out by age, not at the
    // first miss.
    lastAnswer_.store(answered.time_since_epoch().count(), std::memory_order_relaxed);
  }
}

bool DatabaseProbe::Answering() const {
  const auto last = lastAnswer_.load(std::memory_order_relaxed);
  if (last == 0) return false;
  const auto age = std::chrono::steady_clock::now() - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(last));
  return age <= kFreshFor;
}

}  // namespace brisk::server
