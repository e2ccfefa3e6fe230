/*
 * Checks the cached link state: Current calls a probe when its last result is too old, and a
 * forced state takes the place of the probe's result until it is released. Clock and probe are
 * passed in as functions, so ages are set exactly and no test waits.
 */
#include <gtest/gtest.h>

#include "platform/Reachability.h"

namespace brisk::platform {
namespace {

TEST(LinkReachability, ProbesAtMostOncePerMaxAge) {
  int probes = 0;
  Reachability links = Reachability::ReachableViaLocalNetwork;
  auto now = std::chrono::steady_clock::time_point{};
  LinkReachability reachability(
      std::chrono::seconds(1), [&] { ++probes; return links; }, [&] { return now; });

  EXPECT_EQ(reachability.Current(), Reachability::ReachableViaLocalNetwork);
  links = Reachability::NotReachable;
  // The link changes but the cached answer is 999 ms old, just under the limit. One millisecond
  // later it is exactly 1000 ms old, and that already counts as expired.
  now += std::chrono::milliseconds(999);
  EXPECT_EQ(reachability.Current(), Reachability::ReachableViaLocalNetwork) << "cached";
  EXPECT_EQ(probes, 1);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(reachability.Current(), Reachability::NotReachable);
  EXPECT_EQ(probes, 2);
}

TEST(LinkReachability, AForcedStateWinsUntilReleased) {
  LinkReachability reachability(std::chrono::seconds(1), [] { return Reachability::ReachableViaCarrierData; });
  reachability.Force(Reachability::NotReachable);
  EXPECT_EQ(reachability.Current(), Reachability::NotReachable);
  reachability.Force(Reachability::ReachableViaLocalNetwork);
  EXPECT_EQ(reachability.Current(), Reachability::ReachableViaLocalNetwork);
  // An empty optional releases the forced state, and the probe's answer shows again.
  reachability.Force(std::nullopt);
  EXPECT_EQ(reachability.Current(), Reachability::ReachableViaCarrierData);
}

TEST(LinkReachability, TheRealProbeAnswers) {
  // Whatever links this machine has, the probe must return one of the three states without failing.
  const Reachability state = ProbeLinks();
  EXPECT_NE(ReachabilityName(state), "");
}

}  // namespace
}  // namespace brisk::platform
