#pragma once
// Whether the player's country is one where the consent screens must be shown: the countries of
// the European Economic Area, Switzerland and the United Kingdom, by their English names.

#include <string>

#include "engine/services/region_info.h"
#include "engine/storage/ordered_map.h"

namespace Qorvel::CMP {

class CheckGDPRCountry {
  public:
    /// English country name to international dialling code; only the names are compared.
    static const snip::OrderedMap<std::string, std::string> countryCodesMapping;

    /// True when the region found by the look-up is one of the listed countries. With no region
    /// found yet, the region "US" is stored first (and the answer is false).
    static bool CheckCountryForGDPR();
    /// True when `region`'s English name is one of the listed names (exact text).
    static bool IsGDPRCountry(const snip::RegionInfo& region);
};

}  // namespace Qorvel::CMP
