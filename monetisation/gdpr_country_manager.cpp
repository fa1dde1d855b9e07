/*
 * Turns the device's region code into a yes or no for the consent gate. GDPR_Manager starts it
 * through StartGDPRService, and the answer comes back through OnGDPRInitialized before that call
 * returns.
 */
#include "monetisation/gdpr_country_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/services/reachability.h"
#include "engine/services/region_info.h"
#include "monetisation/gdpr_manager.h"

namespace snipwell {

void GDPRCountryManager::Awake() {
    // The first live instance keeps the slot; one that wakes later leaves it alone.
    if (!Instance) Instance = this;
}

void GDPRCountryManager::OnDestroy() {
    if (Instance.Get() == this) Instance = snip::Handle<GDPRCountryManager>();
}

void GDPRCountryManager::StartGDPRService() {
    const std::string code = snip::RegionInfo::CurrentRegion().TwoLetterISORegionName();
    snip::Log::Info("Country => " + code);
    const bool gdpr = IsGDPRCountry(code);
    if (GDPR_Manager* gate = GDPR_Manager::Instance.Get()) gate->OnGDPRInitialized(gdpr);
}

bool GDPRCountryManager::IsGDPRCountry(const std::string& countryCode) {
    std::string upper = countryCode;
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char. A region of "de" becomes "DE" and matches the upper-case list.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool listed = std::find(GDPRCountries.begin(), GDPRCountries.end(), upper) != GDPRCountries.end();
    if (GDPR_Manager* gate = GDPR_Manager::Instance.Get()) gate->IsGDPRCountry = listed;
    return listed;
}

bool GDPRCountryManager::IsConnectedToNetwork() const {
    return snip::Reachability::internetReachability() != snip::NetworkReachability::NotReachable;
}

}  // namespace snipwell
