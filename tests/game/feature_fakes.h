#pragma once
// Stand-ins for the features the game finds on the world's services, which are not part of these
// test salons: each answers as the case sets it and records what it was asked. A case installs
// one with `world->Services().Set<ISalonRating>(rating)`; the world lets it go at its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/consent.h"
#include "game/game_complete_screen.h"
#include "idle/idle_currency.h"
#include "idle/training_centre.h"
#include "progression/decorations.h"
#include "progression/salon_rating.h"
#include "progression/tool_unlocks.h"

namespace snipwell::test {

class FakeRating final : public ISalonRating {
  public:
    int32_t likedXp = 50;
    int32_t dislikedXp = 10;
    /// Each award's verdict, in order.
    std::vector<bool> awards;
    /// Each show (true) or hide (false) of the canvas, in order.
    std::vector<bool> canvas;

    int32_t LevelXp(bool liked) const override { return liked ? likedXp : dislikedXp; }
    void AwardLevelXp(bool liked) override { awards.push_back(liked); }
    void SetCanvasShown(bool shown) override { canvas.push_back(shown); }
};

class FakeToolUnlocks final : public IToolUnlocks {
  public:
    /// The picture names of the tools offered, in order.
    std::vector<std::string> offered;
    int toolsScreens = 0;

    void ShowToolUnlockScreen(const std::shared_ptr<IUnlockableTool>& tool) override {
        offered.push_back(tool ? tool->ToolSprite().name : std::string("(none)"));
    }
    void ShowToolsScreen() override { ++toolsScreens; }
};

class FakeDecorations final : public IDecorations {
  public:
    bool upgradeAvailable = false;
    bool firstTutorialShown = false;
    int checks = 0;
    int opened = 0;

    bool CheckDecorUpgrades(const std::vector<snip::Handle<snip::Behaviour>>&) override {
        ++checks;
        return upgradeAvailable;
    }
    void OpenDecorScreen() override { ++opened; }
    bool IsFirstTutorialShown() const override { return firstTutorialShown; }
};

class FakeTrainingCentre final : public ITrainingCentre {
  public:
    /// The cheaper of the two upgrades.
    IdleCurrency cheapestUpgrade{100};

    bool CanAffordTrainingUpgrade(const IdleCurrency& balance) const override {
        return balance >= cheapestUpgrade;
    }
};

class FakeConsent final : public IConsent {
  public:
    bool needsConsent = false;
    int settingsOpened = 0;

    bool CheckCountryForGDPR() override { return needsConsent; }
    void OpenSettingsScreen() override { ++settingsOpened; }
};

}  // namespace snipwell::test
