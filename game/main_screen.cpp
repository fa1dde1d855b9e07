/*
 * Runs the home screen shown before a level: the client's request, the start, decorate, tools and
 * training buttons, and the hints pointing at them. ShowTaskPopup hides the buttons and starts a
 * routine that fills the bubble and calls ShowBtn, which grows them back; when the decorate button
 * has grown, ShowDecorateTut opens the screen for taps. IsCanTap is the shared gate, and several
 * button handlers return at once while it is false. Awake also applies remote decoration prices
 * and preloads the training scene, which BtnTraining later lets in.
 */
#include "game/main_screen.h"

#include <string>
#include <utility>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/number_text.h"
#include "game/setting_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "idle/training_centre.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"
#include "monetisation/level_analytics.h"
#include "monetisation/real_ads_manager.h"
#include "progression/decorations.h"
#include "progression/tool_unlocks.h"

namespace snipwell {
namespace {

// Serves as the ad placement and as the event name in both reports of OnReward, so a change here
// changes all of them together.
constexpr const char* kSpecialPlacement = "SpecialClient";

// A button at scale 0 is out of sight but still active, ready for Grow to bring it back.
void SetScale(const snip::Handle<snip::GameObject>& g, float s) {
    if (snip::GameObject* o = g.Get()) o->transform()->SetLocalScale({s, s, s});
}

// The empty tween returned for a missing object tests false. ShowBtn relies on that to tell that
// no completion will ever come.
snip::Tween Grow(const snip::Handle<snip::GameObject>& g, float seconds) {
    snip::GameObject* o = g.Get();
    if (!o) return {};
    return snip::Tweens::Scale(o->transform(), 1.0f, seconds);
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

void LightHaptic() {
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

/// The groups of the remote text: runs of blanks separate them.
std::vector<std::string> SplitGroups(const std::string& text) {
    std::vector<std::string> out;
    std::string group;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A moved-from string has an unspecified value, so it is cleared before the next
            // group. The empty test makes a run of blanks count as one separator: two blanks
            // between a and b still give two groups.
            if (!group.empty()) out.push_back(std::move(group));
            group.clear();
        } else {
            group.push_back(c);
        }
    }
    // The last group has no blank after it to push it inside the loop.
    if (!group.empty()) out.push_back(std::move(group));
    return out;
}

}  // namespace

// Group i of the text goes to price list i, and within a group the first item is passed over, so
// item j + 1 becomes price j. For example, the group "x,100,200" turns the prices 5, 6, 7 into
// 100, 200, 7 and logs a warning for the short group. The lists are changed in place and the split
// groups are returned.
std::vector<std::string> ApplyDecorItemsCost(const std::string& text,
                                             const std::vector<std::vector<int32_t>*>& buyCosts) {
    std::vector<std::string> groups = SplitGroups(text);
    // Text made only of blanks counts as no text: no price changes and no warning is logged.
    if (groups.empty()) return groups;
    if (groups.size() < buyCosts.size())
        snip::Log::Warning("Decor_Items_Cost has " + std::to_string(groups.size()) + " groups for " +
                           std::to_string(buyCosts.size()) + " decorations; the others keep their prices");
    for (size_t i = 0; i < buyCosts.size() && i < groups.size(); ++i) {
        std::vector<int32_t>* prices = buyCosts[i];
        // A null list still uses up its group, so the decorations after it keep their own prices.
        if (!prices) continue;
        const std::vector<std::string> items = SplitText(groups[i], ',');
        if (items.size() < prices->size() + 1)
            snip::Log::Warning("Decor_Items_Cost group " + std::to_string(i + 1) + " has " +
                               std::to_string(items.size() > 0 ? items.size() - 1 : 0) + " prices for " +
                               std::to_string(prices->size()) + " levels; the others keep their prices");
        // Written as j + 1 < size and not j < size - 1, because the unsigned subtraction would
        // wrap for an empty item list. Items beyond the last level are ignored.
        for (size_t j = 0; j < prices->size() && j + 1 < items.size(); ++j) {
            int32_t price = 0;
            // One bad item costs only its own price; the rest of the group is still read. The
            // warning counts items from 1 with the skipped first one included, so the second price
            // (j = 1) is reported as item 3.
            if (ParseInt32(items[j + 1], price))
                (*prices)[j] = price;
            else
                snip::Log::Warning("Decor_Items_Cost group " + std::to_string(i + 1) + " item " +
                                   std::to_string(j + 2) + " '" + items[j + 1] +
                                   "' is no whole number; the price stays " + std::to_string((*prices)[j]));
        }
    }
    return groups;
}

MainScreen::~MainScreen() = default;

void MainScreen::Awake() {
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    ApplyRemotePrices();
    if (snip::SceneManager* scenes = snip::SceneManager::Current()) {
        // Loaded in the background but held back from activation until BtnTraining allows it.
        // Without a scene manager the operation stays invalid, which BtnTraining checks.
        trainingScene = scenes->LoadSceneAsync(kTrainingScene);
        trainingScene.SetAllowSceneActivation(false);
    }
}

void MainScreen::Start() {
    // A main screen the scene has already assigned is kept.
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->mainScreen) ui->mainScreen = this;
}

