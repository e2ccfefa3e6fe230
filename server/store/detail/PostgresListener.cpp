/*
 * Blocks a waiting thread until PostgreSQL sends a notification, an interrupt comes or the time
 * runs out. Wait() connects on demand, polls the connection's socket beside an eventfd, and drops
 * a failed connection so that a later call opens another. Interrupt() touches only the atomic flag
 * and the eventfd, so another thread can call it while Wait() is using the connection.
 */
#include "server/store/detail/PostgresListener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "server/store/detail/PostgresConnection.h"

namespace brisk::server::detail {
namespace {

class PostgresListener final : public PushEventSignal {
 public:
  PostgresListener(std::string url, std::string channel)
      : url_(std::move(url)), listen_("LISTEN " + channel), interrupt_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~PostgresListener() override {
    if (interrupt_ >= 0) close(interrupt_);
  }

  void Wait(std::chrono::milliseconds upTo) override {
    if (interrupted_) return;
    const bool fresh = !connection_;
    if (fresh && !Connect()) return Sleep(upTo);
    // A fresh connection may have missed events committed before its LISTEN: the caller looks now.
    if (fresh) return;
    std::array<pollfd, 2> watched{{{connection_->Socket(), POLLIN, 0}, {interrupt_, POLLIN, 0}}};
    if (poll(watched.data(), watched.size(), static_cast<int>(upTo.count())) <= 0) return;
    // TakeNotifications() goes first because its read is what brings a closed connection to light;
    // IsOpen() does no I/O and only reports what that read found.
    if (watched[0].revents != 0 && !connection_->TakeNotifications() && !connection_->IsOpen()) connection_.reset();
  }

  void Interrupt() override {
    // Set before the write, so a thread woken by the eventfd sees the flag on its next Wait().
    interrupted_ = true;
    const std::uint64_t one = 1;
    (void)!write(interrupt_, &one, sizeof one);
  }

 private:
  bool Connect() {
    auto opened = PostgresConnection::Open(url_);
    if (!opened) return false;
    if (!(*opened)->Execute(listen_)) return false;
    connection_ = std::move(*opened);
    return true;
  }

  // Waits out `upTo` unless interrupted: the caller polls meanwhile.
  void Sleep(std::chrono::milliseconds upTo) {
    pollfd watched{interrupt_, POLLIN, 0};
    (void)poll(&watched, 1, static_cast<int>(upTo.count()));
  }

  std::string url_;
  std::string listen_;
  int interrupt_;
  std::atomic<bool> interrupted_{false};  // no connect is tried once set
  std::unique_ptr<PostgresConnection> connection_;
};

}  // namespace

std::unique_ptr<PushEventSignal> ListenOnPostgres(std::string url, std::string channel) {
  return std::make_unique<PostgresListener>(std::move(url), std::move(channel));
}

}  // namespace brisk::server::detail
