#pragma once
// A PostgreSQL cluster of one test's own, for tests that stop and start the database under a
// running server. It lives below the shared cluster's state folder, so CTest's clean-up stops it
// even when the test process dies first.

#include <string>

#include "server/Result.h"

namespace brisk::server::testing {

class PrivateCluster {
 public:
  // Starts the cluster (tools/pg-cluster.sh) and creates one database in it.
  static Result<PrivateCluster> Start();
  PrivateCluster(PrivateCluster&& other) noexcept : state_(std::move(other.state_)), url_(std::move(other.url_)) {
    other.state_.clear();
  }
  PrivateCluster& operator=(PrivateCluster&&) = delete;
  // Stops the cluster and removes its files.
  ~PrivateCluster();

  // The URL of the cluster's database, for --db.
  const std::string& DatabaseUrl() const { return url_; }
  // Stops the database at once, as a crash would.
  Status Pause() const;
  // Starts it again on the same port.
  Status Resume() const;

 private:
  PrivateCluster(std::string state, std::string url) : state_(std::move(state)), url_(std::move(url)) {}

  std::string state_;
  std::string url_;
};

}  // namespace brisk::server::testing
