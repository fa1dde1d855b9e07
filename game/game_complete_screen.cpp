/*
 * Runs the end of a level from the verdict to the next client. GameComplete fixes the pay in
 * EMoney, shows the verdict, starts the arrow's swing and leaves it to UpdateNextTool to advance
 * the unlock meter and bring in the claim buttons. Both buttons end in Claim: the plain one with
 * EMoney, the video one with arrowClaim times EMoney once the video is granted. Claim moves the
 * level index on, saves, and schedules StartNewDay. GameComplete has to come first on each
 * opening, since it resets EMoney and the claimed flag that the later steps rely on.
 */
#include "game/game_complete_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/level_screens.h"
#include "game/review_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/ps_anim.h"
#include "grooming/sound_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"
#include "monetisation/game_analytics_design_events.h"
#include "monetisation/level_analytics.h"
#include "monetisation/real_ads_manager.h"
#include "progression/salon_rating.h"
#include "progression/tool_unlocks.h"
#include "sdk/advertisement_manager.h"

namespace snipwell {
namespace {

// Shared by the ad request and the reward events, so both report the same placement name.
constexpr const char* kPlacement = "game_complete_screen";

// An unset or expired handle is skipped, so a scene that lacks a label still runs the whole flow;
// the helpers below do the same.
void SetText(const snip::Handle<snip::Text>& label, const std::string& text) {
    if (snip::Text* t = label.Get()) t->text = text;
}

snip::Transform* TransformOf(const snip::Handle<snip::GameObject>& g) {
    snip::GameObject* o = g.Get();
    return o ? o->transform() : nullptr;
}

void Play(const snip::Handle<snip::ParticleSystem>& ps) {
    if (snip::ParticleSystem* p = ps.Get()) p->Play();
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

void LightHaptic() {
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

/// A whole percentage of a fill, rounded as the labels show it.
std::string Percent(float fill) {
    // lround rounds halves away from zero: a fill of 0.25 gives "25" and 0.125 gives 12.5, shown
    // as "13".
    return std::to_string(std::lround(fill * 100.0f));
}

}  // namespace

GameCompleteScreen::~GameCompleteScreen() = default;

void GameCompleteScreen::Awake() {
    // An asset already set by the scene is kept; otherwise this takes the process-wide shared
    // object, so the money and level index written here are the ones other components read.
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
}

void GameCompleteScreen::Start() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->gameCompleteScreen)
        ui->gameCompleteScreen = this;
    UpdatePercentage();
}

void GameCompleteScreen::UpdatePercentage() {
    if (snip::Image* sc = SC.Get()) SetText(tPercentage, Percent(sc->fillAmount()) + "<size=60>%");
}

void GameCompleteScreen::GameComplete(int32_t eMoney) {
    GameManager* gm = GameManager::Instance.Get();
    ISalonRating* rating = snip::FindService<ISalonRating>(*this);
    // Stays hidden while this screen is open; StartNewDay shows it again.
    if (rating) rating->SetCanvasShown(false);
    if (gm) {
        snip::SetActive(gm->AfterCam, false);
        snip::SetActive(gm->BeforeCam, true);
        snip::SetActive(gm->CurrentCam, true);
    }
    // Read once before anything is paid, because Claim advances Client; analytics, the
    // interstitial and the review check below all use the finished level. Without a data asset it
    // counts as index 0.
    const int32_t levelIndex = Data ? Data->MyData.Client : 0;
    LevelAnalytics::LevelClear(levelIndex);

    const Client* client = gm ? gm->currentClient.Get() : nullptr;
    // Summed in 64 bits and held at the 32-bit top: the base amount comes from remote values.
    const int64_t base = int64_t{eMoney} + (client && client->IsSpecialClient ? 500 : 0);
    // A special client adds 500, so 300 becomes 800. A negative sum pays 0, and 2147483600 + 500
    // is held at 2147483647.
    EMoney = static_cast<int32_t>(std::clamp<int64_t>(base, 0, std::numeric_limits<int32_t>::max()));
    if (EMoney != base)
        snip::Log::Warning("GameCompleteScreen: a level pay of " + std::to_string(base) + " is outside 0.." +
                           std::to_string(std::numeric_limits<int32_t>::max()) + "; it pays " +
                           std::to_string(EMoney));
    // Opens the single payout of this level; if it stayed true from the level before, Claim would
    // refuse to pay.
    claimed = false;

    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    ILevelScreens* screens = FindLevelScreens(*gameObject()->world());
    const bool liked = screens ? screens->IsSucess() : true;
    if (!screens) snip::Log::Warning("GameCompleteScreen: no level screens for the verdict; taken as liked");
    snip::SetActive(LikeHand, liked);
    snip::SetActive(DislikeHand, !liked);
    const int likes = liked ? snip::Random::Range(10000, 100000) : snip::Random::Range(0, 1000);
    std::string line;
    if (Data) {
        const std::vector<std::string>& lines = liked ? Data->SucessTexts : Data->FailTexts;
        // The list is checked first because an empty one has no valid index to draw.
        if (!lines.empty())
            line = lines[static_cast<size_t>(snip::Random::Range(0, static_cast<int>(lines.size())))];
        else
            snip::Log::Warning(std::string("GameCompleteScreen: no ") +
                               (liked ? "SucessTexts" : "FailTexts") +
                               " in the game data; the line stays empty");
    }
    const int32_t xp = rating ? rating->LevelXp(liked) : 0;
    SetText(tLikes, std::to_string(likes) + " Likes");
    SetText(tSucessText, line);
    SetText(tXP, "+" + std::to_string(xp) + " XP");

    // Both buttons start at zero size. The claim button then grows to 0.85 on its own, and
    // RevealButtons later brings it to full size together with the plain one.
    SetButtonsScale(0.0f);
    SetText(tMoney, std::to_string(EMoney));
    SetText(tClaimMoney, std::to_string(EMoney));
    if (snip::Transform* claim = TransformOf(ClaimBtn))
        snip::Tweens::Scale(claim, 0.85f, 0.5f).SetDelay(0.5f);

    // After the publisher's first ad level, and after every level from the second one on.
    if (IsInterstitialLevel(levelIndex)) {
        if (RealAdsManager* ads = RealAdsManager::Instance.Get()) ads->ShowInterstitial();
    }

    // Brings the buttons in as well: at once when no locked tool is found or the fill image is
    // missing, otherwise when the one-second fill ends.
    UpdateNextTool();

    if (levelIndex == 5) {
        UIManager* ui = UIManager::Instance.Get();
        if (ReviewScreen* review = ui ? ui->reviewScreen.Get() : nullptr) review->ShowReview();
    }

    if (snip::Transform* arrow = Arrow.Get()) {
        // The swing loops without end, so one left from an earlier opening is stopped before the
        // arrow is put back at its 35 degree start.
        snip::Tweens::Kill(arrow);
        arrow->SetLocalEulerAngles({0.0f, 0.0f, 35.0f});
        snip::Tween swing =
            snip::Tweens::LocalRotate(arrow, {0.0f, 0.0f, -35.0f}, 0.8f, snip::RotateMode::FastBeyond360)
                .SetLoops(-1, snip::LoopType::Yoyo)
                .SetLink(this);
        if (arrowCurve.length() > 0)
            swing.SetEase(arrowCurve);
        else
            snip::Log::Warning(
                "GameCompleteScreen: the arrow has no ease curve; it swings with the default ease");
        snip::Handle<GameCompleteScreen> self(this);
        // The callback holds a handle and not a bare pointer, so a step that runs after the screen
        // is gone does nothing.
        swing.OnUpdate([self] {
            if (self) self->OnArrowUpdate();
        });
    }
}

// Level numbers are one above the index. With FirstLevelAd 3 and SecondLevelAd 5, indices 2, 4, 5
// and up ask for an ad, while index 3 (level 4) does not.
bool GameCompleteScreen::IsInterstitialLevel(int32_t levelIndex) {
    // In 64 bits: the remote level numbers may lie at either end of the 32-bit range.
    const int64_t level = int64_t{levelIndex} + 1;
    return level == FirebaseRemoteParameters::FirstLevelAd ||
           level >= FirebaseRemoteParameters::SecondLevelAd;
}

// The comparisons are strict, so exactly 17, -8 and -25 match no band and keep the previous value:
// an arrow falling from 20 to 17 stays at 3, one rising from 10 to 17 stays at 4.
int32_t GameCompleteScreen::ArrowMultiplier(float z, int32_t previous) {
    if (z > 17.0f) return 3;
    if (z > -8.0f && z < 17.0f) return 4;
    if (z > -25.0f && z < -8.0f) return 5;
    if (z < -25.0f) return 6;
    return previous;
}

void GameCompleteScreen::OnArrowUpdate() {
    snip::Transform* arrow = Arrow.Get();
    if (!arrow) return;
    float z = arrow->localEulerAngles().z;
    // Brings angles above 180 into the signed range the bands use: 325 becomes -35, which gives 6.
    if (z > 180.0f) z -= 360.0f;
    // The angle comes back through a quaternion; a thousandth of a degree keeps an arrow set on a
    // band's edge on that edge.
    z = std::round(z * 1000.0f) / 1000.0f;
    arrowClaim = ArrowMultiplier(z, arrowClaim);
    // Multiplied in 64 bits, since 6 times the largest EMoney, 12884901882, does not fit in 32.
    SetText(tClaimMoney, std::to_string(int64_t{arrowClaim} * EMoney));
    SetText(tClaimx, "Get <color=yellow>" + std::to_string(arrowClaim) + "x");
}

void GameCompleteScreen::ShowMeter(bool shown) {
    if (snip::Image* i = NextToolBase.Get()) i->gameObject()->SetActive(shown);
    if (snip::Image* i = NextToolProgress.Get()) i->gameObject()->SetActive(shown);
    if (snip::Text* t = tNextToolProgress.Get()) t->gameObject()->SetActive(shown);
}

void GameCompleteScreen::UpdateNextTool() {
    ShowMeter(false);
    int32_t found = -1;
    // Starts at the tool already being filled so its progress carries on from level to level; the
    // initial -1 starts at 0. Null entries and unlocked tools are passed over.
    for (int32_t i = currentTool < 0 ? 0 : currentTool; i < static_cast<int32_t>(toolDatas.size()); ++i) {
        const std::shared_ptr<IUnlockableTool>& tool = toolDatas[static_cast<size_t>(i)];
        if (tool && !tool->IsUnlock()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        RevealButtons();
        return;
    }
    toolData = toolDatas[static_cast<size_t>(found)];
    const snip::Sprite sprite = toolData->ToolSprite();
    if (snip::Image* i = NextToolBase.Get()) i->sprite = sprite;
    if (snip::Image* i = NextToolProgress.Get()) i->sprite = sprite;
    // Progress belongs to one tool, so a different one starts from zero. The same tool keeps what
    // earlier levels added.
    if (found != currentTool) {
        SetText(tNextToolProgress, "0%");
        toolProgress = 0;
    }
    currentTool = found;
    ShowMeter(true);

    // Each opening adds a quarter, so a tool fills over four levels: 25, 50, 75, 100.
    toolProgress += 25;
    snip::Image* fill = NextToolProgress.Get();
    // With no image to animate, the step counts as finished at once and DoneProgress judges it by
    // toolProgress instead of the fill.
    if (!fill) {
        DoneProgress();
        return;
    }
    snip::Handle<snip::Image> h(fill);
    snip::Handle<GameCompleteScreen> self(this);
    // Fills from the amount now shown to the new one, for example 0.25 to 0.5, in one second. The
    // image and the screen are both held by handle, as either may go before the tween ends.
    snip::Tweens::Float(
        fill, [h] { return h ? h->fillAmount() : 0.0f; },
        [h](float v) {
            if (h) h->SetFillAmount(v);
        },
        static_cast<float>(toolProgress) / 100.0f, 1.0f)
        .SetLink(this)
        .OnUpdate([self] {
            if (self) self->UpdateProgress();
        })
        .OnComplete([self] {
            if (self) self->DoneProgress();
        });
}

void GameCompleteScreen::UpdateProgress() {
    LightHaptic();
    if (snip::Image* fill = NextToolProgress.Get())
        SetText(tNextToolProgress, Percent(fill->fillAmount()) + "%");
}

// The claim button grows after half a second and the plain one after two. The video icon's pulse
// has no end of its own, so the claim handlers and StartNewDay have to kill it.
void GameCompleteScreen::RevealButtons() {
    if (snip::Transform* claim = TransformOf(ClaimBtn)) snip::Tweens::Scale(claim, 1.0f, 0.5f).SetDelay(0.5f);
    if (snip::Transform* plain = TransformOf(NoThanksBtn))
        snip::Tweens::Scale(plain, 1.0f, 0.5f).SetDelay(2.0f);
    if (snip::Transform* video = VideoBtn.Get())
        snip::Tweens::Scale(video, 0.9f, 0.3f).SetLoops(-1, snip::LoopType::Yoyo);
}

void GameCompleteScreen::DoneProgress() {
    RevealButtons();
    snip::Image* fill = NextToolProgress.Get();
    const float reached = fill ? fill->fillAmount() : static_cast<float>(toolProgress) / 100.0f;
    // A partly filled meter stays visible and keeps its progress for the next level.
    if (reached < 1.0f) return;
    // Moves past the filled tool, wrapping to 0 after the last: with three tools, 2 becomes 3 and
    // then 0. Progress is cleared here because the next search may find exactly this index and
    // would then see no change of tool.
    currentTool += 1;
    if (currentTool >= static_cast<int32_t>(toolDatas.size())) currentTool = 0;
    toolProgress = 0;
    if (fill) fill->SetFillAmount(0.0f);
    ShowMeter(false);
    if (IToolUnlocks* unlocks = snip::FindService<IToolUnlocks>(*this))
        unlocks->ShowToolUnlockScreen(toolData);
}

void GameCompleteScreen::SetButtonsScale(float scale) {
    const snip::Vector3 s{scale, scale, scale};
    if (snip::Transform* claim = TransformOf(ClaimBtn)) claim->SetLocalScale(s);
    if (snip::Transform* plain = TransformOf(NoThanksBtn)) plain->SetLocalScale(s);
}

void GameCompleteScreen::BtnNoThanks() {
    if (snip::Transform* video = VideoBtn.Get()) snip::Tweens::Kill(video);
    // The swing is stopped before the label is written, or its next step would put the multiplied
    // amount back.
    if (snip::Transform* arrow = Arrow.Get()) snip::Tweens::Kill(arrow);
    SetButtonsScale(0.0f);
    SetText(tClaimMoney, std::to_string(EMoney));
    ButtonSound();
    Claim(EMoney);
}

void GameCompleteScreen::BtnClaim5X() {
    ButtonSound();
    LightHaptic();
    // Checked before anything is stopped, so a refused tap leaves the arrow swinging and both
    // buttons usable.
    if (!Qorvel::AdvertisementManager::IsRewardedAdReady()) {
        if (UIManager* ui = UIManager::Instance.Get()) ui->ShowNoAdPopup();
        return;
    }
    if (snip::Transform* video = VideoBtn.Get()) snip::Tweens::Kill(video);
    if (snip::Transform* arrow = Arrow.Get()) snip::Tweens::Kill(arrow);
    // Reads the stopped arrow once more, so the label and the later payout use the multiplier of
    // its resting angle.
    OnArrowUpdate();
    SetText(tClaimMoney, std::to_string(int64_t{arrowClaim} * EMoney));
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("GameCompleteScreen: no ad facade in the scene; the video claim is given back");
        SetButtonsScale(1.0f);
        return;
    }
    // The answer comes through a callback, so the screen is held by handle in case it no longer
    // exists by then.
    snip::Handle<GameCompleteScreen> self(this);
    ads->ShowRewardAd(kPlacement, [self](bool granted) {
        if (self) self->OnClaimVideo(granted);
    });
}

void GameCompleteScreen::OnClaimVideo(bool granted) {
    // Nothing is paid and claimed stays false, so the returned buttons can still make a claim.
    if (!granted) {
        SetButtonsScale(1.0f);
        return;
    }
    // With EMoney 500 and the arrow on 4 this pays 2000.
    Claim(int64_t{arrowClaim} * EMoney);
    GameAnalyticsDesignEvents::GameCompleteVideoReward();
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kPlacement);
}

