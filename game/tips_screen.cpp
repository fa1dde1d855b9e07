/*
 * Shows the day and the tip, pays the tip and closes itself. SetUI fills and opens the canvas;
 * from there either BtnSkipTips closes it unpaid, or OnReward pays through UIManager and starts
 * IeReward, which waits and then closes through the same BtnSkipTips. Closing also asks the
 * game-complete screen for a new task.
 */
#include "game/tips_screen.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_complete_screen.h"
#include "game/ui_manager.h"
#include "grooming/ps_anim.h"
#include "monetisation/firebase_analytics_integration.h"

namespace snipwell {
namespace {

constexpr const char* kPlacement = "Tips";
constexpr float kCloseDelay = 1.0f;

}  // namespace

TipsScreen::~TipsScreen() = default;

void TipsScreen::Awake() {
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
}

void TipsScreen::SetUI() {
    // Client 0 gives DAY 1 and Client 4 gives DAY 5; without Data the label falls back to DAY 1.
    const int32_t day = Data ? Data->MyData.Client + 1 : 1;
    if (snip::Text* t = tDay.Get()) t->text = "DAY " + std::to_string(day);
    if (snip::Text* t = tCoins.Get()) t->text = std::to_string(Coins);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(VideoBtn, true);
    snip::SetActive(SkipBtn, true);
    if (snip::ParticleSystem* ps = ConfettiPS.Get()) ps->Play();
}

void TipsScreen::BtnVideoTip() {}

void TipsScreen::BtnSkipTips() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (UIManager* ui = UIManager::Instance.Get())
        if (GameCompleteScreen* end = ui->gameCompleteScreen.Get()) end->NewTask();
    if (snip::ParticleSystem* ps = ConfettiPS.Get()) ps->Stop();
}

void TipsScreen::OnReward() {
    FireBaseAnalyticsIntegration::RewardVideoEvent_Firebase(kPlacement);
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->UpdateMoney(Coins);
        // Saved at once: a tip held in memory alone is lost if the game is closed before the
        // next save.
        if (ui->Data) ui->Data->SaveData();
    } else {
        snip::Log::Warning("TipsScreen: no UI manager to pay the tip of " + std::to_string(Coins) + " with");
    }
    StartRoutine(IeReward());
}

snip::Routine TipsScreen::IeReward() {
    if (PSAnim* coins = moneyPS.Get()) coins->Play();
    // Both buttons go before the wait, so a press on skip during that second cannot run
    // BtnSkipTips, and its NewTask, a second time. SetUI brings them back.
    snip::SetActive(VideoBtn, false);
    snip::SetActive(SkipBtn, false);
    co_await snip::Wait(kCloseDelay);
    BtnSkipTips();
}

}  // namespace snipwell
