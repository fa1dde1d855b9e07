/*
 * Turns the ad enums into fixed text, turns error names back into codes, and keeps small key/value
 * lists in insertion order. Parsing runs the code-to-name function over a table, so each error's
 * spelling lives in one switch. The text functions return string literals, which callers must not
 * free.
 */
#include "engine/services/ads_types.h"

namespace snip {

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "INTER";
}

namespace {

// The codes a name can be parsed back to. A new enumerator needs an entry here as well as a case
// in AdErrorCodeName, otherwise its name prints but does not parse.
constexpr AdErrorCode kAllCodes[] = {
    AdErrorCode::Unspecified,       AdErrorCode::NoFill,         AdErrorCode::AdLoadFailed,
    AdErrorCode::AdDisplayFailed,   AdErrorCode::NetworkError,   AdErrorCode::NetworkTimeout,
    AdErrorCode::NoNetwork,         AdErrorCode::FullscreenAdAlreadyShowing, AdErrorCode::FullscreenAdNotReady,
    AdErrorCode::InvalidAdUnitId,
};

}  // namespace

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case AdErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
    }
    return "Unspecified";
}

// The match is exact and case-sensitive: "NoFill" gives 204, "nofill" gives nothing. "Unspecified"
// is a known name and gives its code, not an empty result.
std::optional<AdErrorCode> AdErrorCodeFromName(const std::string& name) {
    for (AdErrorCode c : kAllCodes)
        if (name == AdErrorCodeName(c)) return c;
    return std::nullopt;
}

const char* AdLoadStateName(AdLoadState state) {
    switch (state) {
        case AdLoadState::AdLoadNotAttempted: return "AdLoadNotAttempted";
        case AdLoadState::AdLoaded: return "AdLoaded";
        case AdLoadState::FailedToLoad: return "FailedToLoad";
    }
    return "AdLoadNotAttempted";
}

// With a=1, b=2, setting a to 3 gives a=3, b=2. A new key goes to the end and may reallocate the
// vector, which invalidates pointers obtained from FindAdParameter.
void SetAdParameter(AdParameters& params, const std::string& key, const std::string& value) {
    for (auto& [k, v] : params) {
        if (k == key) {
            v = value;
            return;
        }
    }
    params.emplace_back(key, value);
}

// The pointer refers into `params`, so it must not outlive the list or a change that moves its
// entries. A key stored with an empty value still gives a non-null pointer.
const std::string* FindAdParameter(const AdParameters& params, const std::string& key) {
    for (const auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace snip
