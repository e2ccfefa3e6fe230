/*
 * Holds routes and streams in two separate tables keyed by exact path; registering a path again
 * replaces its entry.
 */
#include "server/http/Router.h"

namespace brisk::server {

void Router::Add(std::string_view path, Route route) { routes_.insert_or_assign(std::string(path), std::move(route)); }

const Route* Router::Find(std::string_view path) const {
  const auto found = routes_.find(std::string(path));
  // Growth of the table does not move its elements, so this pointer survives later Add calls for
  // other paths.
  return found == routes_.end() ? nullptr : &found->second;
}

void Router::AddStream(std::string_view path, StreamHandler handler) {
  streams_.insert_or_assign(std::string(path), std::move(handler));
}

const StreamHandler* Router::FindStream(std::string_view path) const {
  const auto it = streams_.find(std::string(path));
  return it == streams_.end() ? nullptr : &it->second;
}

// A path registered both as a route and as a stream appears twice.
std::vector<std::string> Router::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, route] : routes_) paths.push_back(path);
  for (const auto& [path, stream] : streams_) paths.push_back(path);
  return paths;
}

}  // namespace brisk::server
