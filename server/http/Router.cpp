#include "server/http/Router.h"

namespace brisk::server {

void Router::Add(std::string_view path, Route route) { routes_.insert_or_assign(std::string(path), std::move(route)); }

const Route* Router::Find(std::string_view path) const {
  const auto found = routes_.find(std::string(path));
  return found == routes_.end() ? nullptr : &found->second;
}

}  // namespace brisk::server
