#pragma once
// The client salon with the real gameplay HUD and UI manager, as the barber scene builds them
// (content/scenes/gameplay_hud), instead of the recording screens: the level flow reaches the
// screens through ILevelScreens exactly as in the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/gameplay_hud.h"
#include "engine/anim/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "monetisation/real_ads_manager.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {

class HudTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
    }
    void TearDown() override {
        UIManager::ResetStatics();
        RealAdsManager::ResetStatics();
        ClientTest::TearDown();
    }

    /// The salon with the HUD, the client of `levelIndex` loaded and started. The game has as
    /// many clients as the level index needs, copies of the first recipe past the given ones.
    void LoadHud(std::vector<ClientRecipe> recipes, int32_t levelIndex = 0) {
        while (recipes.size() <= static_cast<size_t>(levelIndex)) recipes.push_back(recipes.front());
        Load(recipes, levelIndex, false);
        world->BeginBuild();
        ui = content::BuildGameplayHud(*world, *s.sequence->gameObject(), *s.manager);
        world->EndBuild();
        hud = ui->gameplayScreen;
    }

    /// To the chair, through the prompt when it shows, until task 0 runs with its tool.
    void ToTask() {
        ToWork();
        if (hud->MatchThisStyleGO->activeSelf()) hud->BtnOK();
        Tick();
    }

    /// Reports `progress` as a tool would, and lets the frame run.
    void Report(float progress) {
        ui->SetProgress(progress);
        Tick();
    }

    float GoodFill() const { return hud->HappyProgressBar->fillAmount(); }
    float BadFill() const { return hud->AngryProgressBar->fillAmount(); }
    bool Shown(const snip::Handle<snip::GameObject>& g) const { return g && g->activeInHierarchy(); }
    bool NextShown() const { return Shown(hud->NextBtnGO); }
    bool Playing(const snip::Handle<snip::ParticleSystem>& ps) const { return ps && ps->isPlaying(); }

    snip::Handle<UIManager> ui;
    snip::Handle<GameplayScreen> hud;
};

/// A recipe of a boy face client with `tasks`.
inline ClientRecipe HudRecipe(std::vector<TaskType> tasks, Gender gender = Gender::Boy,
                              bool surprise = false) {
    ClientRecipe r;
    r.name = "Hud client";
    r.gender = gender;
    r.surprise = surprise;
    r.tasks = std::move(tasks);
    return r;
}

}  // namespace snipwell::test