void MainScreen::ApplyRemotePrices() {
    const std::string& text = FirebaseRemoteParameters::Decor_Items_Cost;
    // With no remote text the assets keep the prices they came with.
    if (text.empty()) return;
    std::vector<std::vector<int32_t>*> lists;
    // The pointers lead into the shared assets, so every holder of a DecorData sees the remote
    // prices. A missing asset adds a null entry to keep list and group numbers in step.
    for (const std::shared_ptr<DecorData>& d : decorD) lists.push_back(d ? &d->BuyCost : nullptr);
    DecorItemsCost = ApplyDecorItemsCost(text, lists);
}

int32_t MainScreen::LevelIndex() const {
    // Without data the level reads as 0, the one that ShowBtn starts without a tap.
    return Data ? Data->MyData.Client : 0;
}

bool MainScreen::IsSpecial() const {
    GameManager* gm = GameManager::Instance.Get();
    const Client* client = gm ? gm->currentClient.Get() : nullptr;
    return client && client->IsSpecialClient;
}

void MainScreen::StopSparkles() {
    if (snip::ParticleSystem* ps = SparkleDecPS.Get()) ps->Stop();
}

void MainScreen::HideHands() {
    snip::SetActive(HandOnDecorBtn, false);
    snip::SetActive(HandOnTrainingBtn, false);
}

void MainScreen::ShowTaskPopup(const std::string& task) {
    // Taps wait for this client's buttons; the last client's permission does not carry over.
    IsCanTap = false;
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(ToolBtn, false);
    snip::SetActive(TrainingBtn, false);
    SetScale(StartBtnGO, 0.0f);
    SetScale(DecorateBtnGO, 0.0f);
    SetScale(SpecialCleintBtnGO, 0.0f);
    SetScale(SpecialSkinBtn, 0.0f);
    StartRoutine(IeShowTaskPopup(task));
}

// The text is taken by value so that the routine owns its copy and does not depend on the caller's
// string lasting.
snip::Routine MainScreen::IeShowTaskPopup(std::string task) {
    GameManager* gm = GameManager::Instance.Get();
    const Client* client = gm ? gm->currentClient.Get() : nullptr;
    const bool surprise = client && client->IsSurpriseMeLevel;
    const bool special = client && client->IsSpecialClient;

    snip::SetActive(SpecialClientBubble, false);
    // One bubble replaces the other. The surprise bubble waits 1 s and grows for 0.7 s, so it is
    // full size 1.7 s after the popup opens.
    if (surprise) {
        if (snip::GameObject* bubble = SurpriseBubbleGO.Get()) {
            bubble->SetActive(true);
            bubble->transform()->SetLocalScale({0, 0, 0});
            snip::Tweens::Scale(bubble->transform(), 1.0f, 0.7f).SetDelay(1.0f).SetEase(snip::Ease::OutBack);
        }
        snip::SetActive(BubbleSpeech, false);
    } else {
        snip::SetActive(SurpriseBubbleGO, false);
        // The first level gets no speech bubble; it starts by itself shortly after.
        snip::SetActive(BubbleSpeech, LevelIndex() >= 1);
    }

    if (special) {
        if (snip::Transform* badge = SpecialClientBadge.Get()) {
            // A badge from an earlier popup may still have its delayed exit pending, and that
            // would pull the new one off the screen.
            snip::Tweens::Kill(badge);
            if (auto* rect = dynamic_cast<snip::RectTransform*>(badge))
                rect->SetAnchoredPosition({-1500.0f, 0.0f});
            else
                badge->SetLocalPosition({-1500.0f, badge->localPosition().y, badge->localPosition().z});
            badge->gameObject()->SetActive(true);
            snip::Tweens::LocalMoveX(badge, 0.0f, 1.0f).SetEase(snip::Ease::OutBounce);
            // Both moves are created now and the delay counts from here: the badge arrives by 1 s,
            // rests until 3 s and has left on the other side by 4 s.
            snip::Tweens::LocalMoveX(badge, 1500.0f, 1.0f).SetDelay(3.0f).SetEase(snip::Ease::OutBounce);
        }
    }

    if (snip::Text* details = tDetails.Get()) details->text = task;
    // The text is in place before this wait, so SetBubble works with the new request and not the
    // last one.
    co_await snip::Wait(0.1f);
    SetBubble();
    ShowBtn();
}

