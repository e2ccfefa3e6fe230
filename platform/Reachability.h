#pragma once
// Whether the device has a network link, as the no-internet overlay asks every frame.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace brisk::platform {

enum class Reachability { NotReachable, ReachableViaCarrierData, ReachableViaLocalNetwork };

// "not reachable", "reachable via carrier data" or "reachable via local network".
std::string_view ReachabilityName(Reachability reachability);

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  // The current state; cheap enough to ask every frame. Main thread only.
  virtual Reachability Current() = 0;
  // Pins the state to `forced` for tests and demos; nullopt goes back to the real answer.
  virtual void Force(std::optional<Reachability> forced) = 0;
};

// Reads the device's links: any interface that is up, running, not loopback and has an address
// counts (wwan, rmnet and ppp links as carrier data, the rest as local network). The answer is
// cached for `maxAge` so that asking each frame costs a clock read.
class LinkReachability final : public NetworkReachability {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Probe = std::function<Reachability()>;

  // `probe` and `clock` default to the real link probe and the steady clock.
  explicit LinkReachability(std::chrono::milliseconds maxAge = std::chrono::seconds(1), Probe probe = {},
                            Clock clock = {});

  Reachability Current() override;
  void Force(std::optional<Reachability> forced) override { forced_ = forced; }

 private:
  std::chrono::milliseconds maxAge_;
  Probe probe_;
  Clock clock_;
  std::optional<Reachability> forced_;
  std::optional<std::chrono::steady_clock::time_point> probedAt_;
  Reachability cached_ = Reachability::NotReachable;
};

// The device's links as they are now (one getifaddrs call).
Reachability ProbeLinks();

// The fake: reports what the test sets (local network until told otherwise).
class FakeReachability final : public NetworkReachability {
 public:
  explicit FakeReachability(Reachability state = Reachability::ReachableViaLocalNetwork) : state_(state) {}
  Reachability Current() override { return state_; }
  // Sets the state; nullopt goes back to local network.
  void Force(std::optional<Reachability> forced) override {
    state_ = forced.value_or(Reachability::ReachableViaLocalNetwork);
  }

 private:
  Reachability state_;
};

}  // namespace brisk::platform
