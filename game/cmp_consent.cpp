/*
 * Passes both consent requests straight to the consent layer and keeps no state of its own, so
 * Install can replace an earlier instance without loss.
 */
#include "game/cmp_consent.h"

#include <memory>

#include "consent/check_gdpr_country.h"
#include "consent/cmp.h"

namespace snipwell {

bool CmpConsent::CheckCountryForGDPR() {
    return Qorvel::CMP::CheckGDPRCountry::CheckCountryForGDPR();
}

void CmpConsent::OpenSettingsScreen() {
    Qorvel::CMP::CMP::OpenSettingsScreen();
}

void CmpConsent::Install(snip::World& world) {
    world.Services().Set<IConsent>(std::make_shared<CmpConsent>());
}

}  // namespace snipwell
