/*
 * Offers one tool for a video and swaps its canvas with the level-complete one. ShowScreen stores
 * the tool, hides the buttons by scaling them to 0, and starts the opening animation; BtnGetIT
 * requests the video and OnReward handles the answer. A win is saved first, then selected through
 * SelectWon, and ends in Close, as a decline does. Data stays set after closing, so OnReward
 * relies on IsShown to tell whether the offer is still open.
 */
#include "progression/tool_unlock_screen.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_complete_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool_set.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/real_ads_manager.h"
#include "progression/tool_data_view.h"
#include "progression/tools_screen.h"

namespace snipwell {

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

// May return null; callers test the result before use.
NiceVibrationManager* Haptics() {
    return NiceVibrationManager::Instance.Get();
}

// Switches only the canvas and leaves the rest of that screen alone, so it comes back with its
// contents unchanged. A missing manager, screen or canvas makes this a no-op.
void ShowLevelComplete(bool shown) {
    UIManager* ui = UIManager::Instance.Get();
    GameCompleteScreen* end = ui ? ui->gameCompleteScreen.Get() : nullptr;
    if (snip::Canvas* c = end ? end->canvas.Get() : nullptr) c->SetEnabled(shown);
}

void StopSparkles(const snip::Handle<snip::ParticleSystem>& ps) {
    if (snip::ParticleSystem* p = ps.Get()) p->Stop();
}

}  // namespace

void ToolUnlockScreen::Awake() {
    // Has to be read before the first ShowScreen, which sets the scale to 0; read after that, the
    // picture would have 0 as its target and never appear.
    if (snip::Image* image = ToolImage.Get()) imageScale = image->transform()->localScale();
}

void ToolUnlockScreen::ShowScreen(std::shared_ptr<ToolData> data) {
    // Refused before anything is hidden, so the player is not left without a screen to act on.
    if (!data) {
        snip::Log::Warning("ToolUnlockScreen: no tool to offer; the level-complete screen stays");
        return;
    }
    Data = std::move(data);
    if (snip::Text* label = tToolName.Get()) label->text = Data->ToolSetName;

    // Besides hiding the buttons, this kills tweens left from an earlier opening, so the two scale
    // tweens at the end start from 0 with no rival.
    SetButtonsScale(0.0f);
    if (snip::ParticleSystem* sparkles = SparklePS.Get()) sparkles->Play();
    snip::Image* image = ToolImage.Get();
    if (image) {
        image->sprite = Data->ToolSprite;
        image->SetNativeSize();
    }

    ShowLevelComplete(false);
    if (snip::Canvas* c = canvas.Get())
        c->SetEnabled(true);
    else
        snip::Log::Warning("ToolUnlockScreen has no canvas to show");

    if (image) {
        snip::Transform* t = image->transform();
        // A tween still running from the last opening would overwrite the zero scale set next.
        snip::Tweens::Kill(t);
        t->SetLocalScale({0, 0, 0});
        snip::Tweens::Scale(t, imageScale, 1.0f).SetEase(snip::Ease::OutBounce);
    }
    if (snip::ParticleSystem* confetti = ConfettiPS.Get()) confetti->Play();
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->PlayConfettiSound();
        sound->PlayDecorSound();
    }
    if (snip::Transform* get = GetItBtn.Get()) snip::Tweens::Scale(get, 1.0f, 0.3f);
    // The claim button grows from 0 to 0.3 s, the decline only from 2.0 to 2.3 s.
    if (snip::Transform* decline = NothanksBtn.Get()) snip::Tweens::Scale(decline, 1.0f, 0.3f).SetDelay(2.0f);
}

void ToolUnlockScreen::BtnGetIT() {
    ButtonSound();
    if (NiceVibrationManager* h = Haptics()) h->TriggerMediumImpact();
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("ToolUnlockScreen: no ad facade in the scene; no video is asked");
        return;
    }
    // The screen may be gone when the video is answered; the empty handle then drops the answer.
    snip::Handle<ToolUnlockScreen> self(this);
    ads->ShowRewardAd(kPlacement, [self](bool reward) {
        if (self) self->OnReward(reward);
    });
}

void ToolUnlockScreen::OnReward(bool reward) {
    if (!reward) {
        // Shows both buttons at full size at once, even when the decline's 2 s delay has not run
        // out, because its waiting tween is killed.
        SetButtonsScale(1.0f);
        return;
    }
    // A late answer once the offer has closed unlocks nothing it no longer shows.
    if (!Data || !IsShown()) {
        snip::Log::Warning(
            "ToolUnlockScreen: a video answer came after the offer closed; nothing is unlocked");
        return;
    }
    SetButtonsScale(0.0f);
    Data->MyData.IsUnlock = true;
    // Saved before the selection is tried, so the tool stays won even when no row holds it.
    Data->SaveData();
    if (!SelectWon())
        snip::Log::Warning("ToolUnlockScreen: no tool set shows '" + Data->ToolSetName +
                           "' as won; the selection stays as it was");
    StopSparkles(SparklePS);
    ButtonSound();
    if (NiceVibrationManager* h = Haptics()) h->TriggerLightImpact();
    Close();
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kPlacement);
    FireBaseAnalyticsIntegration::GamecompleteTool_RV_Firebase(Data->ToolSetName);
    FacebookAnalyticsIntegration::GamecompletTool_RV_Facebook(Data->ToolSetName);
}

void ToolUnlockScreen::BtnNothanks() {
    ButtonSound();
    if (NiceVibrationManager* h = Haptics()) h->TriggerMediumImpact();
    StopSparkles(SparklePS);
    Close();
}

// Goes through every row and card and stops at the first match. Missing rows and cards are
// skipped, and without a tools screen the result is false.
bool ToolUnlockScreen::SelectWon() {
    ToolsScreen* tools = toolsScreen.Get();
    if (!tools) return false;
    for (const snip::Handle<ToolSet>& row : tools->toolSets) {
        ToolSet* r = row.Get();
        if (!r) continue;
        for (const snip::Handle<ToolDataView>& card : r->toolDataViews) {
            const ToolDataView* c = card.Get();
            // Compares the asset pointers, not names: the card must share the very object that was
            // offered, and a separate copy with the same ToolSetName would not match.
            if (c && c->Data == Data) {
                // The won variant's own place in its row, so the tool in play shows what was won.
                r->SelectItem(c->itemNo);
                return true;
            }
        }
    }
    return false;
}

void ToolUnlockScreen::Close() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    ShowLevelComplete(true);
}

// Kills before setting the size. Otherwise a decline tween still waiting out its delay would later
// scale the button back to 1 after it was hidden.
void ToolUnlockScreen::SetButtonsScale(float scale) {
    for (const snip::Handle<snip::Transform>& button : {GetItBtn, NothanksBtn})
        if (snip::Transform* t = button.Get()) {
            snip::Tweens::Kill(t);
            t->SetLocalScale({scale, scale, scale});
        }
}

// A missing canvas counts as closed, so a granted answer then unlocks nothing.
bool ToolUnlockScreen::IsShown() const {
    const snip::Canvas* c = canvas.Get();
    return c && c->IsShown();
}

}  // namespace snipwell
