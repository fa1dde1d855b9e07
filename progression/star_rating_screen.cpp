/*
 * Runs one celebration from opening to payout. ShowStarScreen resets the per-opening state and
 * schedules the no-thanks button; btnClaim asks for a video, whose answer comes back through
 * OnReward. A granted answer pays once, saves, and schedules DisableCanvas, which is also where
 * BtnNoThanks leads. The pending ShowNoThanks call has to be cancelled on both ways out, since it
 * would otherwise act on a screen that is finished.
 */
#include "progression/star_rating_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "grooming/ps_anim.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/real_ads_manager.h"
#include "progression/celebration.h"

namespace snipwell {

StarRatingScreen::~StarRatingScreen() = default;

void StarRatingScreen::Start() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->starRatingScreen) ui->starRatingScreen = this;
}

void StarRatingScreen::ShowStarScreen(int32_t starn) {
    const std::string stars = std::to_string(starn);
    FireBaseAnalyticsIntegration::StarEarn_Firebase(stars);
    FacebookAnalyticsIntegration::StarEarn_Facebook(stars);
    shownStar = starn;
    // Cleared at every opening; left true from the previous star, it would make OnReward refuse to
    // pay for this one.
    rewarded = false;
    if (snip::Text* t = tStar.Get()) t->text = stars;
    celebration::Open(*this, canvas, awesome, rays, star, NoThanksBtn, ClaimBtn, ConfettiPS);
    Invoke(&StarRatingScreen::ShowNoThanks, celebration::kNoThanksDelay);
}

void StarRatingScreen::ShowNoThanks() {
    celebration::ButtonFeedback();
    snip::SetActive(NoThanksBtn, true);
}

void StarRatingScreen::btnClaim() {
    celebration::ButtonFeedback();
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("StarRatingScreen: no ad facade in the scene; the star's reward waits");
        return;
    }
    // The answer arrives later, when this screen may already be destroyed; the handle is then
    // empty and the answer is dropped.
    snip::Handle<StarRatingScreen> self(this);
    ads->ShowRewardAd(kPlacement, [self](bool granted) {
        if (self) self->OnReward(granted);
    });
}

void StarRatingScreen::OnReward(bool isreward) {
    if (!isreward) {
        snip::SetActive(ClaimBtn, true);
        snip::SetActive(NoThanksBtn, true);
        return;
    }
    if (rewarded) {
        snip::Log::Warning("StarRatingScreen: star " + std::to_string(shownStar) +
                           " was already rewarded; nothing more is paid");
        return;
    }
    // Set before anything is paid, so a second granted answer for the same opening stops at the
    // check above.
    rewarded = true;
    // If the video is answered before the no-thanks delay has run out, the pending call would
    // bring back the button hidden just below.
    CancelInvoke(&StarRatingScreen::ShowNoThanks);
    snip::SetActive(ClaimBtn, false);
    snip::SetActive(NoThanksBtn, false);
    // Saved with the record at once: a reward held in memory alone is lost if the game is closed
    // before the next level's claim.
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->UpdateMoney(kReward);
        if (ui->Data) ui->Data->SaveData();
    } else {
        snip::Log::Warning("StarRatingScreen: no UI manager shows the balance; " + std::to_string(kReward) +
                           " goes into the record");
        std::shared_ptr<GameData> data = DataAssets::Get<GameData>(GameData::kAssetName);
        // A recorded balance of 200 becomes 1700. This path writes to the asset directly because
        // there is no UI manager to do it.
        data->MyData.money = data->MyData.money + IdleCurrency(kReward);
        data->SaveData();
    }
    if (PSAnim* coins = coinPS.Get()) coins->Play();
    // Both buttons are already hidden, so the screen stays up for the coin flight without taking
    // another claim.
    Invoke(&StarRatingScreen::DisableCanvas, celebration::kCloseDelay);
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kPlacement);
}

void StarRatingScreen::BtnNoThanks() {
    DisableCanvas();
}

void StarRatingScreen::DisableCanvas() {
    // A refused video shows the no-thanks button at once, so the player can leave before the delay
    // ends; the late call would then play its sound and haptic on a closed screen.
    CancelInvoke(&StarRatingScreen::ShowNoThanks);
    celebration::Close(canvas, rays, star);
}

}  // namespace snipwell
