/*
 * Drives a loaded client frame by frame and checks what shows on it: blend shape weights on face
 * and beard, vertex colours of the work area and the paint meshes, and vertex velocities of a soft
 * body. A test loads a recipe, or lets Seat bring the client to the chair, then calls the client
 * and ticks the world, because expressions, mouth, blink and recolouring advance with frames.
 * Where only the order of values matters, per-frame samples go through Distinct; durations are
 * counted in frames, at 60 a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"
#include "game/client_look.h"
#include "grooming/skin_mesh_deform.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {
namespace {

using snip::Color;
using snip::Handle;
using snip::SkinnedMeshRenderer;

constexpr Color kHighlight{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kNormal{0.3f, 0.4f, 0.5f, 1.0f};
// Differs from the alpha 1 of both blink colours, so a blink that copied a whole colour instead of
// only its RGB would be noticed.
constexpr float kAreaAlpha = 0.35f;
const snip::Vector2 kFinger{540.0f, 960.0f};

// Leaves alpha out on purpose: the work area keeps its own alpha while its RGB changes, so a full
// comparison with kHighlight or kNormal would fail.
bool SameRgb(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f;
}

/// Collapses a per-frame trace into the values it passed through.
std::vector<float> Distinct(const std::vector<float>& trace) {
    std::vector<float> out;
    // Drops only repeats that follow each other, so 0, 0, 10, 10, 0 becomes 0, 10, 0 and a value
    // that comes back later is still seen.
    for (float v : trace)
        if (out.empty() || out.back() != v) out.push_back(v);
    return out;
}

ClientRecipe LookRecipe(std::vector<TaskType> tasks = {TaskType::HairCut}) {
    ClientRecipe recipe;
    recipe.name = "Looked";
    recipe.realLook = true;
    recipe.tasks = std::move(tasks);
    return recipe;
}

class ClientLookTest : public ClientTest {
  protected:
    /// A beard with the face's four shapes, worn by the client.
    Handle<SkinnedMeshRenderer> GiveBeard() {
        auto* beard =
            world->CreateGameObject("Beard", client->transform())->AddComponent<SkinnedMeshRenderer>();
        beard->SetSharedMesh(BoxMesh("Beard", 4));
        client->BeardSM = beard;
        return beard;
    }
    /// Runs until the expression is over, tracing shape `shape` of `r` every frame.
    std::vector<float> TraceExpression(const Handle<SkinnedMeshRenderer>& r, int shape) {
        std::vector<float> trace;
        // At least one frame is traced even when nothing runs, so callers may use back() on the
        // result. The cap of 600 frames, ten seconds, ends the loop if the flag never clears.
        for (int k = 0; k < 600 && (client->IsExpressionRunning || k == 0); ++k) {
            Tick();
            trace.push_back(r->GetBlendShapeWeight(shape));
        }
        return trace;
    }

    /// Seats a client whose work area carries translucent colours, with known blink colours.
    void Seat(const ClientRecipe& recipe) {
        Load({recipe});
        ToWaiting();
        client->HightLightColor = kHighlight;
        client->StartColor = kNormal;
        // A recipe without work areas gives a null mesh, which is skipped so that such a client
        // can be seated too.
        if (const TaskDetails* task = client->CurrentTaskDetails())
            if (std::shared_ptr<snip::Mesh> area = WorkAreaMesh(*task))
                area->SetColors(std::vector<Color>(area->vertices().size(), Color(0, 0, 0, kAreaAlpha)));
        client->GoToChair();
        ASSERT_TRUE(RunUntil([this] { return client->State() == LevelState::Working; }));
    }
    // Needs a current task, and Highlighted and Normal also need a work area with colours, since
    // they read its first vertex without a check. One vertex stands for the whole area there.
    std::shared_ptr<snip::Mesh> Area() const { return WorkAreaMesh(*client->CurrentTaskDetails()); }
    bool Highlighted() const { return SameRgb(Area()->colors().front(), kHighlight); }
    bool Normal() const { return SameRgb(Area()->colors().front(), kNormal); }
};

// ---------------------------------------------------------------- expressions

struct ExpressionCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters, digits or underscores.
    const char* what;
    void (Client::*play)();
    int shape;
};

class ExpressionTest : public ClientLookTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(ExpressionTest, RisesHoldsFallsAndRestsAtTenOnFaceAndBeard) {
    const ExpressionCase& c = GetParam();
    Load({LookRecipe()});
    Handle<SkinnedMeshRenderer> beard = GiveBeard();
    (client.Get()->*c.play)();
    EXPECT_TRUE(client->IsExpressionRunning);
    // Taken after the expression was asked for and before the first tick, so the difference at the
    // end covers the whole rise, hold and fall.
    const int64_t start = world->FrameCount();
    const std::vector<float> face = TraceExpression(client->faceSkin, c.shape);

    std::vector<float> expected;
    // The two loops together give 0, 10, ... 90, 100, 90, ... 10. The peak comes from the second
    // loop, so it is listed once, just as Distinct folds the long hold into one entry.
    for (int w = 0; w <= 90; w += 10) expected.push_back(static_cast<float>(w));
    for (int w = 100; w >= 10; w -= 10) expected.push_back(static_cast<float>(w));
    EXPECT_EQ(Distinct(face), expected);
    EXPECT_FALSE(client->IsExpressionRunning);
    // The resting weight is 10, not 0, so a face that has played an expression differs from one
    // that never did.
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(c.shape), 10.0f);
    EXPECT_EQ(beard->GetBlendShapeWeight(c.shape), 10.0f);
    // About 0.1 s up, 1 s held, 0.1 s down, one frame per 0.01 s step at 60 frames a second.
    EXPECT_NEAR(static_cast<double>(world->FrameCount() - start), 82.0, 3.0);
    // Covers shape 3 as well, the mouth that lip-sync moves, which an expression must leave alone.
    for (int other = 0; other < 4; ++other) {
        if (other == c.shape) continue;
        EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(other), 0.0f) << "shape " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, ExpressionTest,
                         ::testing::Values(ExpressionCase{"Smile", &Client::Smile, 0},
                                           ExpressionCase{"Sad", &Client::Sad, 1},
                                           ExpressionCase{"Angry", &Client::Angry, 2}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(ClientLookTest, AnExpressionAskedForWhileOneRunsIsIgnoredWhateverItIs) {
    Load({LookRecipe()});
    client->Smile();
    // Five frames leave the smile still rising, so the three calls that follow all arrive while it
    // runs.
    Tick(5);
    client->Smile();
    client->Sad();
    client->Angry();
    const std::vector<float> happy = TraceExpression(client->faceSkin, 0);
    // The trace starts in the middle of the rise, so only its last value is compared and not the
    // full series.
    EXPECT_EQ(Distinct(happy).back(), 10.0f);
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(2), 0.0f);
    // Once it is over the next one plays.
    client->Sad();
    EXPECT_TRUE(client->IsExpressionRunning);
    TraceExpression(client->faceSkin, 1);
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(1), 10.0f);
}

TEST_F(ClientLookTest, ATaskWithoutFaceExpressionsKeepsTheFaceStill) {
    Load({LookRecipe()});
    client->CurrentTaskDetails()->NoFaceExpression = true;
    client->Smile();
    client->Angry();
    EXPECT_FALSE(client->IsExpressionRunning);
    // Longer than a whole expression of about 82 frames. One that had slipped through would have
    // finished by now and left its shape at 10.
    AdvanceSeconds(2.0);
    for (int shape = 0; shape < 4; ++shape) EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(shape), 0.0f);
}

// ---------------------------------------------------------------- lip-sync

TEST_F(ClientLookTest, LipSyncOpensAndClosesAtRandomIntervalsUntilStopped) {
    Load({LookRecipe()});
    client->StartLipSyncing();
    // A second start while the mouth moves must not add a second, out-of-step mouth.
    Tick(3);
    client->StartLipSyncing();
    EXPECT_TRUE(client->IsLip);
    std::vector<int64_t> changes;
    float last = client->faceSkin->GetBlendShapeWeight(3);
    // The mouth is wide open from the start, so the first change seen in the loop is a closing.
    EXPECT_EQ(last, 100.0f);
    for (int k = 0; k < 5 * 60; ++k) {
        Tick();
        const float now = client->faceSkin->GetBlendShapeWeight(3);
        if (now != last) changes.push_back(world->FrameCount());
        last = now;
    }
    // With at most 19 frames between changes, 300 frames hold at least 15 of them (300 / 19 =
    // 15.8).
    ASSERT_GE(changes.size(), 15u);
    for (size_t k = 1; k < changes.size(); ++k) {
        // Two mouths running out of step would show up here as gaps shorter than 6 frames. The
        // loop starts at 1 because the first change has no earlier one to measure from.
        const int64_t gap = changes[k] - changes[k - 1];
        EXPECT_GE(gap, 6) << "change " << k;
        EXPECT_LE(gap, 19) << "change " << k;
    }
    client->StopLipSyncing();
    EXPECT_FALSE(client->IsLip);
    // Read without a tick in between: stopping closes the mouth at once, whatever phase it was in.
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(3), 0.0f);
    // A second is more than three of the longest gaps, so a routine that was still alive would
    // reopen the mouth within it.
    for (int k = 0; k < 60; ++k) {
        Tick();
        EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(3), 0.0f) << "frame " << k;
    }
}

TEST_F(ClientLookTest, ASpecialClientDoesNotLipSync) {
    ClientRecipe recipe = LookRecipe();
    recipe.special = true;
    Load({recipe});
    client->StartLipSyncing();
    EXPECT_FALSE(client->IsLip);
    AdvanceSeconds(1.0);
    EXPECT_EQ(client->faceSkin->GetBlendShapeWeight(3), 0.0f);
}

// ---------------------------------------------------------------- the work-area blink

TEST_F(ClientLookTest, TheWorkAreaBlinksFromTheHighlightKeepingItsAlpha) {
    Seat(LookRecipe());
    Tick();
    EXPECT_TRUE(Highlighted());
    for (const Color& c : Area()->colors()) EXPECT_FLOAT_EQ(c.a, kAreaAlpha);
    std::vector<float> phase;
    for (int k = 0; k < 120; ++k) {
        Tick();
        // The -1 marks a colour that is neither of the two. It would appear in passes as an extra
        // entry and fail the comparison.
        phase.push_back(Highlighted() ? 1.0f : Normal() ? 0.0f : -1.0f);
    }
    // Half a second of each, starting with the rest of the first highlight.
    const std::vector<float> passes = Distinct(phase);
    // The 120 frames span four half periods of 30, and part of the first highlight is already
    // spent, so the window just reaches a fifth phase.
    EXPECT_EQ(passes, (std::vector<float>{1, 0, 1, 0, 1}));
    // Checked again after both colours have been painted several times, as a drift in alpha would
    // only show then.
    for (const Color& c : Area()->colors()) EXPECT_FLOAT_EQ(c.a, kAreaAlpha);
}

TEST_F(ClientLookTest, AHeldFingerShowsTheNormalColourAndALiftBlinksAgainFromTheHighlight) {
    Seat(LookRecipe());
    Tick(3);
    ASSERT_TRUE(Highlighted());
    world->Scripted().Press(kFinger);
    Tick();
    EXPECT_TRUE(client->IsToolSelect);
    EXPECT_TRUE(Normal());
    // Four half periods long, so a blink that kept running under the finger would turn the area to
    // the highlight at least once.
    for (int k = 0; k < 120; ++k) {
        Tick();
        ASSERT_TRUE(Normal()) << "held frame " << k;
    }
    world->Scripted().Release(kFinger);
    Tick();
    EXPECT_FALSE(client->IsToolSelect);
    EXPECT_TRUE(Highlighted());
}

TEST_F(ClientLookTest, QuickTapsLeaveOneBlinkInWholeHalfPeriods) {
    Seat(LookRecipe());
    auto* look = client->gameObject()->GetComponent<ClientLook>();
    // Taps shorter than the half period lift the finger before the old blink has seen it go
    // down; each lift starts the blink afresh instead of piling up another one.
    for (int tap = 0; tap < 5; ++tap) {
        // A round is 11 + 2 = 13 frames. Without a restart, the 39 frames up to the third tap
        // would already have outlasted a 30-frame highlight.
        Tick(11);
        world->Scripted().Press(kFinger);
        world->Scripted().Release(kFinger);
        Tick(2);
        EXPECT_TRUE(Highlighted()) << "tap " << tap;
    }
    // A lift that added a routine without ending the old one would leave more than one here after
    // five taps.
    EXPECT_EQ(look->RoutineCount(), 1u);
    // Lengths in frames of the finished phases. The phase still running when the loop ends is
    // never added.
    std::vector<int> runs;
    bool lastLit = Highlighted();
    int run = 1;
    for (int k = 0; k < 180; ++k) {
        Tick();
        const bool lit = Highlighted();
        if (lit == lastLit) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
        }
        lastLit = lit;
    }
    ASSERT_GE(runs.size(), 4u);
    // The first run is left out because it was already under way when counting began. The
    // tolerance of one frame allows for rounding of the half second.
    for (size_t k = 1; k < runs.size(); ++k) EXPECT_NEAR(runs[k], 30, 1) << "phase " << k;
}

TEST_F(ClientLookTest, StoppingTheBlinkLeavesTheNormalColour) {
    Seat(LookRecipe());
    Tick(3);
    client->StopBlinking();
    EXPECT_TRUE(Normal());
    for (int k = 0; k < 90; ++k) {
        Tick();
        ASSERT_TRUE(Normal()) << "frame " << k;
    }
}

TEST_F(ClientLookTest, ATaskWithoutAWorkAreaNeverBlinks) {
    ClientRecipe recipe = LookRecipe();
    recipe.workAreas = false;
    Seat(recipe);
    auto* look = client->gameObject()->GetComponent<ClientLook>();
    ASSERT_NE(look, nullptr);
    Tick();
    EXPECT_EQ(look->RoutineCount(), 0u);
    world->Scripted().Press(kFinger);
    Tick(3);
    // A lift is what restarts the blink elsewhere, so it is the moment when a routine could
    // wrongly appear without an area.
    world->Scripted().Release(kFinger);
    Tick(3);
    EXPECT_EQ(look->RoutineCount(), 0u);
    look->HideCutArea();  // nothing to paint, nothing to fail
}

// ---------------------------------------------------------------- recolouring

struct RecolourCase {
    const char* what;
    bool filter;
    bool skinned;
};

class RecolourTest : public ClientLookTest, public ::testing::WithParamInterface<RecolourCase> {};

TEST_P(RecolourTest, ACompletedColourTaskPaintsItsMeshASecondLater) {
    const RecolourCase& c = GetParam();
    Seat(LookRecipe({TaskType::HairColor}));
    const Color before{0.1f, 0.1f, 0.1f, 0.6f};
    const Color paint{0.7f, 0.2f, 0.9f, 0.8f};
    client->PaintColor = paint;
    std::shared_ptr<snip::Mesh> filterMesh = BoxMesh("Paint filter", 0);
    std::shared_ptr<snip::Mesh> skinnedMesh = BoxMesh("Paint skinned", 0);
    // Both meshes get the old colour in every case, so the one that is not attached to the client
    // shows that nothing else painted it.
    for (const auto& m : {filterMesh, skinnedMesh}) m->SetColors(std::vector<Color>(8, before));
    if (c.filter) {
        auto* f = world->CreateGameObject("PaintMF")->AddComponent<snip::MeshFilter>();
        f->SetSharedMesh(filterMesh);
        client->PaintMF = f;
    }
    if (c.skinned) {
        auto* r = world->CreateGameObject("PaintSMR")->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(skinnedMesh);
        client->PaintSMR = r;
    }
    client->AutoComplete();
    // Together with the 0.2 s further down this brackets the delay: nothing at 0.9 s, painted by
    // 1.1 s.
    AdvanceSeconds(0.9);
    // The filter's colour is read through PaintMF->mesh() when there is a filter, while the
    // skinned colour is read from the shared mesh itself, so the paint has to land on that one.
    auto colourOf = [&](bool filter) {
        if (filter && client->PaintMF) return client->PaintMF->mesh()->colors().front();
        return (filter ? filterMesh : skinnedMesh)->colors().front();
    };
    EXPECT_FALSE(SameRgb(colourOf(true), paint));
    AdvanceSeconds(0.2);
    const Color filterNow = colourOf(true), skinnedNow = colourOf(false);
    // The plain mesh wins when there are both; alpha is painted too.
    EXPECT_EQ(SameRgb(filterNow, paint) && filterNow.a == paint.a, c.filter);
    // In the case with both meshes the skinned one must keep its old colour.
    EXPECT_EQ(SameRgb(skinnedNow, paint) && skinnedNow.a == paint.a, c.skinned && !c.filter);
    EXPECT_EQ(log.Contains(snip::LogLevel::Warning, "has no paint mesh"), !c.filter && !c.skinned);
}

INSTANTIATE_TEST_SUITE_P(PaintMeshes, RecolourTest,
                         ::testing::Values(RecolourCase{"Filter", true, false},
                                           RecolourCase{"Skinned", false, true},
                                           RecolourCase{"Both", true, true},
                                           RecolourCase{"Neither", false, false}),
                         [](const auto& param) { return std::string(param.param.what); });

// ---------------------------------------------------------------- the soft-body push

TEST_F(ClientLookTest, ToolContactPushesTheSoftBodyOnEverySecondCall) {
    Load({LookRecipe()});
    auto* soft = client->faceSkin->gameObject()->AddComponent<SkinMeshDeform>();
    client->DeformGO.emplace_back(soft);
    Tick();
    ASSERT_TRUE(soft->IsSet);
    // Sums the lengths rather than the vectors, so pushes in opposite directions cannot cancel
    // out.
    auto speed = [&] {
        float sum = 0.0f;
        for (const snip::Vector3& v : soft->vertexVelocities) sum += glm::length(v);
        return sum;
    };
    const snip::Vector3 at = soft->transform()->position() + snip::Vector3(0.0f, 0.0f, 0.2f);
    std::vector<bool> pushed;
    // No frame passes between the calls, so it is the number of calls, not time, that decides
    // which ones push.
    for (int call = 0; call < 6; ++call) {
        // Velocities only grow within a call; springs act between frames.
        const float before = speed();
        client->DeformMesh(at);
        pushed.push_back(speed() > before + 1e-7f);
    }
    EXPECT_EQ(pushed, (std::vector<bool>{false, true, false, true, false, true}));
}

}  // namespace
}  // namespace snipwell::test
