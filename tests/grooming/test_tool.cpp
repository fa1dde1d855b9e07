/*
 * Drives one grooming tool at a time with a scripted finger and checks what the frames do to its
 * place, sounds, animator, cameras and client. A press on the client selects the tool and shows an
 * indicator, 1.5 s of holding lets it work, and a release sends it back to rest. Remote switches,
 * stored variants and client task flags have to be set before the step that reads them. Loops that
 * build several tools destroy one before making the next, since the cameras and the client are
 * shared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/storage/player_prefs.h"
#include "grooming/plucker.h"
#include "grooming/tool.h"
#include "tests/grooming/tool_fixture.h"

namespace snipwell::test {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const snip::Vector3& a, const snip::Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

TEST_F(ToolTest, APressOnAButtonNeitherMovesTheToolNorStartsIt) {
    MakeTool();
    const snip::Vector3 before = Local();
    PressAndHold(kOnButton, 10);
    ExpectNear(Local(), before, "the tool stays where it rests");
    EXPECT_FALSE(tool->IsTrimmerSelect);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_TRUE(ToolSounds().empty());
    // Two seconds exceed the 1.5 s load time, so a start scheduled by the button press would have
    // fired by now.
    AdvanceSeconds(2.0);
    EXPECT_FALSE(tool->IsCanCut) << "nothing was scheduled";

    Release(kOnButton);
    Tick();
    PressAndHold(kBeside, 5);
    EXPECT_FALSE(tool->IsTrimmerSelect) << "a press that misses the client starts nothing either";
    EXPECT_TRUE(ToolSounds().empty());
}

TEST_F(ToolTest, TheToolWorksOnlyAfterTheFingerStaysDownForLoadTime) {
    struct Case {
        double holdSeconds;
        bool works;
    };
    const Case cases[] = {{1.4, false}, {1.5, true}};
    for (const Case& c : cases) {
        MakeTool();
        const size_t soundsBefore = ToolSounds().size();
        PressAndHold(kOnHead, 1);
        const std::string name = "held " + std::to_string(c.holdSeconds) + " s";
        EXPECT_TRUE(tool->IsTrimmerSelect) << name;
        EXPECT_TRUE(IndicatorShown()) << name;
        EXPECT_NEAR(tool->transform()->position().z, 0.75f, 0.02f) << name << ": the tool sits on the head";
        EXPECT_EQ(ToolSounds().size(), soundsBefore + 1) << name;
        EXPECT_TRUE(tool->toolAnim->GetBool("Press")) << name;
        AdvanceSeconds(c.holdSeconds);
        EXPECT_EQ(tool->IsCanCut, c.works) << name;
        EXPECT_EQ(IndicatorShown(), !c.works) << name << ": the indicator hides when the tool starts";
        EXPECT_EQ(client->Task[0].IsGameStart, c.works) << name;
        Release(kOnHead);
        Tick();
        EXPECT_FALSE(IndicatorShown()) << name;
        EXPECT_FALSE(tool->IsTrimmerSelect) << name;
        EXPECT_FALSE(tool->toolAnim->GetBool("Press")) << name;
        ExpectNear(Local(), Tool::kRestPosition, name + ": back at rest");
        EXPECT_EQ(tool->IsCanCut, c.works) << name << ": the release leaves IsCanCut to the next frame";
        // After the 1.4 s hold this passes the 1.5 s mark, so a start that the release failed to
        // cancel would show here.
        AdvanceSeconds(1.0);
        EXPECT_FALSE(tool->IsCanCut) << name << ": no finger, no work, and a cancelled start stays cancelled";
        EXPECT_FALSE(sound->TrimmerSound->isPlaying()) << name;
        world->DestroyImmediate(tool->gameObject());
        // The flag lives on the client, which outlives the tool; left set, it would show a start
        // in a later case that had none.
        client->Task[0].IsGameStart = false;
    }
}

TEST_F(ToolTest, TheCamerasZoomInOnlyWhenSwitchedOnAndNeverForTheHairSpray) {
    struct Case {
        bool zoom;
        ToolType type;
        bool zooms;
    };
    const Case cases[] = {
        {false, ToolType::Trimmer, false}, {true, ToolType::HairSpray, false}, {true, ToolType::Trimmer, true}};
    for (const Case& c : cases) {
        FirebaseRemoteParameters::Camera_ZoomInOut = c.zoom;
        // Both cameras are shared by the cases, so each one begins from the full field of view.
        mainCam->SetFieldOfView(kFov);
        toolCam->SetFieldOfView(kFov);
        MakeTool(ToolRecipe::Of(c.type));
        const std::string name = std::string(c.zoom ? "zoom on, " : "zoom off, ") + std::to_string(static_cast<int>(c.type));
        PressAndHold(kOnHead, 1);
        AdvanceSeconds(2.1);
        const float zoomed = c.zooms ? 0.8f * kFov : kFov;
        EXPECT_NEAR(mainCam->fieldOfView(), zoomed, kEps) << name;
        EXPECT_NEAR(toolCam->fieldOfView(), zoomed, kEps) << name;
        Release(kOnHead);
        // The way back takes about a second: at 0.5 s the view is midway between 0.8 and 1.0,
        // hence 0.9 with a loose 0.3 of tolerance, and 1.1 s in total brings it home.
        AdvanceSeconds(0.5);
        if (c.zooms) {
            EXPECT_NEAR(mainCam->fieldOfView(), 0.9f * kFov, 0.3f) << name << ": half way back";
        }
        AdvanceSeconds(0.6);
        EXPECT_NEAR(mainCam->fieldOfView(), kFov, kEps) << name;
        EXPECT_NEAR(toolCam->fieldOfView(), kFov, kEps) << name;
        world->DestroyImmediate(tool->gameObject());
    }
}

TEST_F(ToolTest, TheFirstEnablingPlacesTheToolBesideTheRestByLevelKind) {
    for (bool surprise : {false, true}) {
        client->IsSurpriseMeLevel = surprise;
        MakeTool();
        const std::string name = surprise ? "surprise level" : "other level";
        // The first enabling shifts the tool 0.08 to one side, negative on a surprise level;
        // IsOnce records that this has happened.
        ExpectNear(Local(), {surprise ? -0.08f : 0.08f, -0.1f, 0.5f}, name);
        EXPECT_TRUE(tool->IsOnce);
        EXPECT_EQ(tool->transform()->parent(), mainCam->transform()) << name << ": attached to the camera";
        tool->SetEnabled(false);
        tool->SetEnabled(true);
        ExpectNear(Local(), Tool::kRestPosition, name + ": every later enabling rests at x 0");
        tool->gameObject()->SetActive(false);
        tool->gameObject()->SetActive(true);
        ExpectNear(Local(), Tool::kRestPosition, name);
        world->DestroyImmediate(tool->gameObject());
    }
}

TEST_F(ToolTest, EveryEnablingRaisesTheDistortionStrengthAgain) {
    FirebaseRemoteParameters::Deform_Multiplier = 10.0f;
    FirebaseRemoteParameters::Deform_OnOff = true;
    MakeTool(ToolRecipe().WithDeform(2.0f));
    snip::GameObject* deform = tool->DeformGO.Get();
    auto material = deform->GetComponent<snip::Renderer>()->material();
    // With the multiplier at 10 an enabling scales the strength by 1.1, so 2.0 becomes 2.2 and
    // then 2.42. It compounds because the new value starts from the last one, not from the
    // original 2.0, so repeated toggling keeps raising it.
    EXPECT_NEAR(material->GetFloat("_BumpAmt"), 2.2f, kEps);
    EXPECT_FALSE(deform->activeSelf()) << "hidden until a press";
    tool->SetEnabled(false);
    tool->SetEnabled(true);
    EXPECT_NEAR(material->GetFloat("_BumpAmt"), 2.0f * 1.21f, kEps);

    PressAndHold(kOnHead, 2);
    EXPECT_TRUE(deform->activeSelf()) << "shown while pressing";
    Release(kOnHead);
    Tick();
    EXPECT_FALSE(deform->activeSelf());

    // The switch is turned off after the tool was built, which shows that it is read at press time
    // or later.
    FirebaseRemoteParameters::Deform_OnOff = false;
    PressAndHold(kOnHead, 2);
    EXPECT_FALSE(deform->activeSelf()) << "switched off remotely";
}

TEST_F(ToolTest, AToolHeldHighRollsTheNeckOneDegreeAFrameUpToTwentyFive) {
    client->Task[0].IsNeckMovementNeed = true;
    MakeTool();
    // The first held frame lifts the tool to its high place and adds no roll, so the ten frames
    // that follow give 10 degrees.
    PressAndHold(kHighOnHead, 1);
    ASSERT_GE(Local().y, 0.07f) << "the finger holds the tool high";
    Tick(10);
    const snip::Vector3 rolled = client->Neck->localEulerAngles();
    EXPECT_NEAR(rolled.z, 10.0f, 0.01f) << "one degree per held frame";
    // A small negative tilt can read back as an angle near 360, so it is wrapped to the range
    // around zero before the comparison.
    EXPECT_NEAR(snip::math::WrapAngle180(rolled.x), Local().x * -20.0f, 0.05f) << "tilt follows the sideways place";
    // Fifty frames in all would give 50 degrees without the limit.
    Tick(40);
    EXPECT_NEAR(client->Neck->localEulerAngles().z, 25.0f, 0.01f) << "never beyond 25";
    EXPECT_GE(tool->zDiff, 0.0f);

    Release(kHighOnHead);
    AdvanceSeconds(1.1);
    ExpectNear(client->Neck->localEulerAngles(), {0, 0, 0}, "the neck turns back when the finger lifts");

    client->Task[0].IsNeckMovementNeed = false;
    PressAndHold(kHighOnHead, 20);
    ExpectNear(client->Neck->localEulerAngles(), {0, 0, 0}, "tasks without neck movement leave the neck");
}

TEST_F(ToolTest, DuringAWaxTaskTheWorkingVolumeGrowsWhileTheFingerIsHeld) {
    client->Task[0].taskType = TaskType::Wax;
    MakeTool(ToolRecipe::Of(ToolType::Wax, TaskType::Wax));
    snip::Transform* volume = tool->DetectMesh->transform();
    PressAndHold(kOnHead, 1);
    Tick(100);
    // The pressing frame adds nothing: 100 frames at 0.0001 each give 1.01, and the 50 after the
    // move bring it to 1.015. The tolerance of 1e-5 is a tenth of one frame's growth, so a single
    // frame too many would fail.
    EXPECT_NEAR(volume->localScale().x, 1.0f + 100 * 0.0001f, 1e-5f);
    Move(kBeside);
    Tick(50);
    EXPECT_NEAR(volume->localScale().y, 1.0f + 150 * 0.0001f, 1e-5f) << "held off the client it grows too";
    Release(kBeside);
    Tick(30);
    EXPECT_NEAR(volume->localScale().z, 1.0f + 150 * 0.0001f, 1e-5f) << "not after the release";
}

TEST_F(ToolTest, TheSecondPluckCompletesTheTaskTheFirstOnlyOpensThePlucker) {
    UIManager* ui = AddScreens();
    MakeTool(ToolRecipe::Of(ToolType::Plucker, TaskType::Wax));
    // The tweezers on the head hold a hair; opening lets it go and opens their box again.
    world->BeginBuild();
    snip::GameObject* tips = Make("Tips", tool->MainTool.Get());
    auto* tipsBox = tips->AddComponent<snip::BoxCollider>();
    // A closed box and a visible hair stand for a full grip, so opened() turns true when both have
    // changed.
    tipsBox->SetEnabled(false);
    auto* plucker = tips->AddComponent<Plucker>();
    snip::GameObject* hair = Make("HeldHair");
    plucker->Firsthair = hair;
    world->EndBuild();
    auto opened = [&] { return tipsBox->enabled() && !hair->activeSelf(); };
    snip::GameObject* hint = ui->gameplayScreen->SwipePluckTut.Get();
    // Gripped at the client: the finger pulls the tool down and back until the hair is out.
    tool->IsPlucking = true;
    tool->transform()->SetLocalPosition({0.0f, -0.001f, 0.6f});
    int pulls = 0;
    // From -0.001, eleven pulls reach -0.0285 and the twelfth -0.031, the first past -0.03. The
    // bound of 100 ends the loop if the count fails to rise.
    while (tool->pluckCount == 0 && pulls < 100) {
        tool->Plucking();
        ++pulls;
    }
    EXPECT_EQ(pulls, 12) << "0.0025 a pull down to -0.03";
    EXPECT_FALSE(tool->IsPlucking) << "the tool follows the finger again";
    EXPECT_TRUE(opened()) << "the plucked hair let go of the tweezers";
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(ui->GoodProgress, 0.0f);
    EXPECT_TRUE(tool->gameObject()->activeSelf());

    // The first pluck hid the hint and opened the box, so both are put back; otherwise the checks
    // below would see what that pluck left behind.
    hint->SetActive(true);
    tipsBox->SetEnabled(false);
    tool->IsPlucking = true;
    tool->transform()->SetLocalPosition({0.0f, -0.001f, 0.6f});
    while (tool->pluckCount == 1) tool->Plucking();
    EXPECT_FALSE(tipsBox->enabled()) << "the second pluck does not open again";
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(ui->GoodProgress, 1.0f) << "the task is complete";
    EXPECT_FALSE(tool->gameObject()->activeSelf()) << "the finished tool hides";
}

TEST_F(ToolTest, WhileGrippedTheToolIgnoresTheFinger) {
    MakeTool(ToolRecipe::Of(ToolType::Trimmer, TaskType::Pimple));
    tool->IsPlucking = true;
    const snip::Vector3 before = Local();
    PressAndHold(kOnHead, 100);
    ExpectNear(Local(), before, "frozen");
    EXPECT_FALSE(tool->IsTrimmerSelect);
    EXPECT_FALSE(tool->IsCanCut);
}

TEST_F(ToolTest, TheStoredVariantIsShownAndItsAnimatorTakesThePress) {
    // The stored index is written before the tool is built, since the tool picks its variant while
    // it comes up.
    snip::PlayerPrefs::SetInt("Trimmer_item", 2);
    MakeTool(ToolRecipe().WithVariants(4, "Trimmer_item"));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(tool->toolsOption[static_cast<size_t>(k)]->activeSelf(), k == 2) << "variant " << k;
    snip::Animator* third = tool->toolsOption[2]->GetComponent<snip::Animator>();
    EXPECT_EQ(tool->toolAnim.Get(), third);
    PressAndHold(kOnHead, 2);
    EXPECT_TRUE(third->GetBool("Press"));
    EXPECT_TRUE(tool->gameObject()->GetComponent<snip::Animator>()->History().empty())
        << "the template's own animator is no longer used";
    world->DestroyImmediate(tool->gameObject());

    // Four variants have indices 0 to 3, so 7 is out of range; the tool shows the first and logs a
    // warning instead of indexing past the list.
    snip::PlayerPrefs::SetInt("Trimmer_item", 7);
    MakeTool(ToolRecipe().WithVariants(4, "Trimmer_item"));
    EXPECT_TRUE(tool->toolsOption[0]->activeSelf()) << "an index past the variants falls back to the first";
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "stored variant 7"));
}

TEST_F(ToolTest, TheSprayTakesThePaintAndTheCutHairTheClientsColour) {
    MakeTool(ToolRecipe::Of(ToolType::HairSpray, TaskType::HairColor));
    // Two client colours are kept apart: PaintColor goes to the spray and StartColor to the cut
    // hair, and UpdateSprayColor later replaces the spray's.
    EXPECT_EQ(tool->sprayPS->main.startColor.color(), client->PaintColor);
    EXPECT_EQ(tool->HairPs->main.startColor.color(), client->StartColor);
    EXPECT_EQ(tool->fov, kFov);
    const snip::Color picked(0.2f, 0.3f, 0.9f, 1.0f);
    tool->UpdateSprayColor(picked);
    EXPECT_EQ(tool->sprayPS->main.startColor.color(), picked);

    // A colour tool pushes its head forward while pressed and sprays once it works.
    PressAndHold(kOnHead, 2);
    ExpectNear(tool->MainTool->localPosition(), {0.0f, -0.127f, -0.1f}, "pressed");
    AdvanceSeconds(1.5);
    EXPECT_TRUE(tool->sprayPS->isPlaying());
    Release(kOnHead);
    Tick();
    ExpectNear(tool->MainTool->localPosition(), {0.0f, -0.127f, 0.0f}, "released");
    EXPECT_FALSE(tool->sprayPS->isEmitting());
}

TEST_F(ToolTest, TheRigTurnsByTheFingersSideWhenTheFingerMissesARotatableClient) {
    client->Task[0].IsNeedToRotate = true;
    MakeTool();
    // The press begins on the client and then slides off it with the finger still down; the frame
    // on the head adds no turn.
    PressAndHold(kOnHead, 1);
    Move({100.0f, 1800.0f});
    Tick(10);
    EXPECT_NEAR(rig->localEulerAngles().y, 15.0f, 0.01f) << "left half: +1.5 degrees a frame";
    Move({1000.0f, 1800.0f});
    // Turning adds to the angle already reached: 10 * 1.5 = 15, then 4 * 1.5 back leaves 9.
    Tick(4);
    EXPECT_NEAR(rig->localEulerAngles().y, 9.0f, 0.01f) << "right half: -1.5 degrees a frame";
}

TEST_F(ToolTest, ThePimpleToolPressesOnlyWhenTheFingerMoves) {
    client->Task[0].taskType = TaskType::Pimple;
    MakeTool(ToolRecipe::Of(ToolType::Pimple, TaskType::Pimple));
    // Called directly, with no finger down. The tool still stands where the first enabling put it,
    // at (0.08, -0.1, 0.5), and the push adds 0.05 to z.
    tool->PimplePush();
    ExpectNear(tool->MainTool->parent()->localPosition(), {0.08f, -0.1f, 0.55f}, "pushed along z");
    EXPECT_EQ(ToolSounds(), std::vector<std::string>{"pimple"});
    // The head here has no PimpleCollider, so both calls have nothing to act on and log a warning
    // instead.
    tool->PimpleDone();
    tool->OpenPimpleTool();
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the head has no PimpleCollider to open"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the head has no PimpleCollider to finish the pimple"));
}

}  // namespace
}  // namespace snipwell::test