void MainScreen::SetBubble() {
    snip::Transform* bubble = BubbleSpeech.Get();
    if (!bubble) return;
    // Switching the group off and on again prompts a fresh layout around the text just set.
    if (auto* layout = bubble->gameObject()->GetComponent<snip::HorizontalLayoutGroup>()) {
        layout->SetEnabled(false);
        layout->SetEnabled(true);
    }
}

void MainScreen::ShowBtn() {
    // Stays false while the buttons grow; ShowDecorateTut sets it when the decorate button is
    // done.
    IsCanTap = false;
    IDecorations* decorations = snip::FindService<IDecorations>(*this);
    const bool anyUpgrade = decorations && decorations->CheckDecorUpgrades(decorDatas);
    const int32_t level = LevelIndex();

    // Asked again after the routine's wait, so it follows the client present now. A special
    // client's buttons come 2 s later, and the start button stays at scale 0, leaving the video as
    // the way in.
    if (IsSpecial()) {
        snip::SetActive(SpecialSkinBtn, true);
        SetScale(SpecialSkinBtn, 0.0f);
        Grow(SpecialCleintBtnGO, 0.5f).SetDelay(2.0f).SetEase(snip::Ease::OutBounce);
        Grow(SpecialSkinBtn, 0.5f).SetDelay(2.0f);
    } else {
        Grow(StartBtnGO, 0.5f).SetEase(snip::Ease::OutBounce);
    }

    snip::Handle<MainScreen> self(this);
    snip::Tween decorate = Grow(DecorateBtnGO, 0.5f).SetEase(snip::Ease::OutBounce).SetLink(this);
    // Taps are opened in ShowDecorateTut, so it has to run even when there is no decorate button
    // to grow. The handle in the callback covers a screen destroyed before the half second is
    // over.
    if (decorate)
        decorate.OnComplete([self] {
            if (self) self->ShowDecorateTut();
        });
    else
        ShowDecorateTut();
    StopSparkles();

    if (level >= 2) {
        snip::SetActive(DecorateBtnGO, true);
        // With an upgrade on offer the hand and sparkles come at indexes 4, 6, 8 and so on. Index
        // 2 is left out, where ShowDecorateTut may show DT0 instead.
        if (anyUpgrade && level > 2 && level % 2 == 0) {
            snip::SetActive(HandOnDecorBtn, true);
            snip::SetActive(HandOnTrainingBtn, false);
            if (snip::ParticleSystem* ps = SparkleDecPS.Get()) ps->Play();
        }
    } else {
        snip::SetActive(DecorateBtnGO, false);
    }

    // The first level starts without a tap.
    if (level == 0) {
        // BtnPlayNow returns at once while the gate is closed, and the growth that would open it
        // has only just begun.
        IsCanTap = true;
        BtnPlayNow();
    }
}

void MainScreen::ShowDecorateTut() {
    const int32_t level = LevelIndex();
    if (level >= 1) snip::SetActive(ToolBtn, true);
    // The flag is only read here, so showing DT0 does not by itself keep it from showing again.
    if (level == 2 && snip::PlayerPrefs::GetInt("DT", 0) == 0) snip::SetActive(DT0, true);
    if (level >= 3) {
        snip::SetActive(TrainingBtn, true);
        // This flag is written as soon as the tutorial shows, so it appears once per stored
        // preferences. HideHands clears the pointers first, though at index 3 the check below may
        // bring the training hand back.
        if (snip::PlayerPrefs::GetInt("TT", 0) == 0) {
            HideHands();
            snip::SetActive(TrainingTut0, true);
            snip::PlayerPrefs::SetInt("TT", 1);
        }
    }
    IsCanTap = true;
    const ITrainingCentre* training = snip::FindService<ITrainingCentre>(*this);
    // True at indexes 3, 7, 11 and so on, if the money covers an upgrade. These are odd and
    // ShowBtn's decorate hand comes at even ones, so the two never compete for the same level.
    if (level % 4 == 3 && Data && training && training->CanAffordTrainingUpgrade(Data->MyData.money)) {
        snip::SetActive(HandOnTrainingBtn, true);
        snip::SetActive(HandOnDecorBtn, false);
    }
}

