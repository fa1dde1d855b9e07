/*
 * Runs the training scene: it builds the list of station kinds, changes the shared balance and
 * logs what happened in the visit. Awake loads the records that Start then shows.
 * ShowItemUpdateOption remembers the slot to fill, and the entry the player picks later calls
 * UpdateItem, which fills it and raises the prices. Balance changes go through UpdateMoney, and an
 * event is logged after the money has moved because it stores the balance at that moment. Away
 * cash gathers in awayCash until the popup is collected, and BtnBack waits for that.
 */
#include "idle/traning_center_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/ps_anim.h"
#include "grooming/sound_manager.h"
#include "idle/idle_game_data.h"
#include "idle/item_box.h"
#include "idle/item_data.h"
#include "idle/item_list_view.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"

namespace snipwell {
namespace {

// Either manager may be absent from the scene; the tap then simply goes without its sound or
// vibration.
void ButtonFeedback() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

std::string Short(IdleCurrency amount) {
    return amount.ToShortStringRound(true);
}

}  // namespace

// ---- lifecycle ----

void TraningCenterManager::Awake() {
    if (!Instance) Instance = this;
    if (!idleGameData) idleGameData = DataAssets::Get<IdleGameData>(IdleGameData::kAssetName);
    if (!gameData) gameData = DataAssets::Get<GameData>(GameData::kAssetName);
    // Reached without the salon first (a test, or a run started in this scene): the balance must
    // come from the store, or the first save here would replace the player's record with a blank.
    if (gameData && !gameData->IsLoaded()) gameData->LoadData();
    // Read again on each Awake, even when already loaded, so changes to this record must have been
    // saved before the scene opens.
    idleGameData->LoadData();
}

void TraningCenterManager::Start() {
    const bool first = idleGameData->MyData.IsFirstUpdate;
    if (ItemList && ItemListViewTemplate.IsValid()) {
        // The order matters: an entry derives its item index from its sibling position, so entries
        // have to be created in itemDatas order.
        for (const std::shared_ptr<ItemData>& kind : itemDatas) {
            snip::GameObject* g = snip::Instantiate(ItemListViewTemplate, ItemList.Get());
            if (!g) continue;
            g->transform()->SetLocalScale({1, 1, 1});
            g->transform()->SetLocalPosition({0, 0, 0});
            g->SetActive(true);
            if (ItemListView* entry = g->GetComponent<ItemListView>())
                entry->SetUI(kind, first);
            else
                snip::Log::Error("TraningCenterManager: the list entry template has no ItemListView");
        }
    } else {
        snip::Log::Warning("TraningCenterManager: no selection list; nothing can be placed");
    }
    SetText();
    if (snip::Text* t = tCash.Get()) t->text = Short(Balance());
    FireBaseAnalyticsIntegration::OpenTraining();
    FacebookAnalyticsIntegration::OpenTraining_Facebook();
    ShowCanvas();
    // The popup checks awayCash once, at this delay. Slots have to hand in their pay through
    // SetAwayCash before then for it to be shown.
    Invoke(&TraningCenterManager::ShowAwayCashPopup, kAwayCashDelay);
    Invoke(&TraningCenterManager::LoadBackScene, kBackPreloadDelay);
}

void TraningCenterManager::OnDestroy() {
    // Only the registered manager clears Instance, so destroying a second one leaves the first in
    // place.
    if (Instance.Get() == this) Instance = nullptr;
}

// ---- money ----

IdleCurrency TraningCenterManager::Balance() const {
    return gameData ? gameData->MyData.money : IdleCurrency();
}

void TraningCenterManager::UpdateMoney(const IdleCurrency& cash) {
    if (!gameData) return;
    // Nothing here stops the balance from falling below zero, so a caller passing a negated price
    // must test CanPay first.
    gameData->MyData.money = gameData->MyData.money + cash;
    gameData->SaveData();
    if (snip::Text* t = tCash.Get()) t->text = gameData->MyData.money.ToShortStringRound(true);
}

void TraningCenterManager::SetAwayCash(const IdleCurrency& cash) {
    // Sums the pay of several slots; the balance is untouched until btnCollectAwayCash.
    awayCash = awayCash + cash;
}

const snip::Prefab* TraningCenterManager::GetClient() {
    if (traningClients.empty()) {
        snip::Log::Warning("TraningCenterManager: no trainee client templates; the station gets no client");
        return nullptr;
    }
    // With three templates the calls give 0, 1, 2 and then arrive here with ClientCount 3:
    // template 0 is returned and the count becomes 1, ready for the next call. A negative count
    // restarts the same way.
    if (ClientCount < 0 || ClientCount >= static_cast<int>(traningClients.size())) {
        ClientCount = 1;
        return &traningClients.front();
    }
    // The pointer leads into traningClients, so it holds only while that vector is unchanged.
    return &traningClients[static_cast<size_t>(ClientCount++)];
}

// ---- the selection list ----

void TraningCenterManager::ShowItemUpdateOption(ItemBox* slot) {
    // UpdateItem receives only an item index, so the slot has to be remembered here.
    box = slot;
    IsCanvas = true;
    snip::SetActive(ItemSelectionCanvas, true);
    if (snip::ScrollRect* scroll = ItemScroll.Get()) {
        // Leftover scroll momentum could carry the list away from the top again, so it is stopped
        // before the position is set.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

// Child 0 is passed over even if it carries an ItemListView, because it is the template's copy and
// no kind of its own. Without a list the result is empty.
std::vector<ItemListView*> TraningCenterManager::Entries() const {
    std::vector<ItemListView*> out;
    if (snip::Transform* list = ItemList.Get())
        for (int i = 0; i < list->childCount(); ++i)
            if (ItemListView* entry = list->GetChild(i)->gameObject()->GetComponent<ItemListView>())
                if (i > 0) out.push_back(entry);
    return out;
}

// Closes the list, fills the remembered slot, then raises and redraws the prices. It takes no
// money and logs no event: the list entry does both beforehand.
void TraningCenterManager::UpdateItem(int item) {
    snip::SetActive(Hand, false);
    IsCanvas = false;
    snip::SetActive(ItemSelectionCanvas, false);
    if (ItemBox* slot = box.Get())
        slot->SetItem(item);
    else
        snip::Log::Warning("TraningCenterManager: no slot is waiting for an item");
    // The flag has to be tested before the next line clears it, or the swipe hint would never
    // start.
    if (idleGameData->MyData.IsFirstUpdate) StartRoutine(IeSwipeTut());
    idleGameData->MyData.IsFirstUpdate = false;
    // Every placement raises every kind's price, the one just placed included.
    for (ItemListView* entry : Entries()) {
        if (!entry->Data) continue;
        // UpdateCost saves the new price before SetUI reads the record back from the store; in the
        // reverse order the label would show the old price.
        entry->Data->UpdateCost();
        entry->SetUI(entry->Data, false);
    }
    idleGameData->SaveData();
    // Comes after IsFirstUpdate is cleared, so that the upgrade panel and close button replace the
    // hand.
    ShowCanvas();
}

snip::Routine TraningCenterManager::IeSwipeTut() {
    // The hint shows from 3 s to 5 s after the first placement, while the game runs on between the
    // waits.
    co_await snip::Wait(3.0f);
    snip::SetActive(SwipeTut, true);
    co_await snip::Wait(2.0f);
    snip::SetActive(SwipeTut, false);
}

void TraningCenterManager::SetText() {
    SaveIdleData& d = idleGameData->MyData;
    if (snip::Text* t = tEarningUpdateCost.Get()) t->text = d.EarningUpdate.ToShortStringRound(true);
    if (snip::Text* t = tSpeedUpdateCost.Get()) t->text = d.SpeedUpdate.ToShortStringRound(true);
    if (snip::Text* t = tEarnNextEarning.Get()) t->text = d.Earning.ToShortString("#.##") + "x";
}

void TraningCenterManager::ShowCanvas() {
    snip::SetActive(ItemSelectionCanvas, false);
    const bool first = idleGameData->MyData.IsFirstUpdate;
    snip::SetActive(UpgradeCanvas, !first);
    snip::SetActive(CloseBtn, !first);
    snip::SetActive(Hand, first);
}

void TraningCenterManager::BtnCloseSelection() {
    ButtonFeedback();
    IsCanvas = false;
    snip::SetActive(ItemSelectionCanvas, false);
    // IsFirstUpdate needs no test here, since ShowCanvas keeps the close button hidden until the
    // first placement.
    snip::SetActive(UpgradeCanvas, true);
}

// ---- upgrades ----

void TraningCenterManager::BtnEarningUpdate() {
    ButtonFeedback();
    // Copied before UpdateEarning changes the record, so the event below reports the amount that
    // was charged.
    const IdleCurrency price = idleGameData->MyData.EarningUpdate;
    if (!CanPay(Balance(), price)) {
        ShowUpdateEffect(NEMEarn);
        return;
    }
    UpdateMoney(-price);
    idleGameData->UpdateEarning();
    ShowUpdateEffect(EarnImage);
    SetText();
    events.push_back({TrainingEvent::Kind::Upgrade, "earning", "coins", price, Balance()});
}

void TraningCenterManager::BtnSpeedUpdate() {
    ButtonFeedback();
    const IdleCurrency price = idleGameData->MyData.SpeedUpdate;
    if (!CanPay(Balance(), price)) {
        ShowUpdateEffect(NEMSpeed);
        return;
    }
    UpdateMoney(-price);
    idleGameData->UpdateSpeed();
    ShowUpdateEffect(SpeedImage);
    SetText();
    // The slots are told after UpdateSpeed, so one that reads the record finds the new speed.
    for (const snip::Handle<ItemBox>& slot : itemBoxes)
        if (ItemBox* b = slot.Get()) b->SpeedUpdate();
    events.push_back({TrainingEvent::Kind::Upgrade, "speed", "coins", price, Balance()});
}

// The copy rises from y 100 to 400 in 1 s. The fade starts at 0.7 s and lasts 0.3 s, so it also
// ends at 1 s, when the copy is destroyed; these times have to change together.
void TraningCenterManager::ShowUpdateEffect(const FloatingImage& image) {
    snip::Transform* parent = image.parent.Get();
    if (!image.image.IsValid() || !parent) return;
    snip::GameObject* copy = snip::Instantiate(image.image, parent);
    if (!copy) return;
    snip::Transform* t = copy->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 100, 0});
    snip::Tweens::LocalMoveY(t, 400.0f, 1.0f);
    snip::CanvasGroup* group = copy->GetComponent<snip::CanvasGroup>();
    if (!group) group = copy->AddComponent<snip::CanvasGroup>();
    // The tween's callbacks run on later frames, when the group may be gone, so they hold a
    // handle.
    snip::Handle<snip::CanvasGroup> g(group);
    snip::Tweens::Float(
        group, [g] { return g ? g->alpha : 0.0f; },
        [g](float a) {
            if (snip::CanvasGroup* c = g.Get()) c->alpha = a;
        },
        0.0f, 0.3f)
        .SetDelay(0.7f);
    copy->SetActive(true);
    gameObject()->world()->Destroy(copy, 1.0f);
}

// ---- away cash ----

void TraningCenterManager::ShowAwayCashPopup() {
    // With nothing earned the popup stays closed, and so does not hold up BtnBack.
    if (awayCash > IdleCurrency()) {
        if (snip::Text* t = tAwayCash.Get()) t->text = Short(awayCash);
        snip::SetActive(AwayCashPopup, true);
    }
}

bool TraningCenterManager::IsAwayCashShown() const {
    const snip::GameObject* popup = AwayCashPopup.Get();
    return popup && popup->activeSelf();
}

void TraningCenterManager::btnCollectAwayCash() {
    ButtonFeedback();
    // One collection per visit: a second tap in the frame the popup closes pays nothing more.
    if (!IsAwayCashShown()) return;
    const IdleCurrency cash = awayCash;
    UpdateMoney(cash);
    if (PSAnim* flight = MoneyPS.Get()) flight->Play();
    // The popup's visibility, not awayCash, marks the cash as still owed, so the path that pays
    // must hide it.
    snip::SetActive(AwayCashPopup, false);
    events.push_back({TrainingEvent::Kind::AwayCollected, "", "", cash, Balance()});
}

// ---- the way back ----

void TraningCenterManager::LoadBackScene() {
    if (snip::SceneManager* scenes = snip::SceneManager::Current()) {
        barberScene = scenes->LoadSceneAsync(kBarberScene);
        barberScene.SetAllowSceneActivation(false);
    }
}

void TraningCenterManager::BtnBack() {
    ButtonFeedback();
    // Until LoadBackScene has run, a tap gives only the button feedback.
    if (!barberScene.IsValid()) return;
    // Uncollected away cash is not left behind: the popup has to be collected first.
    if (IsAwayCashShown()) return;
    FireBaseAnalyticsIntegration::ExitTraining();
    FacebookAnalyticsIntegration::CloseTraining_Facebook();
    barberScene.SetAllowSceneActivation(true);
}

// ---- the visit's record ----

void TraningCenterManager::ReportClientPaid(const std::string& slot, const IdleCurrency& pay) {
    // The balance is read here, so the pay must already have gone through UpdateMoney.
    events.push_back({TrainingEvent::Kind::ClientPaid, slot, "", pay, Balance()});
}

void TraningCenterManager::ReportPlacement(const std::string& item, const std::string& how,
                                           const IdleCurrency& price) {
    events.push_back({TrainingEvent::Kind::Place, item, how, price, Balance()});
}

}  // namespace snipwell
