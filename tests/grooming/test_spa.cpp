/*
 * Checks the spa game, in which a held finger drives a needle along a 700-unit track and the task
 * advances while the needle stands in the green zone. SetUp wires the controller's arrow, bars,
 * machine and smokes by hand before ToWork, which brings up the panel. Tests that need fixed zones
 * freeze them with Zones, place the needle with SetX and send frames with HoldAt or Lift. HoldAt
 * itself moves the needle, so a place given to SetX can have shifted by the time a test reads it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grooming/spa_tool_controller.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {
namespace {

// The salon's spa panel (shown by the game manager for a spa task) with a needle, the two bars,
// the machine, its tilting part and both smokes.
class SpaTest : public SkinTest {
  protected:
    void SetUp() override {
        SkinTest::SetUp();
        ClientRecipe recipe;
        recipe.tasks = {TaskType::Spa};
        Load({recipe});
        AddManagers();
        snip::Transform* panel = s.spa->transform();
        spa = s.spa->AddComponent<SpaToolController>();
        spa->Arrow = static_cast<snip::RectTransform*>(
            world->CreateGameObjectWith<snip::RectTransform>("Arrow", panel)->transform());
        spa->GreenBar =
            world->CreateGameObjectWith<snip::RectTransform>("Green", panel)->AddComponent<snip::Image>();
        spa->RedBar =
            world->CreateGameObjectWith<snip::RectTransform>("Red", panel)->AddComponent<snip::Image>();
        machine = world->CreateGameObject("SpaMachine");
        machine->SetActive(false);
        spa->SpaMachine = machine;
        spa->SpaRotate = world->CreateGameObject("Tilt", machine->transform())->transform();
        spa->psSmoke = Smoke("Smoke");
        spa->psDarkSmoke = Smoke("DarkSmoke");
        ToWork();
        ASSERT_TRUE(s.spa->activeSelf());
        Tick();
    }
    snip::ParticleSystem* Smoke(const std::string& name) {
        auto* ps = world->CreateGameObject(name, machine->transform())->AddComponent<snip::ParticleSystem>();
        ps->main.playOnAwake = false;
        return ps;
    }
    /// Holds the zones still at fills g and r (no more moves).
    void Zones(float g, float r) {
        // The pending call and the running tweens have to go before the fills are set, or the next
        // move would overwrite g and r. A bar's zone begins at (1 - fill) * 700, so fills 0.5 and
        // 0.2 put green at 350 and red at 560, while fill 0 puts the edge at 700.
        spa->CancelInvoke();
        snip::Tweens::Kill(spa->GreenBar.Get());
        snip::Tweens::Kill(spa->RedBar.Get());
        spa->GreenBar->SetFillAmount(g);
        spa->RedBar->SetFillAmount(r);
    }
    float X() const { return spa->Arrow->anchoredPosition().x; }
    void SetX(float x) { spa->Arrow->SetAnchoredPosition({x, -40}); }

    snip::Handle<SpaToolController> spa;
    snip::GameObject* machine = nullptr;
};

TEST_F(SpaTest, TheNeedleAcceleratesWhileHeldAndFallsBackAtFifteen) {
    Zones(0, 0);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(spa->Arrow->anchoredPosition().y, -40.0f);
    std::vector<float> steps;
    float last = X();
    // One HoldAt is one frame, and the step grows by 0.5 a frame from 1.5: 1.5 + 2 + 2.5 + 3 = 9.
    // Halves are exact in a float, so plain equality holds.
    for (int k = 0; k < 4; ++k) {
        HoldAt({540, 300});
        steps.push_back(X() - last);
        last = X();
    }
    EXPECT_EQ(steps, (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f}));
    EXPECT_EQ(X(), 9.0f);
    Lift({540, 300});
    EXPECT_EQ(X(), -6.0f) << "the first position at or below 0, here 15 past 9";
    Tick(5);
    EXPECT_EQ(X(), -6.0f);
}

TEST_F(SpaTest, TheNeedleStopsPushingRightAtTheEndOfItsTravel) {
    Zones(0, 0);
    // 699 is still short of 700, so the full first step of 1.5 is taken and the needle rests at
    // 700.5. The limit stops further steps but does not clamp the position.
    SetX(699.0f);
    HoldAt({540, 300});
    EXPECT_EQ(X(), 700.5f);
    HoldAt({540, 300});
    EXPECT_EQ(X(), 700.5f);
}

TEST_F(SpaTest, ZoneBoundsAreStrict) {
    Zones(0.5f, 0.2f);  // green (350, 560), red above 560
    struct Case {
        float x;
        bool green, red;
    };
    // Green ends where red begins, and 560 itself belongs to neither. Red has no upper end here:
    // 720, past the travel, still counts.
    for (const Case& c : std::vector<Case>{{0, false, false},
                                           {350.0f, false, false},
                                           {350.5f, true, false},
                                           {559.5f, true, false},
                                           {560.0f, false, false},
                                           {560.5f, false, true},
                                           {720.0f, false, true}}) {
        EXPECT_EQ(spa->InGreen(c.x), c.green) << c.x;
        EXPECT_EQ(spa->InRed(c.x), c.red) << c.x;
    }
}

TEST_F(SpaTest, GreenFramesAddProgressThatNeverDecaysAndTheTaskEndsAtNinetySevenPercent) {
    Zones(0.5f, 0.2f);
    // At the zone's edge after the step: no progress.
    SetX(348.5f);
    HoldAt({540, 300});
    ASSERT_EQ(X(), 350.0f);
    EXPECT_EQ(spa->progress, 0.0f);
    int green = 0;
    while (green < 121) {
        // Putting the needle back at 400 before the frame keeps it inside (350, 560); left alone,
        // its growing steps would carry it out long before 121 frames.
        SetX(400.0f);
        HoldAt({540, 300});
        ++green;
    }
    // 121 * 0.008 = 0.968 stays under 0.97, while one more frame gives 0.976 and ends the task.
    EXPECT_NEAR(spa->progress, 121 * 0.008f, 1e-4f);
    const float held = spa->progress;
    Lift({540, 300});
    Tick(60);
    EXPECT_EQ(spa->progress, held);
    EXPECT_TRUE(s.spa->activeSelf());
    EXPECT_FALSE(s.sequence->IsConfetti100);
    SetX(400.0f);
    HoldAt({540, 300});
    EXPECT_FALSE(s.spa->activeSelf()) << "the 122nd green frame ends the task";
    EXPECT_FALSE(machine->activeSelf());
    EXPECT_TRUE(s.sequence->IsConfetti100);
}

TEST_F(SpaTest, TheRedZoneSmokesAndSaddensUntilTheNeedleIsGreenAgain) {
    Zones(0.5f, 0.2f);
    SetX(600.0f);
    HoldAt({540, 300});
    EXPECT_TRUE(client->IsExpressionRunning) << "the client frowns";
    HoldAt({540, 300});
    EXPECT_TRUE(spa->psDarkSmoke->isPlaying());
    EXPECT_TRUE(spa->psSmoke->isPlaying());
    EXPECT_EQ(spa->progress, 0.0f);
    SetX(400.0f);
    HoldAt({540, 300});
    EXPECT_FALSE(spa->psDarkSmoke->isPlaying());
    // Dark smoke has to be running again before the lift, otherwise the last check would pass on
    // the smoke that green had already stopped.
    SetX(600.0f);
    HoldAt({540, 300});
    EXPECT_TRUE(spa->psDarkSmoke->isPlaying());
    Lift({540, 300});
    EXPECT_FALSE(spa->psDarkSmoke->isPlaying());
}

TEST_F(SpaTest, TheZonesMoveEveryTwoSecondsWhileThePanelIsShown) {
    EXPECT_TRUE(machine->activeSelf());
    std::vector<std::pair<float, float>> zones;
    for (int k = 0; k < 4; ++k) {
        AdvanceSeconds(1.99);
        zones.emplace_back(spa->GreenBar->fillAmount(), spa->RedBar->fillAmount());
        AdvanceSeconds(0.01);
    }
    for (const auto& [g, r] : zones) {
        EXPECT_GE(r, 0.1f);
        EXPECT_LE(r, 0.3f);
        // A green fill no smaller than the red one puts green's start at or left of red's, so the
        // green zone cannot turn inside out; the 1e-6 absorbs rounding.
        EXPECT_GE(g, r - 1e-6f);
        EXPECT_LE(g, 0.8f);
    }
    EXPECT_NE(zones[1], zones[2]);
    s.spa->SetActive(false);
    EXPECT_FALSE(machine->activeSelf());
    AdvanceSeconds(2.1);  // the move under way ends
    const float g = spa->GreenBar->fillAmount();
    AdvanceSeconds(4.0);
    EXPECT_EQ(spa->GreenBar->fillAmount(), g) << "no new zones once hidden";
}

}  // namespace
}  // namespace snipwell::test
