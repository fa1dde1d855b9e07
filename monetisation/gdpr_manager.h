#pragma once
// The game's own small GDPR gate: a consent popup with five screens, two switches (analytics,
// adverts) and a country test on the device's locale region (GDPRCountryManager). Players outside
// the listed countries go straight through; the others see the popup until they consent. The
// answer reaches the game only through StartGameAfterGDPR. It runs where its components are
// placed in a scene (the gate demonstration scene); the game's real gate is the consent manager.
//
// Stored answers (integers, true when non-zero): "analyticsDataOn" (default 1), "advertsDataOn"
// (default 1) and "HasUserConsented" (default 0).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/sprite.h"

namespace snip {
class AudioSource;
class Button;
}  // namespace snip

namespace snipwell {

class GDPR_Manager : public snip::Behaviour {
  public:
    static constexpr const char* kAnalyticsKey = "analyticsDataOn";
    static constexpr const char* kAdvertsKey = "advertsDataOn";
    static constexpr const char* kConsentKey = "HasUserConsented";
    /// Seconds after "I understand" before the tint goes.
    static constexpr float kTintHideDelay = 3.0f;

    /// The live gate; none when no scene holds one.
    static inline snip::Handle<GDPR_Manager> Instance;

    snip::Handle<snip::GameObject> tintScreen;
    snip::Handle<snip::GameObject> screen1;
    snip::Handle<snip::GameObject> screen2;
    snip::Handle<snip::GameObject> screen3;
    snip::Handle<snip::GameObject> screen4;
    snip::Handle<snip::GameObject> screen5;
    snip::Handle<snip::GameObject> loading;
    snip::Handle<snip::GameObject> GDPRCanvas;
    /// The two switches; their image shows sprOn or sprOff.
    snip::Handle<snip::Button> analytics;
    snip::Handle<snip::Button> adverts;
    snip::Sprite sprOn;
    snip::Sprite sprOff;
    /// Played on every button of the gate.
    snip::Handle<snip::AudioSource> ButtonSound;

    /// Offered to a game that passes the choices on to its networks; the gate never raises them.
    snip::Event<bool> SetNetworkConsentsAnalytics;
    snip::Event<bool> SetNetworkConsentsAdverts;
    /// Raised when the gate lets the player through. A handler that throws is logged and the
    /// gate goes on.
    snip::Event<> StartGameAfterGDPR;

    bool IsGDPR_Initialized = false;
    bool IsGDPRCountry = false;

    /// Publishes Instance; shows the tint and the loading screen.
    void Awake() override;
    /// Shows the switches' states; runs the country test unless that was done.
    void Start() override;
    void OnDestroy() override;

    void InititalizeGDPR();
    /// Shows the screen the stored answers call for, or lets the player through.
    void CheckUserConsent(bool ForceUnderstand, bool IsFromInit);
    /// The country test's answer.
    void OnGDPRInitialized(bool isGDPRCountry);

    // ---- buttons ----
    void UserConsentAccept();
    void UserManageSettings();
    void UserManageSettingsNext();
    void ToggleAnalytics();
    void ToggleAdverts();
    void UserAccepts();
    void UserBackFromSettings();
    void UserBackToSettings();
    void UserUnderStands();
    /// Hides the tint; "I understand" calls it 3 s later, "Back to settings" cancels that.
    void HideTint();

    /// A stored answer read as a switch.
    static bool IsAnalyticsOn();
    static bool IsAdvertsOn();
    static bool HasUserConsented();

  private:
    void RaiseStartGame();
    void PlayButtonSound();
    void ShowSwitches();
};

}  // namespace snipwell