// One branch or the other takes the amount, never both, so it is counted once. Saving is left to
// Claim.
void GameCompleteScreen::AddMoney(int64_t amount) {
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->UpdateMoney(IdleCurrency(amount));
        return;
    }
    // Without a UI manager the pay still reaches the balance; only its label is missing.
    snip::Log::Warning("GameCompleteScreen: no UI manager shows the balance; " + std::to_string(amount) +
                       " goes into the record");
    if (Data) Data->MyData.money = Data->MyData.money + IdleCurrency(amount);
}

void GameCompleteScreen::Claim(int64_t amount) {
    // One payout per opened screen: a late video answer after a plain claim pays nothing more.
    if (claimed) {
        snip::Log::Warning("GameCompleteScreen: the level was already claimed; " + std::to_string(amount) +
                           " is not paid again");
        return;
    }
    // Set before any money moves, so every later call for this opening stops at the check above.
    claimed = true;
    // The plain button's growth waits two seconds; a claim made sooner would otherwise see it grow
    // back after being scaled to zero.
    if (snip::Transform* plain = TransformOf(NoThanksBtn)) snip::Tweens::Kill(plain);
    SetButtonsScale(0.0f);
    if (PSAnim* coins = MoneyPS.Get()) coins->Play();
    AddMoney(amount);
    if (Data) {
        // The money is already added by now, so one save stores the pay and the new level index
        // together.
        Data->MyData.Client = Data->NextLevelIndex(Data->MyData.Client);
        Data->SaveData();
    }
    Invoke(&GameCompleteScreen::StartNewDay, 2.0f);
}

