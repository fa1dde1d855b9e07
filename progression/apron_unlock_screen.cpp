/*
 * Runs the offer of one locked apron at a time and hands the worn apron's material to the world.
 * Awake loads the record and picks nextAp, and ShowApron opens the celebration for it. BtnNoThanks
 * ends the offer at once; btnClaim asks for a video, whose answer arrives in OnReward. Both a
 * decline and a win advance nextAp, while a refused video leaves it alone so the claim can be
 * tried again. Only a win saves the record.
 */
#include "progression/apron_unlock_screen.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/real_ads_manager.h"
#include "progression/celebration.h"

namespace snipwell {

ApronUnlockScreen::~ApronUnlockScreen() = default;

void ApronUnlockScreen::Awake() {
    if (!Data) Data = DataAssets::Get<ApronData>(ApronData::kAssetName);
    Data->LoadData();
    currentAp = Data->MyData.currentApron;
    nextAp = 0;
    for (int32_t i = 0; i < Data->Count(); ++i) {
        if (!Data->IsUnlocked(i)) {
            nextAp = i;
            break;
        }
    }
    // Registered after LoadData, so whoever finds the service reads the loaded record. It is
    // registered by plain pointer, which is why OnDestroy has to remove it.
    gameObject()->world()->Services().Set<IAprons>(this);
}

void ApronUnlockScreen::Start() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->apronUnlockScreen) ui->apronUnlockScreen = this;
}

void ApronUnlockScreen::OnDestroy() {
    gameObject()->world()->Services().Remove<IAprons>(this);
}

std::shared_ptr<snip::Material> ApronUnlockScreen::CurrentApronMaterial() const {
    return Data ? Data->CurrentMaterial() : nullptr;
}

bool ApronUnlockScreen::IsApronAvailable() const {
    if (!Data) return false;
    for (int32_t i = 0; i < Data->Count(); ++i)
        if (!Data->IsUnlocked(i)) return true;
    return false;
}

void ApronUnlockScreen::ShowApron() {
    const bool available = IsApronAvailable();
    snip::Log::Info(std::string("Apron Ava:") + (available ? "True" : "False"));
    if (!available) return;
    offeredAp = nextAp;
    // OnReward turns down a grant while won is true, so each opening has to clear it.
    won = false;
    if (snip::Image* image = ApronImage.Get()) image->sprite = Data->SpriteOf(nextAp);
    celebration::Open(*this, canvas, awesome, rays, star, NoThanksBtn, ClaimBtn, ConfettiPS);
    // This call is still pending for 2 s; DisableCanvas and a win both cancel it, or the button
    // would come up on a screen already closing.
    Invoke(&ApronUnlockScreen::ShowNoThanks, celebration::kNoThanksDelay);
}

void ApronUnlockScreen::ShowNoThanks() {
    celebration::ButtonFeedback();
    snip::SetActive(NoThanksBtn, true);
}

void ApronUnlockScreen::btnClaim() {
    celebration::ButtonFeedback();
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("ApronUnlockScreen: no ad facade in the scene; the apron stays locked");
        return;
    }
    // The answer comes later, perhaps after the screen is destroyed; the handle can be tested
    // then, a captured this could not.
    snip::Handle<ApronUnlockScreen> self(this);
    ads->ShowRewardAd(kPlacement, [self](bool granted) {
        if (self) self->OnReward(granted);
    });
}

void ApronUnlockScreen::OnReward(bool isreward) {
    if (!isreward) {
        snip::SetActive(ClaimBtn, true);
        snip::SetActive(NoThanksBtn, true);
        return;
    }
    // A second answer for the same offer would unlock the apron after it as well.
    if (won || offeredAp < 0 || !Data) {
        snip::Log::Warning("ApronUnlockScreen: this offer was already answered; no other apron is unlocked");
        return;
    }
    won = true;
    CancelInvoke(&ApronUnlockScreen::ShowNoThanks);
    snip::SetActive(ClaimBtn, false);
    snip::SetActive(NoThanksBtn, false);
    if (snip::ParticleSystem* ps = ConfettiPSUnlcok.Get()) ps->Play();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();
    // The screen stays up 1 s for the confetti, but the record below is changed and saved without
    // waiting for it.
    Invoke(&ApronUnlockScreen::DisableCanvas, celebration::kCloseDelay);

    snip::Log::Info(std::to_string(nextAp));
    if (nextAp >= 0 && static_cast<size_t>(nextAp) < Data->MyData.ApronUnlock.size())
        Data->MyData.ApronUnlock[static_cast<size_t>(nextAp)] = true;
    Data->MyData.currentApron = nextAp;
    currentAp = nextAp;
    Data->SaveData();

    // Runs after the flag is set, because the search takes the first apron that still reads as
    // locked.
    UpdateNextAp();

    const std::string next = std::to_string(nextAp);
    FireBaseAnalyticsIntegration::Apron_RV_Firebase(next);
    FacebookAnalyticsIntegration::Apron_RV_Facebook(next);
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kPlacement);
}

void ApronUnlockScreen::BtnNoThanks() {
    DisableCanvas();
    UpdateNextAp();
}

void ApronUnlockScreen::DisableCanvas() {
    CancelInvoke(&ApronUnlockScreen::ShowNoThanks);
    celebration::Close(canvas, rays, star);
}

void ApronUnlockScreen::UpdateNextAp() {
    if (!Data) return;
    const int32_t n = Data->Count();
    // With 5 aprons, 1 and 3 locked and nextAp at 3, this loop finds nothing at 4 and the one
    // below wraps to 1. If 3 is the only locked one, the wrap returns to it; if none is locked,
    // nextAp keeps its value and ShowApron opens nothing.
    for (int32_t i = nextAp + 1; i < n; ++i) {
        if (!Data->IsUnlocked(i)) {
            nextAp = i;
            return;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (!Data->IsUnlocked(i)) {
            nextAp = i;
            return;
        }
    }
}

}  // namespace snipwell
