/*
 * Judges the connection from the system's network interfaces alone, without sending anything, so a
 * link that is up counts even if no server answers. LinkReachability puts a forced value first and
 * otherwise reuses its last probe until that reaches maxAge_.
 */
#include "platform/Reachability.h"

#include <string_view>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace brisk::platform {
namespace {

// Matches by prefix: "wwan0" is a carrier link, "eth0" is not.
bool IsCarrierLink(std::string_view name) {
  for (std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"}) {
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace

std::string_view ReachabilityName(Reachability reachability) {
  switch (reachability) {
    case Reachability::NotReachable: return "not reachable";
    case Reachability::ReachableViaCarrierData: return "reachable via carrier data";
    case Reachability::ReachableViaLocalNetwork: return "reachable via local network";
  }
  return "not reachable";
}

Reachability ProbeLinks() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability best = Reachability::NotReachable;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    // An interface without an address is listed with a null pointer here.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    // A local network outranks carrier data, so it ends the search, while a carrier link only
    // stands until a better one turns up: wwan0 followed by eth0 gives local network.
    if (!IsCarrierLink(entry->ifa_name)) {
      best = Reachability::ReachableViaLocalNetwork;
      break;
    }
    best = Reachability::ReachableViaCarrierData;
  }
  ::freeifaddrs(list);
  return best;
}

LinkReachability::LinkReachability(std::chrono::milliseconds maxAge, Probe probe, Clock clock)
    : maxAge_(maxAge),
      probe_(probe ? std::move(probe) : Probe(ProbeLinks)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

Reachability LinkReachability::Current() {
  if (forced_) return *forced_;
  const auto now = clock_();
  // The first call has no probe time and so always probes; a maxAge_ of zero probes on every call.
  if (!probedAt_ || now - *probedAt_ >= maxAge_) {
    cached_ = probe_();
    probedAt_ = now;
  }
  return cached_;
}

}  // namespace brisk::platform
