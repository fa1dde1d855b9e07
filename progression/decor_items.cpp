/*
 * Lets the player raise one decoration a level at a time, for money or for a video. Start loads
 * the record; the event from MainScreen then opens the decoration to taps through IsCanUpdate and
 * the collider, and closes it again. A tap on the model or on its tag goes through Respond to
 * BtnUpdate, which takes the money or asks for the video, and both ways end in LevelBought. The
 * saved Level is the index of the model shown and of the price of the next step, so models, tag
 * and pulse are worked out from it again after a change.
 */
#include "progression/decor_items.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/game_analytics_design_events.h"
#include "monetisation/real_ads_manager.h"
#include "progression/decor_screen.h"
#include "progression/salon_rating.h"

namespace snipwell {
namespace {

// The rewarded video of a decoration step reports this placement to analytics.
constexpr const char* kRewardPlacement = "decoration";
// A release this close to the press (squared pixels) is a tap; anything further is a swipe.
constexpr float kTapSlack = 1e-10f;

// The UI manager's game data comes first, so the balance checked here is the one that UpdateMoney
// changes; the asset serves when there is no manager or it has no data.
std::shared_ptr<GameData> Game() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->Data) return ui->Data;
    return DataAssets::Get<GameData>(GameData::kAssetName);
}

}  // namespace

// ---- lifecycle ----

void DecorItems::OnEnable() {
    snip::Handle<DecorItems> self(this);
    decorConnection = MainScreen::OnDecorBtn.Subscribe([self](bool isOpen) {
        if (DecorItems* d = self.Get()) d->OnDecorBtn(isOpen);
    });
}

void DecorItems::OnDisable() {
    decorConnection.Disconnect();
}

void DecorItems::Start() {
    if (!Data) {
        snip::Log::Error("DecorItems '" + gameObject()->name + "' has no data asset; it stays as it is");
        return;
    }
    Data->LoadData();
    // Has to come before SetItem: a level beyond the models would leave CurrentModel null and the
    // decoration invisible.
    ClampLevel();
    loaded = true;
    if (snip::Text* label = tDecoreName.Get()) label->text = Data->decorName;
    SetItem();
    // Taps stay off until the list opens and OnDecorBtn turns the collider on.
    SetColliderEnabled(false);
    if (snip::GameObject* cost = Cost.Get(); cost && cost->transform()->parent()) {
        snip::GameObject* holder = cost->transform()->parent()->gameObject();
        // The price label's parent is made clickable, using the button it already has if there is
        // one, so the tag buys as a tap on the model does.
        auto* button = holder->GetComponent<snip::Button>();
        if (!button) button = holder->AddComponent<snip::Button>();
        snip::Handle<DecorItems> self(this);
        button->onClick.Add([self] {
            if (DecorItems* d = self.Get()) d->BtnTag();
        });
    }
}

// A stored level 7 with 5 models becomes 4. Only the record in memory changes here; with no models
// at all the level is left as it is.
void DecorItems::ClampLevel() {
    const int32_t last = static_cast<int32_t>(UpgradeItems.size()) - 1;
    if (!Data || last < 0 || Data->MyData.Level <= last) return;
    snip::Log::Warning("Decoration '" + Data->decorName + "': stored level " + std::to_string(Data->MyData.Level) +
                       " is beyond its " + std::to_string(UpgradeItems.size()) + " models; it shows the top level " +
                       std::to_string(last));
    Data->MyData.Level = last;
}

// ---- queries ----

int32_t DecorItems::TopLevel() const {
    const int32_t lastModel = static_cast<int32_t>(UpgradeItems.size()) - 1;
    if (!Data) return lastModel;
    // The number of prices is itself a level: 3 prices pay for the steps 0 to 1, 1 to 2 and 2 to
    // 3, so level 3 can be reached. With 5 models the last index is 4 and the top level is the
    // smaller value, 3. Without models it is -1, which makes any loaded level the top.
    const int32_t lastPriced = static_cast<int32_t>(Data->BuyCost.size());
    return lastPriced < lastModel ? lastPriced : lastModel;
}

