/*
 * Turns one settings word into a reachability value, and a value into its display name. The
 * setting is asked for on each call; nothing is cached here.
 */
#include "engine/services/reachability.h"

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace snip {

NetworkReachability Reachability::internetReachability() {
    const std::string word = ServiceSettings::Get<std::string>("network", "reachability", "");
    // An unset word is the normal case and gives no warning; only a word that Parse rejects does.
    if (word.empty()) return NetworkReachability::ReachableViaLocalArea;
    if (auto parsed = Parse(word)) return *parsed;
    Log::Warning("network.reachability '" + word + "' is not none, carrier or local_area; using local_area");
    return NetworkReachability::ReachableViaLocalArea;
}

const char* Reachability::Name(NetworkReachability value) {
    switch (value) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrier:
            return "ReachableViaCarrier";
        case NetworkReachability::ReachableViaLocalArea:
            return "ReachableViaLocalArea";
    }
    return "NotReachable";
}

// The match is exact, so "None" or "local area" gives no value. These words differ from the texts
// Name returns, so Name's output cannot be parsed back.
std::optional<NetworkReachability> Reachability::Parse(const std::string& word) {
    if (word == "none") return NetworkReachability::NotReachable;
    if (word == "carrier") return NetworkReachability::ReachableViaCarrier;
    if (word == "local_area") return NetworkReachability::ReachableViaLocalArea;
    return std::nullopt;
}

}  // namespace snip
