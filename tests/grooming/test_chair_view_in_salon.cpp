// What the player sees and touches at the chair, in the barber scene as the game builds it: the
// tool seats on the hair under the finger and the head keeps still, a stroke that runs past the
// hair's edge does not turn the client, the pictures show the client as it came in and its target
// style, a star or apron won with the verdict covers tap to continue, and Escape on the home
// screen asks to quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_world.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/game_complete_screen.h"
#include "game/gameplay_screen.h"
#include "game/main_screen.h"
#include "game/setting_screen.h"
#include "game/ui_manager.h"
#include "grooming/hair_task_ui.h"
#include "grooming/tool.h"
#include "progression/apron_unlock_screen.h"
#include "progression/star_rating_screen.h"
#include "tests/grooming/shipped_salon_fixture.h"

namespace snipwell::test {
namespace {

class ChairViewTest : public ShippedSalonTest {
  protected:
    /// The shipped client `name` at work on its first task; the tool in hand.
    void AtWork(const std::string& name) {
        LoadShipped(name);
        if (HasFatalFailure()) return;
        // The first level sends its client to the chair by itself; later ones wait for Play.
        ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Waiting ||
                                          client->State() == LevelState::GoingToChair; }, 30.0));
        if (client->State() == LevelState::Waiting) client->GoToChair();
        ASSERT_TRUE(RunUntil([&] { return client->State() == LevelState::Working; }, 30.0));
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameManager::Instance->CurrentTool); }, 5.0));
        AdvanceSeconds(2.5);  // the task's hint has gone, the camera is still
        cam = snip::Camera::main(*world);
        ASSERT_NE(cam, nullptr);
    }

    /// Where the finger's ray meets the client's own meshes (the catch across the head passed).
    bool OnMeshes(snip::Vector2 at, snip::RaycastHit& hit) const {
        return snip::Physics::Raycast(cam->ScreenPointToRay(at), hit, 10.0f,
                                      ~((1 << content::kToolLayer) | (1 << content::kTouchOnlyLayer) |
                                        snip::Physics::IgnoreRaycastLayer));
    }

    /// The highest screen point straight above `x` whose ray meets the hair: the crown's edge.
    snip::Vector2 Crown(float x) const {
        snip::Vector2 best{x, -1.0f};
        for (float y = 700.0f; y < 1700.0f; y += 4.0f) {
            snip::RaycastHit hit;
            if (OnMeshes({x, y}, hit) && hit.collider && hit.collider->gameObject()->name == "Hair") best.y = y;
        }
        return best;
    }

    snip::Camera* cam = nullptr;
};

// The crown is reached: pressed just inside the hair's top edge and held, the tool's tip seats on
// the hair under the finger, pointing into the screen, and the head does not roll while the tool
// works.
TEST_F(ChairViewTest, TheToolSeatsOnTheHairUnderTheFingerAtTheCrown) {
    AtWork("Boy_Trim");
    if (HasFatalFailure()) return;
    const snip::Vector2 crown = Crown(540.0f);
    ASSERT_GT(crown.y, 0.0f) << "no hair above the middle of the screen";
    // Below the top bar even with the tool's zoom: the hair to cut is in the work area.
    EXPECT_LT(crown.y, 1920.0f - 360.0f);
    const snip::Vector2 at{crown.x, crown.y - 12.0f};
    snip::RaycastHit under;
    ASSERT_TRUE(OnMeshes(at, under));
    const snip::Vector3 neck = client->Neck->localEulerAngles();
    Press(at);
    AdvanceSeconds(2.0);
    Tool* tool = GameManager::Instance->CurrentTool.Get();
    ASSERT_TRUE(tool && tool->IsCanCut) << "held on the hair, the tool starts";
    // Where the finger's ray meets the hair now (the zoom has moved it on the screen).
    ASSERT_TRUE(OnMeshes(at, under));
    EXPECT_LT(glm::length(tool->transform()->position() - under.point), 0.015f)
        << "the tip is on the hair the finger shows";
    // Held from the player's side: it points into the screen, its body toward the player, not
    // standing up off the crown.
    EXPECT_GT(glm::dot(tool->transform()->forward(), cam->transform()->forward()), 0.95f);
    EXPECT_EQ(client->Neck->localEulerAngles(), neck) << "the head keeps still under the tool";
    Release(at);
    Tick();
}