bool DecorItems::IsTopLevel() const {
    return !Data || Data->MyData.Level >= TopLevel();
}

std::optional<int32_t> DecorItems::NextPrice() const {
    if (IsTopLevel()) return std::nullopt;
    // Below the top level the index is within BuyCost, since TopLevel never exceeds the number of
    // prices.
    return Data->PriceAt(Data->MyData.Level);
}

snip::GameObject* DecorItems::CurrentModel() const {
    if (!Data) return nullptr;
    const int32_t level = Data->MyData.Level;
    if (level < 0 || static_cast<size_t>(level) >= UpgradeItems.size()) return nullptr;
    return UpgradeItems[static_cast<size_t>(level)].Get();
}

IdleCurrency DecorItems::Balance() const {
    std::shared_ptr<GameData> game = Game();
    return game ? game->MyData.money : IdleCurrency();
}

bool DecorItems::IsPointerOverUIObject() const {
    const snip::EventSystem* events = gameObject()->world()->FindSystem<snip::EventSystem>();
    return events && events->IsPointerOverGameObject(0);
}

// ---- showing ----

void DecorItems::ShowOnlyLevel() {
    // All models go off before one comes on, so two levels are never left showing together; a
    // level without a model leaves them all hidden.
    for (const snip::Handle<snip::GameObject>& model : UpgradeItems) snip::SetActive(model, false);
    if (snip::GameObject* model = CurrentModel()) model->SetActive(true);
}

void DecorItems::SetColliderEnabled(bool on) {
    if (auto* collider = gameObject()->GetComponent<snip::Collider>()) collider->SetEnabled(on);
}

void DecorItems::SetItem() {
    if (!Data) return;
    ShowOnlyLevel();
    const int32_t lastModel = static_cast<int32_t>(UpgradeItems.size()) - 1;
    // SetItem runs again after each purchase, so the flag limits this to one warning. With 3
    // prices for 5 models it is given while the level is below 4.
    if (!warnedShortPrices && Data->MyData.Level < lastModel && TopLevel() < lastModel) {
        warnedShortPrices = true;
        snip::Log::Warning("Decoration '" + Data->decorName + "' has " + std::to_string(Data->BuyCost.size()) +
                           " prices for " + std::to_string(UpgradeItems.size()) +
                           " models; level " + std::to_string(TopLevel()) + " is its top level");
    }
    if (IsTopLevel()) {
        snip::SetActive(Tag, false);
        SetColliderEnabled(false);
        SetPulse(false);
        Data->IsUpdateAvailable = false;
        return;
    }
    snip::SetActive(Tag, true);
    // NextPrice has a value here because the top level has already returned above.
    const int32_t price = *NextPrice();
    if (price < 0) {
        snip::SetActive(Cost, false);
        snip::SetActive(Free, true);
        return;
    }
    snip::SetActive(Cost, true);
    snip::SetActive(Free, false);
    if (snip::Text* label = tCost.Get()) label->text = IdleCurrency(price).ToShortStringRound(true);
    Data->IsUpdateAvailable = CanPay(Balance(), IdleCurrency(price));
}

void DecorItems::SetPulse(bool on) {
    if (!on) {
        if (pulse.IsActive()) pulse.Kill();
        pulse = {};
        // Killing the tween leaves the child at whatever size it had reached, so its scale is put
        // back to 1.
        if (snip::GameObject* tag = Tag.Get(); tag && tag->transform()->childCount() > 1)
            tag->transform()->GetChild(1)->SetLocalScale({1, 1, 1});
        return;
    }
    // A pulse already running is kept; a second one would fight over the same scale.
    if (pulse.IsActive()) return;
    snip::GameObject* tag = Tag.Get();
    if (!tag || tag->transform()->childCount() < 2) return;
    pulse = snip::Tweens::Scale(tag->transform()->GetChild(1), 1.1f, 0.5f)
                .SetLoops(-1, snip::LoopType::Yoyo)
                .SetLink(this);
}

