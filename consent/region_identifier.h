#pragma once
// Finds the player's country for the consent decision: a GET of the IP-geolocation service's
// "/country/" address, which answers with the caller's two-letter code as plain text; the
// device's own region when the look-up fails. The request is bounded by the web client's time-out
// (services.json "web_request"), so a stalled service ends on the failure path.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/services/region_info.h"

namespace Qorvel::CMP {

class RegionIdentifier : public snip::Behaviour {
  public:
    /// The service's answer as a record; the look-up reads the plain text instead.
    struct IpInfo {
        std::string country;
    };

    /// The largest answer taken; a two-letter code needs far less.
    static constexpr size_t kMaxAnswerBytes = 64;

    /// The region the last look-up found, or the device's when it failed; empty until a look-up
    /// has ended (process-wide).
    static inline std::optional<snip::RegionInfo> region;

    /// The look-up, as a routine of this component: ends by storing `region` and then calling
    /// `OnComplete` (which may be empty), whatever happened.
    snip::Routine SetCurrentRegion(std::function<void()> OnComplete);
    /// The region found, or the device's region while none is.
    static snip::RegionInfo GetCurrentRegion();

    /// The region an answer names: blanks around it are dropped, then it must be exactly two
    /// ASCII letters of a known code. Empty otherwise, with `why` set (the answer itself is never
    /// quoted: it is outside input).
    static std::optional<snip::RegionInfo> RegionFromAnswer(const std::string& answer, std::string& why);

    /// Forgets the region (tests).
    static void ResetStatics() { region.reset(); }
};

}  // namespace Qorvel::CMP