void MainScreen::BtnPlayNow() {
    // OnReward and the automatic first level come through here too, so the gate holds for them as
    // well as for the button.
    if (!IsCanTap) return;
    StopSparkles();
    HideHands();
    ButtonSound();
    LightHaptic();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    snip::SetActive(GameLight, true);
    GameManager* gm = GameManager::Instance.Get();
    Client* client = gm ? gm->currentClient.Get() : nullptr;
    if (client)
        client->GoToChair();
    else
        snip::Log::Warning("MainScreen: play pressed with no client in the salon");
}

void MainScreen::btnPlaySpecialClient() {
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("MainScreen: no ad facade in the scene for the special client's video");
        return;
    }
    // The video may end after this screen is gone; the empty handle then drops the answer.
    snip::Handle<MainScreen> self(this);
    ads->ShowRewardAd(kSpecialPlacement, [self](bool reward) {
        if (self) self->OnReward(reward);
    });
}

void MainScreen::OnReward(bool reward) {
    if (!reward) {
        // A refused or unfinished video leaves both buttons at full size at once, ready for
        // another try.
        SetScale(SpecialCleintBtnGO, 1.0f);
        SetScale(SpecialSkinBtn, 1.0f);
        return;
    }
    snip::SetActive(SpecialClientBadge, false);
    SetScale(SpecialCleintBtnGO, 0.0f);
    SetScale(SpecialSkinBtn, 0.0f);
    snip::SetActive(SpecialClientBubble, false);
    BtnPlayNow();
    // Reported only for a granted reward, once the level has been asked to start.
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kSpecialPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kSpecialPlacement);
}

void MainScreen::btnSkipLevel() {
    // Must come before the index moves on below, or the next level would be reported as cleared.
    LevelAnalytics::LevelClear(LevelIndex());
    StopSparkles();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    snip::SetActive(SpecialClientBadge, false);
    if (Data) {
        // Advanced and saved before the client is told to skip, so whatever SkipLevel sets off
        // already reads the new level.
        Data->MyData.Client = Data->NextLevelIndex(Data->MyData.Client);
        Data->SaveData();
    }
    GameManager* gm = GameManager::Instance.Get();
    if (Client* client = gm ? gm->currentClient.Get() : nullptr) client->SkipLevel();
}

void MainScreen::BtnDecorate() {
    if (!IsCanTap) return;
    GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        snip::SetActive(gm->OldMirror, true);
        snip::SetActive(gm->NewMirror, true);
    }
    FireBaseAnalyticsIntegration::ShopEnterEvent();
    FacebookAnalyticsIntegration::ShopEnter_Facebook();
    HideHands();
    snip::SetActive(DT0, false);
    StopSparkles();
    if (UIManager* ui = UIManager::Instance.Get()) {
        // GameplayScreen::ShowMatchStyle hides this same parent object, so it is switched on again
        // for the decoration view.
        if (snip::Text* money = ui->tMoney.Get(); money && money->transform()->parent())
            money->transform()->parent()->gameObject()->SetActive(true);
    }
    LightHaptic();
    ButtonSound();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    // Listeners hear this before the decoration screen opens and before the game manager's Decor
    // runs.
    OnDecorBtn.Raise(true);
    if (IDecorations* decorations = snip::FindService<IDecorations>(*this)) decorations->OpenDecorScreen();
    if (gm) gm->Decor();
    // Prepares the buttons behind the closed canvas for the return to this screen: a special
    // client's pair at full size at once, the start button by growing.
    if (IsSpecial()) {
        SetScale(SpecialCleintBtnGO, 1.0f);
        SetScale(SpecialSkinBtn, 1.0f);
    } else {
        Grow(StartBtnGO, 0.5f).SetEase(snip::Ease::OutBounce);
    }
}

void MainScreen::BtnTools() {
    if (!IsCanTap) return;
    StopSparkles();
    if (IToolUnlocks* unlocks = snip::FindService<IToolUnlocks>(*this)) unlocks->ShowToolsScreen();
}

void MainScreen::BtnSetting() {
    if (!IsCanTap) return;
    ButtonSound();
    UIManager* ui = UIManager::Instance.Get();
    if (SettingScreen* settings = ui ? ui->settingScreen.Get() : nullptr) settings->Open();
}

void MainScreen::BtnTraining() {
    ButtonSound();
    LightHaptic();
    // IsCanTap is not asked here. The button itself is the gate, as ShowTaskPopup hides it and
    // ShowDecorateTut shows it from index 3 on.
    if (trainingScene.IsValid())
        trainingScene.SetAllowSceneActivation(true);
    else
        snip::Log::Warning("MainScreen: the training centre was not preloaded");
}

}  // namespace snipwell
