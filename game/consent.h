#pragma once
// What the settings screen asks of the consent flow: whether the player's country needs
// consent (the consent button shows only then) and the consent settings screen behind it. The
// consent flow installs it on the game scene's world (`world.Services().Set<IConsent>(...)`);
// without one no country needs consent and the button stays hidden.

namespace snipwell {

class IConsent {
  public:
    virtual ~IConsent() = default;

    /// True when the player's country is one where consent must be asked.
    virtual bool CheckCountryForGDPR() = 0;
    /// Opens the consent settings screen.
    virtual void OpenSettingsScreen() = 0;

  protected:
    IConsent() = default;
    IConsent(const IConsent&) = default;
    IConsent& operator=(const IConsent&) = default;
};

}  // namespace snipwell
