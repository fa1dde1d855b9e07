/*
 * Flips the sound, music and haptic flags in the progress record and keeps the switches on screen
 * in step with them. A Btn method writes the flag first and then calls the matching Set method,
 * which draws from the record, so that order matters. Without Data the flips and the save are
 * skipped, yet the screen still opens and closes.
 */
#include "game/setting_screen.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/consent.h"
#include "game/data_assets.h"
#include "grooming/sound_manager.h"

namespace snipwell {
namespace {

void ShowSwitch(const snip::Handle<snip::GameObject>& on, const snip::Handle<snip::GameObject>& off,
                bool value) {
    snip::SetActive(on, value);
    snip::SetActive(off, !value);
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

}  // namespace

SettingScreen::~SettingScreen() = default;

// Looks the service up on each call, so BtnPrivacy goes by the consent flow present at the tap,
// while the button's visibility is settled once in Start.
bool SettingScreen::NeedsConsent() const {
    IConsent* consent = snip::FindService<IConsent>(*this);
    return consent && consent->CheckCountryForGDPR();
}

void SettingScreen::Awake() {
    // Keeps an asset the scene assigned; Start needs Data in place to draw the switches.
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
}

void SettingScreen::Start() {
    SetSound();
    SetMusic();
    SetHaptic();
    if (!snip::FindService<IConsent>(*this))
        snip::Log::Info("SettingScreen: no consent flow is installed; the consent button stays hidden");
    snip::SetActive(ConsentButton, NeedsConsent());
}

void SettingScreen::Open() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
}

void SettingScreen::SetSound() {
    if (Data) ShowSwitch(SoundONGO, SoundOFFGO, Data->MyData.Sound);
}

void SettingScreen::SetMusic() {
    if (Data) ShowSwitch(MusicONGO, MusicOFFGO, Data->MyData.Music);
    // Stands outside the Data check, so the music is refreshed even without a record. No value is
    // passed, which is why BtnMusic stores the new flag before coming here.
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->SetBGMusic();
}

void SettingScreen::SetHaptic() {
    if (Data) ShowSwitch(HapticONGO, HapticOFFGO, Data->MyData.Haptic);
}

void SettingScreen::BtnSound() {
    ButtonSound();
    if (!Data) return;
    Data->MyData.Sound = !Data->MyData.Sound;
    SetSound();
}

void SettingScreen::BtnMusic() {
    ButtonSound();
    if (!Data) return;
    Data->MyData.Music = !Data->MyData.Music;
    SetMusic();
}

void SettingScreen::BtnHaptic() {
    ButtonSound();
    if (!Data) return;
    Data->MyData.Haptic = !Data->MyData.Haptic;
    SetHaptic();
}

void SettingScreen::BtnClose() {
    ButtonSound();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    // The switches would otherwise wait for the next level's save, and be lost if the game ends first.
    if (Data) Data->SaveData();
}

void SettingScreen::BtnPrivacy() {
    ButtonSound();
    if (!NeedsConsent()) return;
    if (IConsent* consent = snip::FindService<IConsent>(*this)) consent->OpenSettingsScreen();
}

}  // namespace snipwell
