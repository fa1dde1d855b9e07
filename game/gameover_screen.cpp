/*
 * Shows the screen for a failed level, reports the failure to the analytics, and passes a restart
 * on to the gameplay screen. Start registers the screen with the UI manager, through which
 * BtnRestart later finds the gameplay screen.
 */
#include "game/gameover_screen.h"

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game/data_assets.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/sound_manager.h"
#include "monetisation/level_analytics.h"

namespace snipwell {

GameoverScreen::~GameoverScreen() = default;

void GameoverScreen::Awake() {
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
}

void GameoverScreen::Start() {
    // A screen already set on the UI manager is kept.
    if (UIManager* ui = UIManager::Instance.Get(); ui && !ui->gameoverScreen) ui->gameoverScreen = this;
}

void GameoverScreen::ShowScreen() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    if (snip::ParticleSystem* ps = AngryPS.Get()) ps->Play();
    // Without a data asset the failure is reported under index 0, the same number as the first
    // level.
    LevelAnalytics::LevelFail(Data ? Data->MyData.Client : 0);
}

void GameoverScreen::BtnRestart() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    UIManager* ui = UIManager::Instance.Get();
    GameplayScreen* gameplay = ui ? ui->gameplayScreen.Get() : nullptr;
    if (gameplay)
        gameplay->OnReStartGame();
    else
        snip::Log::Warning("GameoverScreen: no gameplay screen to restart the task");
}

}  // namespace snipwell
