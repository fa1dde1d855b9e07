#include <gtest/gtest.h>

#include "content/scenes/spa_panel.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grooming/spa_tool_controller.h"
#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, TheSpaIsPlayedByPulsingTheNeedleIntoTheGreen) {
    beforeWork = [this] { content::BuildSpaPanel(*world, *s.manager); };
    Play(R"({"name": "Relax", "gender": "Girl", "cut": "Face", "skin": 3,
             "hair": {"style": "Bun", "colour": 2, "vertices": 1500}, "outfit": "Suit",
             "request": "I need some pampering.", "tasks": ["Spa"]})");
    snip::GameObject* panel = s.manager->spaController.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeSelf());
    SpaToolController* spa = panel->GetComponent<SpaToolController>();
    ASSERT_NE(spa, nullptr);
    EXPECT_TRUE(spa->SpaMachine->activeSelf());
    ASSERT_TRUE(client->DirtHair && client->SetHair);
    EXPECT_TRUE(client->DirtHair->activeSelf());
    EXPECT_FALSE(client->SetHair->activeSelf());

    // A player's rhythm: hold while the needle is short of the green's middle, let go past it.
    bool held = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float x = spa->Arrow->anchoredPosition().x;
            const float green = (1.0f - spa->GreenBar->fillAmount()) * SpaToolController::kTravel;
            const float red = (1.0f - spa->RedBar->fillAmount()) * SpaToolController::kTravel;
            const bool hold = x < (green + red) * 0.5f;
            if (hold) {
                HoldAt({540, 300});
            } else if (held) {
                Lift({540, 300});
            } else {
                Tick();
            }
            held = hold;
            return !panel->activeSelf();
        },
        120.0))
        << "progress stalled at " << spa->progress;
    EXPECT_GE(spa->progress, SpaToolController::kDone);
    EXPECT_FALSE(spa->SpaMachine->activeSelf());
    EXPECT_FALSE(client->DirtHair->activeSelf());
    EXPECT_TRUE(client->SetHair->activeSelf());
    if (fingerDown) Lift({540, 300});
    EXPECT_TRUE(Finished());
}

}  // namespace
}  // namespace snipwell::test
