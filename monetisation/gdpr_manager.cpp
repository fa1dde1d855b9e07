/*
 * Runs the consent popup as a small state machine whose lasting state is three integers in
 * PlayerPrefs. Start leads through InititalizeGDPR and the country test to OnGDPRInitialized,
 * which either raises StartGameAfterGDPR or leaves the decision to CheckUserConsent. The button
 * handlers swap screens and write the switches at once; those that store consent then call
 * CheckUserConsent again, which reads the stored values back. A handler must therefore write its
 * answer before that call.
 */
#include "monetisation/gdpr_manager.h"

#include <exception>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "monetisation/gdpr_country_manager.h"

namespace snipwell {
namespace {

// A key that was never written reads as its default, so a new player has both switches on and no
// consent, and a listed country leads to screen1.
bool Flag(const char* key, int32_t defaultValue) {
    return snip::PlayerPrefs::GetInt(key, defaultValue) != 0;
}

void SetFlag(const char* key, bool on) {
    snip::PlayerPrefs::SetInt(key, on ? 1 : 0);
}

void ShowSwitch(const snip::Handle<snip::Button>& button, const snip::Sprite& sprite) {
    snip::Button* b = button.Get();
    if (!b) return;
    if (snip::Image* image = b->gameObject()->GetComponent<snip::Image>()) image->sprite = sprite;
}

}  // namespace

bool GDPR_Manager::IsAnalyticsOn() {
    return Flag(kAnalyticsKey, 1);
}

bool GDPR_Manager::IsAdvertsOn() {
    return Flag(kAdvertsKey, 1);
}

bool GDPR_Manager::HasUserConsented() {
    return Flag(kConsentKey, 0);
}

void GDPR_Manager::Awake() {
    Instance = this;
    snip::SetActive(tintScreen, true);
    snip::SetActive(loading, true);
}

void GDPR_Manager::Start() {
    ShowSwitches();
    if (!IsGDPR_Initialized) InititalizeGDPR();
}

void GDPR_Manager::OnDestroy() {
    // Awake overwrites Instance without a test, so an older gate destroyed after a newer one woke
    // must not clear the newer one's handle.
    if (Instance.Get() == this) Instance = snip::Handle<GDPR_Manager>();
}

void GDPR_Manager::InititalizeGDPR() {
    // Set before the country test, which calls back into this object. Start and GDPRTestScript
    // both look at this flag, so whichever runs first does the work and the other skips it.
    IsGDPR_Initialized = true;
    snip::SetActive(loading, false);
    if (GDPRCountryManager* countries = GDPRCountryManager::Instance.Get()) {
        countries->StartGDPRService();
        return;
    }
    // Without the country test nobody can tell the country: asking is the safe answer.
    snip::Log::Warning("GDPR: no country manager in the scene; asking for consent");
    OnGDPRInitialized(true);
}

void GDPR_Manager::OnGDPRInitialized(bool isGDPRCountry) {
    snip::Log::Info(std::string("IsGDPRCountry ==> ") + (isGDPRCountry ? "True" : "False"));
    // Outside the listed countries the stored answers are neither consulted nor changed; no
    // consent is recorded for the player.
    if (!isGDPRCountry) {
        snip::SetActive(GDPRCanvas, false);
        for (const auto* screen : {&screen1, &screen2, &screen3, &screen4, &screen5})
            snip::SetActive(*screen, false);
        RaiseStartGame();
        return;
    }
    CheckUserConsent(false, true);
}

// The order of the tests matters: missing consent wins over everything, even ForceUnderstand. With
// consent stored, the player passes when both switches are on or when ForceUnderstand accepts a
// switch that is off. IsFromInit matters only after both tests fail, and marks the start-up call,
// where old answers may be reset.
void GDPR_Manager::CheckUserConsent(bool ForceUnderstand, bool IsFromInit) {
    if (!HasUserConsented()) {
        snip::SetActive(GDPRCanvas, true);
        snip::SetActive(screen1, true);
        for (const auto* screen : {&screen2, &screen3, &screen4, &screen5}) snip::SetActive(*screen, false);
        snip::SetActive(tintScreen, true);
        return;
    }
    if (ForceUnderstand || (IsAdvertsOn() && IsAnalyticsOn())) {
        for (const auto* screen : {&screen1, &screen2, &screen3, &screen4}) snip::SetActive(*screen, false);
        snip::SetActive(tintScreen, false);
        snip::Log::Info("GDPR finished --> StartGame");
        RaiseStartGame();
        return;
    }
    if (IsFromInit) {
        // A player who turned a switch off is asked again at the next start, from the defaults.
        SetFlag(kAnalyticsKey, true);
        SetFlag(kAdvertsKey, true);
        SetFlag(kConsentKey, false);
        ShowSwitches();
        // This goes one level deep: consent now reads 0, so the second call stops in the first
        // branch and shows screen1. For example, stored values of analytics 0, adverts 1 and
        // consent 1 become 1, 1 and 0.
        CheckUserConsent(false, IsFromInit);
        return;
    }
    snip::SetActive(GDPRCanvas, true);
    for (const auto* screen : {&screen1, &screen2, &screen3, &screen4, &screen5})
        snip::SetActive(*screen, false);
    snip::SetActive(tintScreen, true);
}

void GDPR_Manager::UserConsentAccept() {
    PlayButtonSound();
    snip::Log::Info("<color=green>User consent accept. Go to Gameplay and set your player prefs!!!</color>");
    SetFlag(kConsentKey, true);
    CheckUserConsent(false, false);
}

void GDPR_Manager::UserManageSettings() {
    PlayButtonSound();
    snip::Log::Info("<color=red>user manage settings</color>");
    snip::SetActive(GDPRCanvas, true);
    snip::SetActive(screen1, false);
    snip::SetActive(screen2, true);
}

void GDPR_Manager::UserManageSettingsNext() {
    PlayButtonSound();
    snip::SetActive(GDPRCanvas, true);
    snip::SetActive(screen2, false);
    snip::SetActive(screen3, true);
}

void GDPR_Manager::ToggleAnalytics() {
    PlayButtonSound();
    // The choice is stored at once, without waiting for a confirmation. A player who quits before
    // consenting finds the switches as they were left, since the reset in CheckUserConsent needs
    // stored consent.
    SetFlag(kAnalyticsKey, !IsAnalyticsOn());
    ShowSwitches();
}

void GDPR_Manager::ToggleAdverts() {
    PlayButtonSound();
    SetFlag(kAdvertsKey, !IsAdvertsOn());
    ShowSwitches();
}

void GDPR_Manager::UserAccepts() {
    PlayButtonSound();
    // Both switches on finishes the gate here. With analytics 1 and adverts 0, screen4 comes up
    // instead and no consent is written yet.
    if (IsAdvertsOn() && IsAnalyticsOn()) {
        snip::Log::Info(
            "<color=green>User enables all settings. Go to Gameplay and set your player prefs!!!!!!</color>");
        SetFlag(kConsentKey, true);
        CheckUserConsent(false, false);
        return;
    }
    snip::SetActive(screen3, false);
    snip::SetActive(screen4, true);
}

void GDPR_Manager::UserBackFromSettings() {
    PlayButtonSound();
    snip::SetActive(GDPRCanvas, true);
    snip::SetActive(screen3, false);
    snip::SetActive(screen2, true);
}

void GDPR_Manager::UserBackToSettings() {
    PlayButtonSound();
    // A HideTint still pending from UserUnderStands would otherwise take the tint away while the
    // player is back on screen3. The consent stored there stays stored, and confirming again
    // raises StartGameAfterGDPR a second time.
    CancelInvoke(&GDPR_Manager::HideTint);
    snip::SetActive(screen5, false);
    snip::SetActive(screen4, false);
    snip::SetActive(screen3, true);
    snip::SetActive(tintScreen, false);
    snip::SetActive(tintScreen, true);
    snip::SetActive(GDPRCanvas, true);
}

void GDPR_Manager::UserUnderStands() {
    PlayButtonSound();
    snip::Log::Info("<color=red> Go To GamePlay show pop up</color>");
    if (IsAdvertsOn() && IsAnalyticsOn()) {
        snip::SetActive(screen5, false);
        snip::SetActive(GDPRCanvas, false);
    } else {
        // screen5 stays up through the CheckUserConsent call below, because the branch that lets
        // the player through hides only screen1 to screen4.
        snip::SetActive(screen5, true);
    }
    SetFlag(kConsentKey, true);
    // Forced, so the player passes with a switch off. The start event is raised inside this call,
    // before the HideTint delay begins. At the next start the switch that is off leads to the
    // reset and the question is asked again.
    CheckUserConsent(true, false);
    Invoke(&GDPR_Manager::HideTint, kTintHideDelay);
}

void GDPR_Manager::HideTint() {
    snip::SetActive(tintScreen, false);
}

void GDPR_Manager::RaiseStartGame() {
    // The gate must never hang on the game's callback, but a failure there is the game's fault
    // to find: it is logged, not swallowed.
    try {
        StartGameAfterGDPR.Raise();
    } catch (const std::exception& e) {
        snip::Log::Error(std::string("GDPR: the start-game callback failed: ") + e.what());
    } catch (...) {
        snip::Log::Error("GDPR: the start-game callback failed");
    }
}

void GDPR_Manager::PlayButtonSound() {
    if (snip::AudioSource* sound = ButtonSound.Get()) sound->Play();
}

void GDPR_Manager::ShowSwitches() {
    ShowSwitch(analytics, IsAnalyticsOn() ? sprOn : sprOff);
    ShowSwitch(adverts, IsAdvertsOn() ? sprOn : sprOff);
}

}  // namespace snipwell
