/*
 * Draws one tool card and carries out its tap. Awake loads the variant's record, Start finds the
 * row, and SetUI later derives the buttons from the lock state and unlockCash. BtnSelectTool
 * either selects, pays through Buy, or requests a video that is answered in OnReward. Both
 * unlocking paths set the flag, save, redraw with SetUI and then call Select, in that order,
 * because SetUI hides the marker.
 */
#include "progression/tool_data_view.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool_set.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"
#include "monetisation/real_ads_manager.h"

namespace snipwell {

namespace {
// An unset handle is skipped, so a card may leave out a button or the marker.
void Show(const snip::Handle<snip::GameObject>& g, bool shown) {
    if (snip::GameObject* o = g.Get()) o->SetActive(shown);
}
}  // namespace

void ToolDataView::Awake() {
    if (!gameData) gameData = DataAssets::Get<GameData>(GameData::kAssetName);
    if (Data)
        Data->LoadData();
    else
        snip::Log::Warning("Tool card '" + gameObject()->name + "' has no tool data; it shows as free");
}

void ToolDataView::Start() {
    if (snip::Transform* parent = transform()->parent())
        toolSet = parent->gameObject()->GetComponent<ToolSet>();
    if (Data)
        if (snip::Image* image = ToolImage.Get()) image->sprite = Data->ToolSprite;
    // Until this first redraw the buttons and the marker stay as the scene has them, unless
    // something else calls SetUI earlier.
    Invoke(&ToolDataView::SetUI, kFirstDrawDelay);
}

void ToolDataView::SetUI() {
    Show(SelectMark, false);
    const int32_t mode = Data ? Data->unlockCash : 0;
    // A card without data counts as unlocked and shows no button. For a locked variant, -1 shows
    // the video button, 0 shows none and 5 shows the coin button with the remote price, not 5.
    if (IsUnlocked() || mode == 0) {
        Show(VideoBtn, false);
        Show(CoinBtn, false);
    } else if (mode < 0) {
        Show(VideoBtn, true);
        Show(CoinBtn, false);
    } else {
        Show(VideoBtn, false);
        Show(CoinBtn, true);
        if (snip::Text* price = tCoins.Get())
            price->text = std::to_string(FirebaseRemoteParameters::ToolUnlockCost);
    }
}

void ToolDataView::Select() {
    if (ToolSet* row = toolSet.Get())
        row->SelectItem(itemNo);
    else
        snip::Log::Warning("Tool card '" + gameObject()->name +
                           "' is not in a tool set; nothing is selected");
}

void ToolDataView::BtnSelectTool() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    // IsUnlocked is also true when Data is null, so the code below this branch may use Data
    // without testing it.
    if (IsUnlocked()) {
        Select();
        return;
    }
    // Includes 0: a locked variant with no button on show still asks for a video when tapped.
    if (Data->unlockCash <= 0) {
        RealAdsManager* ads = RealAdsManager::Instance.Get();
        if (!ads) {
            snip::Log::Warning("Tool card '" + gameObject()->name +
                               "': no ad facade in the scene; no video is asked");
            return;
        }
        snip::Handle<ToolDataView> self(this);
        ads->ShowRewardAd("", [self](bool rewarded) {
            if (self) self->OnReward(rewarded);
        });
        return;
    }
    if (!Buy()) return;
    // The redraw hides the marker, so it has to come before Select; the other way round, it would
    // wipe the mark from the card just chosen.
    SetUI();
    Select();
    FireBaseAnalyticsIntegration::ToolUnlock_Firebase(Data->ToolSetName);
    FacebookAnalyticsIntegration::ToolUnlock_Facebook(Data->ToolSetName);
    // Reported as a rewarded video although the tool was paid for with coins; the dashboards
    // count tool purchases this way.
    FacebookAnalyticsIntegration::RewardVideoEvent_Facebook(kPlacement);
}

// Checks the price, charges it, unlocks the variant and writes both records. Each false return
// comes before the first change, so a failed purchase leaves balance and lock as they were.
bool ToolDataView::Buy() {
    const IdleCurrency price(FirebaseRemoteParameters::ToolUnlockCost);
    if (!gameData) {
        snip::Log::Warning("Tool card '" + gameObject()->name +
                           "' has no game data to pay from; nothing is bought");
        return false;
    }
    // Not enough money: the tap does nothing, as a player expects from a price they cannot pay.
    if (!CanPay(gameData->MyData.money, price)) return false;
    // The UI manager is used only when it holds the very same asset this card pays from; otherwise
    // the price would come off a different balance from the one CanPay tested. With 500 coins and
    // a price of 300, the direct path leaves 200.
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->Data == gameData) {
        ui->UpdateMoney(-price);
    } else {
        gameData->MyData.money = gameData->MyData.money - price;
    }
    Data->MyData.IsUnlock = true;
    // The money first: a game killed between the two writes has paid and keeps the tool locked,
    // rather than keeping both the money and the tool.
    gameData->SaveData();
    Data->SaveData();
    return true;
}

// A video that was not completed changes nothing, and the card keeps its button for another try.
// Data is tested again because the answer comes some time after the tap.
void ToolDataView::OnReward(bool isreward) {
    if (!isreward || !Data) return;
    Data->MyData.IsUnlock = true;
    Data->SaveData();
    SetUI();
    Select();
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    FireBaseAnalyticsIntegration::ToolUnlock_Firebase(Data->ToolSetName);
}

}  // namespace snipwell
