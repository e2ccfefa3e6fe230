/*
 * Creates a throwaway PostgreSQL cluster for one test by running a shell script on a state folder.
 * Start makes the folder, lets the script start the cluster, reads the base URL the script leaves
 * there, and creates the database that DatabaseUrl names. Pause and Resume pass the same folder to
 * the script, and the destructor stops the cluster and deletes the folder.
 */
#include "support/PrivateCluster.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "server/store/detail/PostgresConnection.h"

namespace brisk::server::testing {
namespace {

// Runs the cluster script with `command` on `state`; paths are quoted for the shell.
Status RunScript(const std::string& command, const std::string& state) {
  const std::string line = std::string("'") + BRISK_PG_CLUSTER_SCRIPT + "' " + command + " '" + state + "' >/dev/null";
  if (std::system(line.c_str()) != 0) return Error{"tools/pg-cluster.sh " + command + " failed"};
  return Done{};
}

}  // namespace

Result<PrivateCluster> PrivateCluster::Start() {
  std::random_device random;
  // The process id and a random number keep the folders of parallel tests apart.
  const auto state = (std::filesystem::path(BRISK_TEST_POSTGRES_STATE) /
                      ("private-" + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000)))
                         .string();
  std::filesystem::create_directories(state);
  // Built before the script runs, so that every early return below destroys it and thereby stops
  // the cluster and removes its folder.
  PrivateCluster cluster(state, {});
  if (auto started = RunScript("start", state); !started) return Error{started.ErrorText()};
  std::ifstream in(std::filesystem::path(state) / "url");
  std::string base;
  if (!std::getline(in, base)) return Error{"the private cluster wrote no URL"};
  // The new database does not exist yet, so the first connection goes to "postgres".
  auto connection = detail::PostgresConnection::Open(base + "/postgres");
  if (!connection) return Error{connection.ErrorText()};
  if (auto created = (*connection)->Execute("CREATE DATABASE brisk"); !created) return Error{created.ErrorText()};
  cluster.url_ = base + "/brisk";
  return cluster;
}

PrivateCluster::~PrivateCluster() {
  // A moved-from object has an empty state and must not stop the cluster its new owner holds.
  if (state_.empty()) return;
  (void)RunScript("stop", state_);
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(state_, ignored);
}

Status PrivateCluster::Pause() const { return RunScript("pause", state_); }
Status PrivateCluster::Resume() const { return RunScript("resume", state_); }

}  // namespace brisk::server::testing
