#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/data_asset.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/save_data.h"
#include "game/ui_manager.h"
#include "grooming/plucker.h"
#include "grooming/tool.h"
#include "monetisation/real_ads_manager.h"
#include "tests/grooming/shipped_salon_fixture.h"

namespace snipwell::test {
namespace {

// A shipped skin level in the barber scene as the game builds it, played by the scripted finger
// alone: the tool is the task's own template, placed and moved by the press and the drag.
class SkinInSalonTest : public ShippedSalonTest {
  protected:
    /// Loads the shipped client `name` and brings it to work; the start hint is dismissed.
    void Play(const std::string& name) {
        LoadShipped(name);
        if (HasFatalFailure()) return;
        SeatClient();
        if (HasFatalFailure()) return;
        GameplayScreen* hud = UIManager::Instance->gameplayScreen.Get();
        ASSERT_NE(hud, nullptr);
        if (hud->MatchThisStyleGO->activeInHierarchy())
            for (int k = 0; k < hud->MatchThisStyleGO->transform()->childCount(); ++k)
                if (snip::GameObject* g = hud->MatchThisStyleGO->transform()->GetChild(k)->gameObject();
                    g->name == "BtnOK")
                    Tap(g);
    }

    Tool* CurrentTool() {
        if (!RunUntil([] { return static_cast<bool>(GameManager::Instance->CurrentTool); }, 6.0))
            return nullptr;
        Tick();
        return GameManager::Instance->CurrentTool.Get();
    }

    /// Where `at` is on the screen, through the camera the finger's ray leaves.
    snip::Vector2 OnScreen(const Tool& tool, snip::Vector3 at) const {
        const snip::Vector3 p = tool.cam->WorldToScreenPoint(at);
        return {p.x, p.y};
    }

    /// A press on `at`, held until the tool works (the hold ring's time and a little more).
    void PressAndHold(const Tool& tool, snip::Vector2 at) {
        Press(at);
        Tick();
        EXPECT_TRUE(tool.IsTrimmerSelect) << "the press landed on the client";
        AdvanceSeconds(1.5);
        EXPECT_TRUE(tool.IsCanCut) << "the tool works after the hold";
    }
};

class WaxInSalonTest : public SkinInSalonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WaxInSalonTest, TheWaxIsSpreadByDraggingTheSpatulaThenPeeledByFourSwipes) {
    Play(GetParam());
    Tool* tool = CurrentTool();
    ASSERT_NE(tool, nullptr);
    snip::GameObject* layer = client->WaxMesh.Get();
    ASSERT_NE(layer, nullptr);
    const snip::Bounds patch = layer->GetComponent<snip::MeshRenderer>()->bounds();
    // The patch's span on the screen, a little inside its edges.
    const snip::Vector2 a = OnScreen(*tool, patch.min()), b = OnScreen(*tool, patch.max());
    const snip::Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)},
        hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const snip::Vector2 middle = (lo + hi) * 0.5f;
    PressAndHold(*tool, middle);
    EXPECT_LT(snip::math::Distance(tool->transform()->position(),
                                   patch.ClosestPoint(tool->transform()->position())),
              0.02f)
        << "the spatula sits on the patch";
    // The patch's outward normal is its object's +z; the tool aims into the skin under it.
    const snip::Vector3 outward = layer->transform()->parent()->forward();
    EXPECT_LT(glm::dot(tool->transform()->forward(), outward), -0.7f) << "the spatula faces the skin";

    // Spread: the finger sweeps the patch row by row until the wax hands over to the strip.
    float worst = 0.0f;
    int frame = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const int rows = 6, stepsPerRow = 90;
            const int row = (frame / stepsPerRow) % rows, step = frame % stepsPerRow;
            const float u = static_cast<float>(row % 2 == 0 ? step : stepsPerRow - step) / stepsPerRow;
            const float v = (static_cast<float>(row) + 0.5f) / rows;
            ++frame;
            Move({lo.x + (hi.x - lo.x) * (0.1f + 0.8f * u), lo.y + (hi.y - lo.y) * (0.1f + 0.8f * v)});
            if (frame > 30 && layer->activeSelf()) {
                const snip::Vector3 at = tool->transform()->position();
                worst = std::max(worst, snip::math::Distance(at, patch.ClosestPoint(at)));
            }
            return !layer->activeSelf();
        },
        180.0))
        << "the wax never reached the strip phase";
    EXPECT_LT(worst, 0.03f) << "the spatula stays on the skin while dragged";
    Release(middle);
    Tick(2);

    // Four leftward swipes on the strip pull it off and end the level.
    ASSERT_TRUE(client->OutSideWaxMesh->gameObject()->activeInHierarchy());
    for (int k = 0; k < 4; ++k) {
        snip::Vector2 p{hi.x, middle.y};
        Press(p);
        Tick();
        for (int f = 0; f < 20; ++f) {
            p.x -= 15.0f;
            Move(p);
            Tick();
        }
        Release(p);
        Tick(3);
    }
    EXPECT_GE(client->waxValue, 1.0f);
    EXPECT_FALSE(client->OutSideWaxMesh->gameObject()->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return !client || client->State() != LevelState::Working; }, 8.0))
        << "the level ends after the strip";
}