// A stroke across the hair that runs a little past its edge keeps the client where it is; only a
// finger well off the client turns it (the game turns a client whose hair the finger misses).
TEST_F(ChairViewTest, AStrokePastTheHairsEdgeDoesNotTurnTheClient) {
    AtWork("Boy_Trim");
    if (HasFatalFailure()) return;
    snip::Transform* pivot = GameManager::Instance->MainCamParent.Get();
    ASSERT_NE(pivot, nullptr);
    const snip::Vector2 crown = Crown(540.0f);
    ASSERT_GT(crown.y, 0.0f);
    // The hair's right edge on the crown's row, then 40 px beyond it.
    float edge = 540.0f;
    for (float x = 540.0f; x < 1080.0f; x += 4.0f) {
        snip::RaycastHit hit;
        if (OnMeshes({x, crown.y - 40.0f}, hit)) edge = x;
    }
    const float yaw = pivot->localEulerAngles().y;
    const snip::Vector2 start{540.0f, crown.y - 40.0f};
    Press(start);
    AdvanceSeconds(2.0);
    for (float x = start.x; x <= edge + 40.0f; x += 8.0f) {
        Move({x, start.y});
        Tick();
    }
    AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(pivot->localEulerAngles().y, yaw) << "just past the edge the client stays";
    Move({1060.0f, start.y});
    AdvanceSeconds(0.5);
    EXPECT_NE(pivot->localEulerAngles().y, yaw) << "well off the client, the finger turns it";
    Release({1060.0f, start.y});
    Tick();
}

// The first level's hand shows the stroke over the hair while the finger is up, stands aside
// while it is down, and goes once the player has cut for a moment.
TEST_F(ChairViewTest, TheFirstLevelsHandShowsTheStrokeUntilThePlayerHasCut) {
    AtWork("Boy_Trim");
    if (HasFatalFailure()) return;
    snip::GameObject* hand = world->Find("DragHand");
    ASSERT_NE(hand, nullptr) << "shown on the first level's cut";
    const snip::Vector2 crown = Crown(540.0f);
    ASSERT_GT(crown.y, 0.0f);
    const snip::Vector2 at{crown.x, crown.y - 30.0f};
    Press(at);
    Tick(2);
    EXPECT_FALSE(hand->activeSelf()) << "out of the way of a stroke";
    // Too short to count: the tool has not started.
    AdvanceSeconds(0.5);
    Release(at);
    Tick(2);
    EXPECT_TRUE(hand->activeSelf()) << "back while the player has not cut";
    Press(at);
    AdvanceSeconds(3.0);
    Release(at);
    AdvanceSeconds(1.0);
    EXPECT_FALSE(hand->activeSelf()) << "the player has got it";
}

// The pictures: the client as it came in is taken once, when it sits down, by a camera that is
// otherwise off; the target picture draws the finished style (a copy of the hair in the colour the
// level asks for) and not the hair as it is now.
TEST_F(ChairViewTest, PicturesShowTheClientAsItCameAndTheTargetStyle) {
    LoadShipped("Blue_Streak");
    if (HasFatalFailure()) return;
    GameManager* gm = GameManager::Instance.Get();
    snip::RenderWorld& rw = world->GetSystem<snip::RenderWorld>();
    ASSERT_TRUE(gm->BeforeCam && gm->AfterCam);
    EXPECT_FALSE(gm->BeforeCam->enabled()) << "the camera of the picture taken at the chair is off";
    rw.TakeStills();
    SeatClient();
    if (HasFatalFailure()) return;
    std::vector<snip::Handle<snip::Camera>> stills = rw.TakeStills();
    ASSERT_EQ(stills.size(), 1u) << "one picture when the client sits down";
    EXPECT_EQ(stills[0].Get(), gm->BeforeCam.Get());
    AdvanceSeconds(3.0);
    EXPECT_TRUE(rw.TakeStills().empty()) << "and no more while the work goes on";

    auto named = [&](const std::string& name) -> snip::SkinnedMeshRenderer* {
        for (auto* r : client->gameObject()->GetComponentsInChildren<snip::SkinnedMeshRenderer>(true))
            if (r->gameObject()->name == name) return r;
        return nullptr;
    };
    snip::SkinnedMeshRenderer* hair = named("Hair");
    snip::SkinnedMeshRenderer* target = named("TargetHair");
    ASSERT_TRUE(hair && target);
    const int live = 1 << hair->gameObject()->layer, finished = 1 << target->gameObject()->layer;
    EXPECT_TRUE(gm->AfterCam->cullingMask & finished);
    EXPECT_FALSE(gm->AfterCam->cullingMask & live) << "the target picture does not show the hair as it is";
    for (const snip::Handle<snip::Camera>* c : {&gm->BeforeCam, &gm->CurrentCam}) {
        EXPECT_TRUE((*c)->cullingMask & live);
        EXPECT_FALSE((*c)->cullingMask & finished);
    }
    EXPECT_FALSE(snip::Camera::main(*world)->cullingMask & finished) << "the salon never shows the target";
    for (const snip::Color& k : target->sharedMesh()->colors()) {
        ASSERT_EQ(snip::Color(k.r, k.g, k.b, 1.0f), snip::Color(client->PaintColor.r, client->PaintColor.g,
                                                                client->PaintColor.b, 1.0f))
            << "the style asked for: the hair dyed";
    }
}

