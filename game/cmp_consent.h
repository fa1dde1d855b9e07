#pragma once
// The consent flow as the game's settings screen reaches it: whether the player's country needs
// consent, and the privacy settings screen, both from the consent layer (Qorvel::CMP). The game
// scene installs it on its world's services.

#include "engine/core/world.h"
#include "game/consent.h"

namespace snipwell {

class CmpConsent final : public IConsent {
  public:
    /// CheckGDPRCountry::CheckCountryForGDPR(): the country the look-up found is a listed one
    /// (with no look-up in this run, "US" is stored and the answer is no).
    bool CheckCountryForGDPR() override;
    /// CMP::OpenSettingsScreen().
    void OpenSettingsScreen() override;

    /// Installs one on `world`'s services, replacing whatever was there.
    static void Install(snip::World& world);
};

}  // namespace snipwell
