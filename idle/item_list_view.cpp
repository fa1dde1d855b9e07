/*
 * Fills one entry of the selection list and turns its buttons into placements. SetUI re-reads the
 * kind's record and shows either the free button or the paid pair. The free, coin and video paths
 * each report the placement to the scene's TraningCenterManager and then call its UpdateItem,
 * which fills the waiting slot and calls SetUI on the entries again with the raised prices.
 */
#include "idle/item_list_view.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "idle/item_data.h"
#include "idle/traning_center_manager.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/real_ads_manager.h"

namespace snipwell {
namespace {

void ButtonFeedback() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
}

// Gives null for a null parent or an index past the last child, so callers can skip a part the
// holder lacks.
snip::Transform* Child(snip::Transform* t, int index) {
    return t && index < t->childCount() ? t->GetChild(index) : nullptr;
}

}  // namespace

void ItemListView::SetUI(std::shared_ptr<ItemData> data, bool IsFirst) {
    Data = std::move(data);
    if (!Data) return;
    // This replaces MyData from the store, so a price changed in memory but not yet saved is lost
    // here.
    Data->LoadData();
    if (snip::Image* image = ItemImage.Get()) image->sprite = Data->ItemSprite;
    if (snip::Text* t = tItemName.Get()) t->text = Data->ItemName;
    IdleCurrency earn = Data->EarningPerClient;
    if (snip::Text* t = tEarn.Get()) t->text = earn.ToShortStringRound(true);
    if (snip::Text* t = tBuyCost.Get()) t->text = Data->MyData.CurrentUnlockCost.ToShortStringRound(true);

    snip::Transform* free = FreeBtn.Get();
    if (IsFirst) {
        if (free) free->gameObject()->SetActive(true);
        snip::SetActive(BuyBtns, false);
        // Before the first placement every kind shows the free holder, but only item 0 gets the
        // marker and a button that reacts.
        const bool offered = ItemIndex() == 0;
        if (snip::Transform* marker = Child(free, 1)) marker->gameObject()->SetActive(offered);
        if (snip::Transform* button = Child(free, 0))
            if (auto* b = button->gameObject()->GetComponent<snip::Button>()) b->interactable = offered;
    } else {
        if (free) free->gameObject()->SetActive(false);
        snip::SetActive(BuyBtns, true);
    }
}

int ItemListView::ItemIndex() const {
    // SetUI depends on this, so an entry must already sit under the list, in its final place, when
    // it is filled.
    return transform()->GetSiblingIndex() - 1;
}

void ItemListView::BtnFreeUpgrade() {
    ButtonFeedback();
    TraningCenterManager* centre = TraningCenterManager::Instance.Get();
    if (!centre || !Data) return;
    const std::string itemName = Data->ItemName;
    centre->ReportPlacement(itemName, "free", IdleCurrency());
    centre->UpdateItem(ItemIndex());
    FireBaseAnalyticsIntegration::Training_Free_Firebase(itemName);
}

void ItemListView::BtnBuyUpgrade() {
    ButtonFeedback();
    TraningCenterManager* centre = TraningCenterManager::Instance.Get();
    if (!centre || !Data || !centre->gameData) return;
    const IdleCurrency price = Data->MyData.CurrentUnlockCost;
    if (!CanPay(centre->gameData->MyData.money, price)) return;
    const std::string itemName = Data->ItemName;
    FireBaseAnalyticsIntegration::Training_Purchase_Firebase(itemName);
    // The money is taken before the report, because ReportPlacement records the balance as it
    // stands at the call: 500 less a price of 200 is logged as 300.
    centre->UpdateMoney(-price);
    centre->ReportPlacement(itemName, "coins", price);
    centre->UpdateItem(ItemIndex());
}

void ItemListView::BtnVideoUpgrade() {
    ButtonFeedback();
    RealAdsManager* ads = RealAdsManager::Instance.Get();
    if (!ads) {
        snip::Log::Warning("ItemListView: no ads manager in this scene; no video");
        return;
    }
    // The answer may come after this entry is destroyed. The handle then yields null and the
    // reward is dropped, where a captured raw pointer would dangle.
    snip::Handle<ItemListView> self(this);
    ads->ShowRewardAd("", [self](bool reward) {
        if (ItemListView* entry = self.Get()) entry->OnReward(reward);
    });
}

void ItemListView::OnReward(bool reward) {
    if (!reward) return;
    TraningCenterManager* centre = TraningCenterManager::Instance.Get();
    if (!centre || !Data) return;
    const std::string itemName = Data->ItemName;
    centre->ReportPlacement(itemName, "video", IdleCurrency());
    centre->UpdateItem(ItemIndex());
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase("TrainingItemScreen");
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook("TrainingItemScreen");
    FireBaseAnalyticsIntegration::Trainning_RV_Firebase(itemName);
    FacebookAnalyticsIntegration::Training_RV_Facebook(itemName);
}

}  // namespace snipwell