void DecorItems::OnDecorBtn(bool isOpen) {
    if (!Data) return;
    if (isOpen) {
        if (Data->MyData.Level == 0 && !UpgradeItems.empty()) snip::SetActive(UpgradeItems[0], true);
        SetColliderEnabled(true);
        IsCanUpdate = true;
        const std::optional<int32_t> price = NextPrice();
        // A video step always counts as affordable for the pulse.
        const bool affordable = price && (*price < 0 || CanPay(Balance(), IdleCurrency(*price)));
        SetPulse(affordable);
        Data->IsUpdateAvailable = affordable;
        return;
    }
    IsCanUpdate = false;
    // A press begun while the list was open must not count as a tap after it closes.
    pressed = false;
    SetColliderEnabled(false);
    SetPulse(false);
    ShowOnlyLevel();
}

// Refreshes only the flag, without touching tag or pulse. It is stricter than OnDecorBtn: a video
// step, with its price below 0, does not set it, and neither does a price of 0.
void DecorItems::CheckUpdate() {
    if (!Data) return;
    Data->IsUpdateAvailable = false;
    const std::optional<int32_t> price = NextPrice();
    if (price && *price >= 1 && CanPay(Balance(), IdleCurrency(*price))) Data->IsUpdateAvailable = true;
}

// ---- taps ----

void DecorItems::OnMouseDown() {
    // A press on a button over the decoration is the button's, even when the button is gone by
    // the release (the list closes as it buys).
    if (!IsCanUpdate || IsPointerOverUIObject()) return;
    pressed = true;
    downPosition = snip::Input::mousePosition();
}

void DecorItems::OnMouseUp() {
    const bool wasPressed = pressed;
    // Cleared before any of the returns below, so a release that is turned down leaves no press
    // behind for the next one.
    pressed = false;
    if (!wasPressed) return;
    if (const DecorScreen* screen = decorScreen.Get(); screen && screen->IsSwipeTut) return;
    if (IsPointerOverUIObject() || !IsCanUpdate) return;
    const snip::Vector3 moved = snip::Input::mousePosition() - downPosition;
    // A move of one pixel gives 1, far above the slack, so in practice the pointer must be
    // released exactly where it went down.
    if (glm::dot(moved, moved) >= kTapSlack) return;
    Respond();
}

// The button reports a finished click, so no press or distance is checked here, but the swipe
// tutorial and a closed list still block it.
void DecorItems::BtnTag() {
    if (const DecorScreen* screen = decorScreen.Get(); screen && screen->IsSwipeTut) return;
    if (!IsCanUpdate) return;
    Respond();
}

void DecorItems::Respond() {
    DecorScreen* screen = decorScreen.Get();
    if (!screen || !screen->IsFirstTutorialShown()) {
        BtnUpdate();
        return;
    }
    // The first-time hint asks for the sofa: the others wait until it is done.
    if (!Data || Data->decorName != kHintedDecor) return;
    BtnUpdate();
    // Called after BtnUpdate, so the screen is told once the purchase has been tried, whether or
    // not it went through.
    screen->UpdateDecor();
}

// ---- buying ----

