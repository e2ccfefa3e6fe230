/*
 * Carries wake-ups between processes that use the same database file, as one-byte datagrams to a
 * Unix socket placed beside it. ListenOnWakeSocket() binds the socket and returns a signal that
 * polls it together with an eventfd for Interrupt(); SendWakeUp() derives the same path and sends
 * there. The byte's value is not looked at: its arrival is the whole message. Listening can
 * succeed with a null signal, so callers must check the pointer as well as the Result.
 */
#include "server/store/detail/SqliteWakeSocket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace brisk::server::detail {
namespace {

std::optional<sockaddr_un> AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // Equal length is refused too, since the terminating NUL needs a place: with Linux's 108-byte
  // sun_path, 107 characters fit.
  if (text.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// True when a datagram to `address` is refused: the socket file is left from a process that ended.
bool NobodyListens(const sockaddr_un& address) {
  const int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Without a probe nothing is known, so the answer is false and the caller leaves the socket file
  // alone.
  if (probe < 0) return false;
  const char byte = 0;
  // Only ECONNREFUSED counts; a full queue fails differently and still means a listener. A live
  // listener receives the probe as an extra wake-up.
  const bool refused = sendto(probe, &byte, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address),
                              sizeof address) < 0 &&
                       errno == ECONNREFUSED;
  close(probe);
  return refused;
}

class WakeSocket final : public PushEventSignal {
 public:
  WakeSocket(int socket, int interrupt, std::filesystem::path path)
      : socket_(socket), interrupt_(interrupt), path_(std::move(path)) {}
  ~WakeSocket() override {
    close(socket_);
    close(interrupt_);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  void Wait(std::chrono::milliseconds upTo) override {
    std::array<pollfd, 2> watched{{{socket_, POLLIN, 0}, {interrupt_, POLLIN, 0}}};
    if (poll(watched.data(), watched.size(), static_cast<int>(upTo.count())) <= 0) return;
    std::array<char, 64> drained{};
    // Empties the queue, so that many datagrams end one wait instead of making the following ones
    // return at once.
    while (recv(socket_, drained.data(), drained.size(), MSG_DONTWAIT) > 0) {
    }
  }

  void Interrupt() override {
    const std::uint64_t one = 1;
    (void)!write(interrupt_, &one, sizeof one);
  }

 private:
  int socket_;
  int interrupt_;
  std::filesystem::path path_;
};

std::filesystem::path WakeSocketPath(const std::filesystem::path& file) {
  // Absolute, so that an admin command run from another folder finds the server's.
  std::error_code ignored;
  auto path = std::filesystem::absolute(file, ignored);
  // Appends to the file name itself: "/data/a.db" gives "/data/a.db.push-wake".
  path += ".push-wake";
  return path;
}

}  // namespace

Result<std::unique_ptr<PushEventSignal>> ListenOnWakeSocket(const std::filesystem::path& file) {
  const auto path = WakeSocketPath(file);
  const auto address = AddressOf(path);
  if (!address) return std::unique_ptr<PushEventSignal>();
  const int listening = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listening < 0) return Error{"cannot make the push wake-up socket: " + std::string(std::strerror(errno))};
  const auto bindIt = [&] {
    return bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  };
  bool bound = bindIt();
  if (!bound && errno == EADDRINUSE && NobodyListens(*address)) {
    // Binding does not replace an existing file, so a stale one must go before the second try.
    unlink(address->sun_path);
    bound = bindIt();
  }
  if (!bound) {
    // Saved first, because close() may change errno.
    const int why = errno;
    close(listening);
    if (why == EADDRINUSE) return std::unique_ptr<PushEventSignal>();
    return Error{"cannot bind the push wake-up socket " + path.string() + ": " + std::strerror(why)};
  }
  // A writer needs write access to the socket to send to it: the database's own writers have it.
  std::error_code ignored;
  const auto databasePermissions = std::filesystem::status(file, ignored).permissions();
  if (!ignored) {
    // Only write bits are passed on, and added to those the socket has: a database with mode 0664
    // adds 0220.
    const auto writers = databasePermissions & (std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                std::filesystem::perms::others_write);
    std::filesystem::permissions(path, writers, std::filesystem::perm_options::add, ignored);
  }
  const int interrupt = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (interrupt < 0) {
    // No WakeSocket exists yet to clean up, so both the descriptor and the socket file are removed
    // here.
    close(listening);
    unlink(address->sun_path);
    return Error{"cannot make the push wake-up's interrupt: " + std::string(std::strerror(errno))};
  }
  return std::unique_ptr<PushEventSignal>(std::make_unique<WakeSocket>(listening, interrupt, path));
}

// Best effort: a missing listener or a full queue is not reported, and MSG_DONTWAIT keeps the
// sender from blocking. With a full queue the listener already has wake-ups waiting.
void SendWakeUp(const std::filesystem::path& file) {
  const auto address = AddressOf(WakeSocketPath(file));
  if (!address) return;
  const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return;
  const char byte = 1;
  (void)sendto(sender, &byte, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  close(sender);
}

}  // namespace brisk::server::detail
