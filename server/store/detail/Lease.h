#pragma once
// The lease that hands a pooled connection back.

#include <memory>
#include <utility>

namespace brisk::server::detail {

// A connection taken from `Pool`, given back by Pool::Release when the lease ends.
template <class Pool, class Connection>
class Lease {
 public:
  Lease(Pool* pool, std::unique_ptr<Connection> connection) : pool_(pool), connection_(std::move(connection)) {}
  Lease(Lease&& other) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  ~Lease() {
    if (connection_) pool_->Release(std::move(connection_));
  }
  Connection& operator*() { return *connection_; }
  Connection* operator->() { return connection_.get(); }

 private:
  Pool* pool_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace brisk::server::detail
