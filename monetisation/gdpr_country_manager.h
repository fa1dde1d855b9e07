#pragma once
// The gate's country test: the device's locale region (the platform's region data) against the
// countries where the GDPR applies, the EU's and the EEA's (Iceland, Liechtenstein, Norway) with
// Switzerland and the United Kingdom ("UK" and "GB"). The answer goes to GDPR_Manager.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell {

class GDPRCountryManager : public snip::Behaviour {
  public:
    /// The live country test; none when no scene holds one.
    static inline snip::Handle<GDPRCountryManager> Instance;

    /// Two-letter codes, upper case.
    std::vector<std::string> GDPRCountries = {
        "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GR", "HR", "HU", "IE", "IT",
        "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "UK", "GB", "IS", "LI", "NO"};

    void Awake() override;
    void OnDestroy() override;

    /// Reads the device's region, logs it, and tells the gate whether it is a GDPR country.
    void StartGDPRService();
    /// True when `countryCode`, upper-cased, is listed; the answer is also stored in the gate.
    bool IsGDPRCountry(const std::string& countryCode);
    /// True when the platform reports any internet reachability.
    bool IsConnectedToNetwork() const;
};

}  // namespace snipwell