void GameCompleteScreen::StartNewDay() {
    snip::SetActive(LikeHand, false);
    snip::SetActive(DislikeHand, false);
    if (Data) Data->SaveData();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    // Stopped again here in case RevealButtons started the endless pulse after the claim was made.
    if (snip::Transform* video = VideoBtn.Get()) snip::Tweens::Kill(video);
    GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        snip::SetActive(gm->AfterCam, false);
        snip::SetActive(gm->BeforeCam, false);
        snip::SetActive(gm->CurrentCam, false);
    }
    if (UIManager* ui = UIManager::Instance.Get()) ui->NextClient();
    if (gm) {
        if (Client* client = gm->currentClient.Get()) client->GoToNextClient();
    }
    // Ends the hiding that GameComplete began.
    if (ISalonRating* rating = snip::FindService<ISalonRating>(*this)) rating->SetCanvasShown(true);
}

void GameCompleteScreen::FinishProgress() {
    snip::Image* sc = SC.Get();
    if (sc && sc->fillAmount() >= 1.0f) Play(ConfettiPS);
    if (Data) Data->SaveData();
}

void GameCompleteScreen::DayComplete() {
    ShowMeter(false);
    // Asks for an ad only from level index 3 on; without a data asset none is requested.
    if (Data && Data->MyData.Client > 2) {
        if (RealAdsManager* ads = RealAdsManager::Instance.Get()) ads->ShowInterstitial();
    }
}

void GameCompleteScreen::EnableNoThanks() {
    // Only activates the object; its scale is left as SetButtonsScale or a tween last set it.
    snip::SetActive(NoThanksBtn, true);
}

void GameCompleteScreen::LoadClient() {
    UpdatePercentage();
}

}  // namespace snipwell
