/*
 * Checks small camera and scene effects one at a time: swipe turning, orbiting, aiming, coin
 * particles, sprite flipping and placing an object under the pointer. A test builds only the
 * objects its effect needs, steps the world by frames or seconds, and then reads back transforms,
 * particles, sprite names or haptic pulses. Scripted finger input drives the camera tests, and the
 * expected numbers assume 60 frames a second. Because the finger helper remembers whether it is
 * down, a test that releases the finger itself must clear that flag before the next press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/services/haptics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "grooming/camera_face.h"
#include "grooming/camera_look_at.h"
#include "grooming/d_cam.h"
#include "grooming/look_at.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/ps_anim.h"
#include "grooming/r_cam.h"
#include "grooming/specify_position.h"
#include "grooming/sprite_animation.h"
#include "tests/game/feature_fakes.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

constexpr float kEps = 1e-3f;

// Compares one component at a time with non-fatal checks, so a failure reports all the axes that
// are off and the test goes on.
void ExpectNearVector(const snip::Vector3& a, const snip::Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

class CameraEffectsTest : public GameTest {
  protected:
    /// Runs one frame with the finger at `at` (pressed on the first call).
    void FingerAt(snip::Vector2 at) {
        if (!fingerDown) Press(at);
        else Move(at);
        fingerDown = true;
        Tick();
    }
    // Set by FingerAt but not cleared by Release. Left true after a release, it would make the
    // next FingerAt send a move where a press is meant.
    bool fingerDown = false;
};

TEST_F(CameraEffectsTest, TheDecorationCameraTurnsOnlyForSwipesOfMoreThanAPixel) {
    struct Case {
        float pixelsPerFrame;
        bool tutorial;
        float degreesPerFrame;  // about the own vertical axis, 60 degrees a second against the finger
    };
    // At 60 degrees a second, one frame of 1/60 s turns 1 degree, so 3 pixels a frame to the right
    // gives -1 and to the left +1. One pixel either way is still below the threshold, and the last
    // row repeats a turning swipe with the hint showing.
    const Case cases[] = {{1.0f, false, 0.0f}, {-1.0f, false, 0.0f}, {3.0f, false, -1.0f},
                          {-3.0f, false, 1.0f}, {3.0f, true, 0.0f}};
    // The decorations say whether their first-time hint shows.
    auto decorations = std::make_shared<FakeDecorations>();
    // The world and the test share this one fake, so changing firstTutorialShown in the loop is
    // enough to switch a case over.
    world->Services().Set<IDecorations>(decorations);
    for (const Case& c : cases) {
        decorations->firstTutorialShown = c.tutorial;
        snip::GameObject* g = Make("DecorCamera");
        // Pitch and roll start away from the 6 and 0 checked below, so a camera that was never
        // touched can't pass for one that holds them.
        g->transform()->SetLocalEulerAngles({20.0f, 90.0f, 5.0f});
        g->AddComponent<DCam>();
        Tick();  // its first frame
        fingerDown = false;
        for (int k = 0; k < 10; ++k) FingerAt({500.0f + c.pixelsPerFrame * static_cast<float>(k), 600.0f});
        const std::string name = std::to_string(c.pixelsPerFrame) + (c.tutorial ? " px, tutorial" : " px");
        const snip::Vector3 after = g->transform()->localEulerAngles();
        // The press frame only takes the finger; nine frames can turn.
        // Turning about its own (pitched) vertical axis moves the yaw a little less than the turn.
        EXPECT_NEAR(after.y, snip::math::WrapAngle360(90.0f + 9.0f * c.degreesPerFrame), 0.15f) << name;
        if (!c.tutorial) {
            EXPECT_NEAR(after.x, 6.0f, kEps) << name << ": the pitch is held at 6";
            EXPECT_NEAR(after.z, 0.0f, kEps) << name;
        } else {
            EXPECT_NEAR(after.x, 20.0f, kEps) << name << ": the finger is ignored entirely";
        }
        Release({0, 0});
        Tick();
        // Removed at once, so that the next case has only its own camera in the world.
        world->DestroyImmediate(g);
    }
}

TEST_F(CameraEffectsTest, TheCoinsFlyAfterTheDelayForOneLifetimeWithAPulseEachFrame) {
    DataAssets::Get<GameData>(GameData::kAssetName)->MyData.Haptic = true;
    world->BeginBuild();
    Make("Haptics")->AddComponent<NiceVibrationManager>();
    snip::GameObject* g = Make("MoneyPS");
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.startLifetime = 1.0f;
    // With no start speed, and no steady emission below, the four burst particles move only when
    // the pull moves them.
    ps->main.startSpeed = 0.0f;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, 4, 1, 0.01f});
    ps->shape.enabled = false;
    auto* anim = g->AddComponent<PSAnim>();
    anim->delay = 0.5f;
    anim->speed = 1.0f;
    snip::GameObject* counter = Make("MoneyCounter");
    counter->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    anim->target = counter->transform();
    world->EndBuild();
    Tick();

    // The pull lasts one start lifetime.
    anim->Play();
    // Taken right after Play, before a frame has run, so the pulse times below can be measured
    // from the start of the delay.
    const double start = world->TimeSeconds();
    std::vector<snip::ParticleSystem::Particle> seen;
    AdvanceSeconds(0.5);
    ps->GetParticles(seen);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0].position.x, 0.0f, kEps) << "they wait for the delay";
    EXPECT_TRUE(anim->IsStart);
    AdvanceSeconds(0.4);
    ps->GetParticles(seen);
    ASSERT_EQ(seen.size(), 4u);
    // At 0.9 s the pull has run for 0.9 - 0.5 = 0.4 s, which is 0.4 units at speed 1. The
    // tolerance leaves room for about one frame of travel, 1/60 of a unit.
    EXPECT_NEAR(seen[0].position.x, 0.4f, 0.02f) << "at one unit a second toward the counter";
    AdvanceSeconds(0.55);
    // The pull should end at 0.5 + 1.0 = 1.5 s. This check is at 1.45 s and the next at 1.55 s, so
    // they close in on the end from both sides.
    EXPECT_TRUE(anim->IsStart);
    AdvanceSeconds(0.1);
    EXPECT_FALSE(anim->IsStart) << "one second of pull";

    const auto& pulses = world->GetSystem<snip::Haptics>().Played();
    ASSERT_FALSE(pulses.empty());
    EXPECT_NEAR(pulses.front().time - start, 0.5 + 1.0 / 60.0, 1e-3) << "the first pulled frame";
    EXPECT_NEAR(pulses.back().time - pulses.front().time, 1.0, 0.02) << "pulses last as long as the pull";
    // One pulse a frame for one second is 60, give or take a frame at the ends.
    EXPECT_NEAR(static_cast<double>(pulses.size()), 60.0, 1.0);
}

TEST_F(CameraEffectsTest, AnOrbitStartsOnlyOnAHitAndGivesTheCameraBackWhereItWas) {
    world->BeginBuild();
    snip::GameObject* pivot = Make("MainCamParent");
    pivot->transform()->SetPosition({0.0f, 1.5f, -1.0f});
    snip::GameObject* camObject = Make("MainCam", pivot->transform());
    camObject->tag = "MainCamera";
    camObject->transform()->SetLocalPosition({0.1f, 0.0f, 0.0f});
    camObject->AddComponent<snip::Camera>();
    snip::GameObject* setPoint = Make("SetPoint");
    auto* orbit = camObject->AddComponent<CameraLookAt>();
    orbit->SetPoint = setPoint->transform();
    snip::GameObject* head = Make("Head");
    // Level with the camera, whose world place is (0.1, 1.5, -1), so the ray through the middle of
    // the screen meets the box. Its near face is at z = 1.0 - 0.2 = 0.8, where the pivot is
    // expected later.
    head->transform()->SetPosition({0.1f, 1.5f, 1.0f});
    head->AddComponent<snip::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* m = Make("GameManager")->AddComponent<GameManager>();
    m->MainCamParent = pivot->transform();
    m->SetEnabled(false);
    world->EndBuild();
    Tick();

    // A miss: nothing orbits, and the release leaves the camera alone.
    fingerDown = false;
    FingerAt({20.0f, 1900.0f});
    FingerAt({300.0f, 1500.0f});
    EXPECT_FALSE(orbit->IsCut);
    EXPECT_EQ(camObject->transform()->parent(), pivot->transform());
    Release({300.0f, 1500.0f});
    Tick();
    // No orbit began, so there is no earlier pose to give back; a release that restored one anyway
    // would move the camera off 0.1.
    EXPECT_NEAR(camObject->transform()->localPosition().x, 0.1f, kEps);

    // A hit: the camera hangs from the pivot at the hit and turns with the finger.
    fingerDown = false;
    FingerAt({540.0f, 960.0f});
    ASSERT_TRUE(orbit->IsCut);
    EXPECT_EQ(camObject->transform()->parent(), setPoint->transform());
    EXPECT_NEAR(setPoint->transform()->position().z, 0.8f, kEps) << "the pivot is at the hit";
    // The finger goes 200 pixels left and 100 down in one frame. At 0.005 degrees a pixel that is
    // 1 degree of yaw and 0.5 of pitch.
    FingerAt({340.0f, 860.0f});
    const snip::Vector3 turned = setPoint->transform()->eulerAngles();
    EXPECT_NEAR(snip::math::WrapAngle180(turned.x), 100.0f * 0.005f, kEps);
    EXPECT_NEAR(snip::math::WrapAngle180(turned.y), 200.0f * 0.005f, kEps);
    Release({340.0f, 860.0f});
    Tick();
    EXPECT_FALSE(orbit->IsCut);
    EXPECT_EQ(camObject->transform()->parent(), pivot->transform());
    EXPECT_NEAR(camObject->transform()->localPosition().x, 0.1f, kEps) << "back where it was";
    EXPECT_NEAR(camObject->transform()->localEulerAngles().y, 0.0f, kEps);
}

TEST_F(CameraEffectsTest, SpritesFlipEveryFiftiethOfASecondThenRest) {
    world->BeginBuild();
    snip::GameObject* g = world->CreateGameObjectWith<snip::RectTransform>("Loading");
    auto* image = g->AddComponent<snip::Image>();
    auto* anim = g->AddComponent<SpriteAnimation>();
    anim->image = image;
    anim->waitTIme = 0.1f;
    for (const char* n : {"a", "b", "c"}) anim->sprites.push_back(snip::Sprite{n, {8, 8}, ""});
    world->EndBuild();
    // One cycle is 3 x 0.05 s + 0.1 s = 15 frames; the routine starts on the first frame.
    std::string shown;
    for (int k = 0; k < 30; ++k) {
        Tick();
        // One letter is added per frame, with a dash for no sprite, so a late start or a flip one
        // frame off changes the string.
        shown += image->sprite.name.empty() ? "-" : image->sprite.name;
    }
    // A sprite holds for 0.05 s, or 3 frames; the last one also stays through the 0.1 s rest, 3 +
    // 6 = 9 frames.
    EXPECT_EQ(shown, "aaabbbccccccccc" "aaabbbccccccccc");

    // No sprites: it only waits, and never spins inside one frame.
    anim->sprites.clear();
    anim->waitTIme = 0.0f;
    Tick(10);
    // The 30 frames above and these 10 make 40. With no sprites and no wait a cycle takes no time,
    // so a routine that didn't yield would never let Tick return.
    EXPECT_EQ(world->FrameCount(), 40);
}

TEST_F(CameraEffectsTest, SmallAimersFaceTheirTargets) {
    world->BeginBuild();
    snip::GameObject* cam = Make("Rig");
    // A yaw of 90 degrees points the rig along +x, so the label must look along -x.
    cam->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    snip::GameObject* label = Make("Label");
    auto* face = label->AddComponent<CameraFace>();
    face->referenceCamera = cam->transform();
    snip::GameObject* target = Make("Target");
    target->transform()->SetPosition({0.0f, 0.0f, -5.0f});
    snip::GameObject* aimer = Make("Aimer");
    aimer->AddComponent<LookAt>()->LookTrans = target->transform();
    snip::GameObject* posed = Make("RenderCam");
    posed->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* rcam = posed->AddComponent<RCam>();
    world->EndBuild();
    Tick();
    ExpectNearVector(label->transform()->forward(), {-1.0f, 0.0f, 0.0f}, "faces back along the camera's view");
    ExpectNearVector(aimer->transform()->forward(), {0.0f, 0.0f, -1.0f}, "forward at the target");
    ExpectNearVector(posed->transform()->localEulerAngles(), {2.0f, 90.0f, 0.0f}, "posed when enabled");
    rcam->StartGame({0.0f, 0.0f, 0.0f});
    AdvanceSeconds(1.1);
    ExpectNearVector(posed->transform()->localPosition(), {0, 0, 0}, "glided into place");
    posed->SetActive(false);
    // No frame runs between switching back on and the check, so the start position has to be
    // restored by the activation itself.
    posed->SetActive(true);
    ExpectNearVector(posed->transform()->localPosition(), {1.0f, 2.0f, 3.0f}, "back at its start");
    EXPECT_EQ(CameraFace::GetAxis(CameraFace::Axis::back), snip::Vector3(0, 0, -1));
    EXPECT_EQ(CameraFace::GetAxis(CameraFace::Axis::left), snip::Vector3(-1, 0, 0));
}

TEST_F(CameraEffectsTest, APointerOverSomethingKeepsTheObjectUnderIt) {
    world->BeginBuild();
    snip::GameObject* camObject = Make("MainCam");
    camObject->tag = "MainCamera";
    camObject->AddComponent<snip::Camera>();
    // Thin along z, the box stands like a wall before the camera, with its near face at z = -0.05,
    // the depth the marker must take.
    Make("Floor")->AddComponent<snip::BoxCollider>()->size = {10.0f, 10.0f, 0.1f};
    camObject->transform()->SetPosition({0.0f, 0.0f, -3.0f});
    snip::GameObject* marker = Make("Marker");
    marker->AddComponent<SpecifyPosition>();
    world->EndBuild();
    Tick();
    // Only moves the pointer to the middle of the screen; nothing is pressed in this test.
    Move({540.0f, 960.0f});
    Tick(2);
    EXPECT_NEAR(marker->transform()->position().z, -0.05f, kEps) << "no press needed";
}

}  // namespace
}  // namespace snipwell::test