void DecorItems::BtnUpdate() {
    // An empty price means the top level or no data asset, and nothing happens. It also vouches
    // for Data, which is used further down without another check.
    const std::optional<int32_t> price = NextPrice();
    if (!price) return;
    if (*price < 0) {
        RealAdsManager* ads = RealAdsManager::Instance.Get();
        if (!ads) {
            snip::Log::Warning("DecorItems: no ad facade in the scene for the decoration's video");
            return;
        }
        // The video may outlast this component, so the callback holds a handle and does nothing
        // once the decoration is gone.
        snip::Handle<DecorItems> self(this);
        ads->ShowRewardAd("", [self](bool isReward) {
            if (DecorItems* d = self.Get()) d->OnReward(isReward);
        });
        return;
    }
    if (!CanPay(Balance(), IdleCurrency(*price))) {
        if (DecorScreen* screen = decorScreen.Get()) screen->NotEnoughCash();
        return;
    }

    // The money goes and the progress record is saved before the decoration's own record: a
    // crash between the two saves can lose the level bought, never bring the money back.
    std::shared_ptr<GameData> game = Game();
    // With a UI manager that holds the same data, the payment goes through it; otherwise the money
    // is taken from the record directly. A price of 250 is passed as -250.
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->Data == game)
        ui->UpdateMoney(-*price);
    else if (game)
        game->MyData.money = game->MyData.money - IdleCurrency(*price);
    FireBaseAnalyticsIntegration::Decoration_Firebase(Data->decorName);
    FacebookAnalyticsIntegration::Decoration_Facebook(Data->decorName);
    GameAnalyticsDesignEvents::DecorationPurchase(Data->decorName);
    if (game) game->SaveData();

    LevelBought();

    // Only a step paid for with money gets here; a step won by video goes through OnReward, which
    // gives no rating XP.
    if (ISalonRating* rating = snip::FindService<ISalonRating>(*this)) rating->UpdateXpValue(rating->DecorXp(), 0);
}

void DecorItems::OnReward(bool isReward) {
    if (!isReward || !Data) return;
    // The level may have changed since the video was asked for, so it is checked again. Raising it
    // past the top would point beyond the priced steps or the models.
    if (IsTopLevel()) {
        snip::Log::Warning("Decoration '" + Data->decorName + "': a video reward came with nothing left to unlock");
        return;
    }
    LevelBought();
    GameAnalyticsDesignEvents::DecorationVideoReward();
    FireBaseAnalyticsIntegration::Decoration_RV_Firebase(Data->decorName);
    FacebookAnalyticsIntegration::Decoration_RV_Facebook(Data->decorName);
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kRewardPlacement);
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kRewardPlacement);
}

void DecorItems::LevelBought() {
    // The level goes up first because ShowAnim and SetItem both find the model through it. Data is
    // used unchecked: both callers have made sure of it.
    Data->MyData.Level += 1;
    ShowAnim();
    SetItem();
    Data->SaveData();
    // The barber chair's two boxes follow the chair's record: the view shows the new one.
    if (GameManager* gm = GameManager::Instance.Get(); gm && gm->ChairDData == Data) gm->SetDecorChair();
    // The step bought was the one pulsing; the next pulses only when it can be bought too.
    const std::optional<int32_t> price = NextPrice();
    SetPulse(IsCanUpdate && price && (*price < 0 || CanPay(Balance(), IdleCurrency(*price))));
}

void DecorItems::ShowAnim() {
    if (snip::GameObject* model = CurrentModel()) {
        snip::Transform* t = model->transform();
        // Tweens from an earlier purchase are ended before the scale and height are read, because
        // those values become the ones the model settles back to.
        snip::Tweens::Kill(t, true);
        const snip::Vector3 scale = t->localScale();
        const float y = t->localPosition().y;
        t->SetLocalScale(scale * 0.5f);
        snip::Tweens::Scale(t, scale * 1.1f, 0.3f);
        // The delay equals the length of the first tween, so they run one after the other. A model
        // of scale 1 starts at 0.5, reaches 1.1 after 0.3 s and is back at 1 after 0.6 s, just as
        // the hop of 0.5 up and down ends.
        snip::Tweens::Scale(t, scale, 0.3f).SetDelay(0.3f);
        snip::Tweens::LocalMoveY(t, y + 0.5f, 0.3f).SetLoops(2, snip::LoopType::Yoyo);
    }
    if (snip::ParticleSystem* ps = SparklePS.Get()) ps->Play();
    if (snip::ParticleSystem* ps = ConfettiPS.Get()) ps->Play();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerSuccess();
}

}  // namespace snipwell
