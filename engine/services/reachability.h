#pragma once
// Whether the device has internet, as the platform reports it. The desktop cannot tell a carrier
// network from Wi-Fi, so the answer comes from the "network" settings ("reachability"), which
// tests and the runner use to play offline. Web requests fail at once while it reads NotReachable.

#include <optional>
#include <string>

namespace snip {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Reachability {
  public:
    /// The current reachability: the "network.reachability" setting ("none", "carrier",
    /// "local_area"); ReachableViaLocalArea when unset. An unknown value warns and reads as unset.
    static NetworkReachability internetReachability();
    /// "NotReachable", "ReachableViaCarrier" or "ReachableViaLocalArea".
    static const char* Name(NetworkReachability value);
    /// Parses a settings word; empty when it is none of the three.
    static std::optional<NetworkReachability> Parse(const std::string& word);
};

}  // namespace snip