// The back and the chest: a body client's tools aim at the torso.
INSTANTIATE_TEST_SUITE_P(BackAndChest, WaxInSalonTest, ::testing::Values("Back_Wax", "Chest_Wax"));

TEST_F(SkinInSalonTest, TheBrowHairsArePluckedByTheTweezersAndDownwardSwipes) {
    Play("Brow_Wax");
    Tool* tool = CurrentTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->toolType, ToolType::Plucker);
    for (int k = 0; k < 2; ++k) {
        snip::GameObject* hair = nullptr;
        for (snip::Transform* t : client->gameObject()->GetComponentsInChildren<snip::Transform>())
            if (t->gameObject()->name == "Thread " + std::to_string(k)) hair = t->gameObject();
        ASSERT_NE(hair, nullptr) << k;
        snip::Vector2 p = OnScreen(*tool, hair->transform()->position());
        Press(p);
        ASSERT_TRUE(RunUntil([&] { return tool->IsPlucking; }, 3.0)) << "the tweezers never took hair " << k;
        AdvanceSeconds(1.5);
        const Plucker* plucker = tool->MainTool->gameObject()->GetComponentInChildren<Plucker>();
        ASSERT_NE(plucker, nullptr);
        EXPECT_EQ(plucker->pluckerSkin->GetBlendShapeWeight(0), 100.0f) << "the tweezers closed on the hair";
        ASSERT_TRUE(RunUntil(
            [&] {
                p.y -= 8.0f;
                Move(p);
                return tool->pluckCount == k + 1;
            },
            10.0))
            << "hair " << k << " never came out";
        Release(p);
        Tick(3);
    }
    EXPECT_TRUE(RunUntil([&] { return !client || client->State() != LevelState::Working; }, 8.0))
        << "the level ends after the second hair";
}

// Each pimple: a press on it locks the head on, the clip lets go, the held finger rubbing on it
// squeezes it until it pops, and the lifted finger puts the head back for the next.
class PimplesInSalonTest : public SkinInSalonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PimplesInSalonTest, ThePimplesArePoppedOneByOne) {
    Play(GetParam());
    Tool* tool = CurrentTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->toolType, ToolType::Pimple);
    ASSERT_FALSE(client->Pimple.empty());
    for (size_t c = 0; c < client->Pimple.size(); ++c) {
        ASSERT_TRUE(RunUntil([&] { return tool->gameObject()->activeInHierarchy(); }, 5.0)) << "pimple " << c;
        snip::SkinnedMeshRenderer* pimple = client->Pimple[c].Get();
        ASSERT_NE(pimple, nullptr);
        // The camera turns to each next pimple; the player aims once it has.
        AdvanceSeconds(1.0);
        const snip::Vector2 at = OnScreen(*tool, pimple->transform()->position());
        Press(at);
        ASSERT_TRUE(RunUntil([&] { return tool->IsPlucking; }, 3.0))
            << "the head never locked on pimple " << c;
        ASSERT_TRUE(RunUntil([&] { return !tool->IsPlucking; }, 3.0))
            << "the clip never let go of pimple " << c;
        int frame = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                const float wiggle = (++frame % 2 == 0) ? 3.0f : -3.0f;
                Move({at.x + wiggle, at.y});
                return !pimple->gameObject()->activeSelf();
            },
            10.0))
            << "pimple " << c << " never popped";
        Release(at);
        Tick(3);
    }
    EXPECT_TRUE(RunUntil([&] { return !client || client->State() != LevelState::Working; }, 8.0))
        << "the level ends after the last pimple";
}

// The face and the back: the back's tool aims at the torso.
INSTANTIATE_TEST_SUITE_P(FaceAndBack, PimplesInSalonTest, ::testing::Values("Teen_Spots", "Back_Spots"));

}  // namespace
}  // namespace snipwell::test