// Escape on the home screen asks "Quit the game?": Escape again (or Stay) goes back; with a screen
// over the home screen (the settings) Escape asks nothing; Quit ends the game.
TEST_F(ChairViewTest, ACelebrationWonWithTheVerdictCoversTapToContinue) {
    LoadShipped("Boy_Trim");
    if (HasFatalFailure()) return;
    auto hud = world->FindObjectsOfType<GameplayScreen>();
    auto stars = world->FindObjectsOfType<StarRatingScreen>();
    auto aprons = world->FindObjectsOfType<ApronUnlockScreen>();
    ASSERT_TRUE(hud.size() == 1 && stars.size() == 1 && aprons.size() == 1);
    snip::GameObject* next = hud[0]->TTCbtnGO.Get();
    ASSERT_NE(next, nullptr);
    // The verdict shows tap to continue; the gain it brings opens a celebration at once.
    UIManager::Instance->ShowOverlay();
    next->SetActive(true);
    const snip::Vector2 at = static_cast<snip::RectTransform*>(next->transform())->ScreenRect().center();
    auto topAt = [&] {
        Tick();
        snip::RaycastResult r = snip::EventSystem::current()->RaycastTop(at);
        return r.gameObject ? r.gameObject->name : std::string("nothing");
    };
    ASSERT_EQ(topAt(), "ContinueBtn");

    stars[0]->ShowStarScreen(1);
    EXPECT_NE(topAt(), "ContinueBtn") << "the new star is answered first";
    stars[0]->DisableCanvas();
    EXPECT_EQ(topAt(), "ContinueBtn");

    aprons[0]->ShowApron();
    EXPECT_NE(topAt(), "ContinueBtn") << "the apron offer is answered first";
}

TEST_F(ChairViewTest, EscapeOnTheHomeScreenAsksToQuit) {
    LoadShipped("Blue_Streak");
    if (HasFatalFailure()) return;
    snip::GameObject* quit = world->Find("QuitCanvas");
    ASSERT_NE(quit, nullptr);
    auto* dialog = quit->GetComponent<snip::Canvas>();
    auto* home = dynamic_cast<snip::Canvas*>(GameManager::Instance->mainScreenCanvas.Get());
    ASSERT_TRUE(dialog && home);
    auto* screen = home->gameObject()->GetComponent<MainScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunUntil([&] { return home->IsShown() && screen->IsCanTap; }, 30.0));
    auto escape = [&] {
        world->Scripted().PressKey(snip::Key::Escape);
        Tick(2);
    };
    escape();
    EXPECT_TRUE(dialog->enabled()) << "asked on the home screen";
    escape();
    EXPECT_FALSE(dialog->enabled()) << "Escape again closes the question";

    Tap(world->Find("SettingsBtn"));
    ASSERT_TRUE(UIManager::Instance->settingScreen->canvas->enabled());
    escape();
    EXPECT_FALSE(dialog->enabled()) << "not over the settings";
    Tap(world->Find("CloseBtn"));

    escape();
    ASSERT_TRUE(dialog->enabled());
    EXPECT_FALSE(world->QuitRequested());
    Tap(world->Find("QuitBtn"));
    EXPECT_TRUE(world->QuitRequested()) << "Quit ends the game";
}

}  // namespace
}  // namespace snipwell::test
