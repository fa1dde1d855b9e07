/*
 * Runs the customer model, its eye blinks, its clothing colours and the slider-driven chair
 * through simulated frames and checks the visible outcome: blend shape weights, vertex colours,
 * active objects and transforms. Scenes are put together by hand, with component fields filled in
 * before the frame that first uses them, and Tick() or AdvanceSeconds() then lets the timed
 * routines run. CustomerModelTest starts from one fully equipped model, while ClothesTest
 * registers a small GameData whose colour lists the garment components draw from. The last test
 * reads the client templates from data/clients.json instead and inspects the trees they
 * instantiate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/client.h"
#include "game/client_look.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "grooming/chair_controller.h"
#include "grooming/customer.h"
#include "grooming/customer_anim.h"
#include "grooming/shirt_color.h"
#include "grooming/skin_mesh_deform.h"
#include "grooming/suit_color.h"
#include "grooming/tool.h"
#include "grooming/tshirt_color.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

using snip::Color;
using snip::GameObject;
using snip::Handle;
using snip::SkinnedMeshRenderer;
using snip::Vector3;

// Seconds in one frame at 60 frames a second, the rate the frame arithmetic below relies on.
constexpr float kStep60 = 1.0f / 60.0f;
const snip::Vector2 kFinger{540.0f, 960.0f};

/// A quad with `shapes` blend shapes.
std::shared_ptr<snip::Mesh> ShapedMesh(const std::string& name, int shapes) {
    // Each shape has a single frame at weight 100 that lifts all four vertices by 0.01, so weights
    // run from 0 to 100. With `shapes` at 0 the result is a plain quad, as the cutting area uses.
    auto mesh = snip::Mesh::Create(name);
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetTriangles(std::vector<int>{0, 2, 1, 1, 2, 3});
    const std::vector<Vector3> up(4, Vector3(0.0f, 0.01f, 0.0f));
    for (int s = 0; s < shapes; ++s) mesh->AddBlendShapeFrame("shape " + std::to_string(s), 100.0f, up);
    return mesh;
}

// Alpha is left out on purpose: the marked area keeps its own alpha of 0.25 while the colours it
// is compared with have alpha 1, so a full comparison would never match.
bool SameRgb(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f;
}

class CustomerTest : public GameTest {
  protected:
    // Without a parent the object is placed at the top level. The mesh is built for this renderer
    // alone, so weights and shapes of one face or beard do not touch another.
    SkinnedMeshRenderer* Skinned(const std::string& name, int shapes, snip::Transform* parent = nullptr) {
        auto* r = world->CreateGameObject(name, parent)->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMesh(ShapedMesh(name, shapes));
        return r;
    }
    /// Frames (from now) at which shape `shape` of `r` closes (goes to 100), over `seconds`.
    std::vector<int64_t> Closings(const SkinnedMeshRenderer* r, int shape, double seconds,
                                  int64_t* closedFrames) {
        std::vector<int64_t> out;
        const int64_t start = world->FrameCount();
        // Starting from the current weight means a shape that is already shut is not counted as a
        // closing on the first frame.
        float last = r->GetBlendShapeWeight(shape);
        int64_t closedSince = -1;
        const int frames = static_cast<int>(seconds * 60.0);
        for (int k = 0; k < frames; ++k) {
            Tick();
            const float now = r->GetBlendShapeWeight(shape);
            // Only the step into 100 counts, not the frames spent there. The exact comparison
            // works because a blink jumps straight to its end value.
            if (now == 100.0f && last != 100.0f) {
                out.push_back(world->FrameCount() - start);
                closedSince = world->FrameCount();
            }
            // Needs a direct drop from 100 to 0 between two frames. Shut on frame 1 and open on
            // frame 7 gives 6; with several blinks the last one's length remains.
            if (now == 0.0f && last == 100.0f && closedFrames)
                *closedFrames = world->FrameCount() - closedSince;
            last = now;
        }
        return out;
    }
    /// Checks the gaps between closings are whole seconds from `low` to `high` (plus the 0.1 s
    /// closed), and that the draws reach both ends.
    static void ExpectWholeGaps(const std::vector<int64_t>& closings, int low, int high) {
        // Ten closings give at least nine gaps to judge. A failed ASSERT here leaves only this
        // helper, so the calling test goes on to its next statement.
        ASSERT_GE(closings.size(), 10u);
        std::set<int> seen;
        for (size_t k = 1; k < closings.size(); ++k) {
            // Closings are measured shut to shut, so a gap holds the 0.1 s closed time as well as
            // the wait. 366 frames apart is 6.1 s, and taking off 0.1 leaves a wait of 6 s.
            const double gap = static_cast<double>(closings[k] - closings[k - 1]) * kStep60 - 0.1;
            const int whole = static_cast<int>(std::lround(gap));
            // A wait can only end on a frame, so a frame and a half (0.025 s) of drift is
            // accepted. A wait drawn as a fraction, such as 6.4 s, would still fail.
            EXPECT_NEAR(gap, whole, 1.5 * kStep60) << "gap " << k;
            EXPECT_GE(whole, low) << "gap " << k;
            EXPECT_LE(whole, high) << "gap " << k;
            seen.insert(whole);
        }
        // The range checks alone would pass if one end were never drawn, so the run must be long
        // enough for both ends to turn up.
        EXPECT_TRUE(seen.count(low) && seen.count(high)) << "both ends are drawn";
    }
};

// ---------------------------------------------------------------- eye blinks

TEST_F(CustomerTest, CustomerAnimBlinksAtOnceThenEverySixToNineWholeSeconds) {
    SkinnedMeshRenderer* face = Skinned("Eyes", 1);
    world->CreateGameObject("Anim")->AddComponent<CustomerAnim>()->skinned = face;
    int64_t closed = 0;
    // With gaps of at most 9.1 s, 200 s hold more than twenty closings, well above the ten that
    // ExpectWholeGaps asks for.
    const std::vector<int64_t> closings = Closings(face, 0, 200.0, &closed);
    ASSERT_FALSE(closings.empty());
    EXPECT_EQ(closings.front(), 1) << "the first blink comes on the first frame";
    // 0.1 s is 6 frames at 60 a second; one frame either way covers rounding to frame ends.
    EXPECT_NEAR(static_cast<double>(closed), 6.0, 1.0) << "eyes stay shut 0.1 s";
    ExpectWholeGaps(closings, 6, 9);
}

TEST_F(CustomerTest, CustomerBlinksEveryThreeToSixWholeSeconds) {
    GameObject* model = world->CreateGameObject("Model");
    auto* customer = model->AddComponent<Customer>();
    customer->CustomerFaceAnim = Skinned("Face", 4, model->transform());
    // Shape 0 is the blink on the four-shape face; shapes 1 to 3 are the expressions tested
    // further down. The null pointer skips measuring the closed time.
    const std::vector<int64_t> closings = Closings(customer->CustomerFaceAnim.Get(), 0, 120.0, nullptr);
    ASSERT_FALSE(closings.empty());
    // The shortest wait is 3 s, or 180 frames, less one frame of slack. CustomerAnim differs here:
    // it blinks on frame 1.
    EXPECT_GE(closings.front(), 3 * 60 - 1) << "the model's first blink waits";
    ExpectWholeGaps(closings, 3, 6);
}

TEST_F(CustomerTest, EyeBlinksWithoutAFaceDoNothing) {
    world->CreateGameObject("Anim")->AddComponent<CustomerAnim>();
    auto* customer = world->CreateGameObject("Model")->AddComponent<Customer>();
    Tick(10);
    // The text is searched in the whole log, so a message from either component satisfies this
    // check.
    EXPECT_TRUE(log.Contains("has no face renderer"));
    // No routine may be left running on the model, since a blink loop would have no renderer to
    // drive.
    EXPECT_EQ(customer->RoutineCount(), 0u);
}

// ---------------------------------------------------------------- the customer model

class CustomerModelTest : public CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        model = world->CreateGameObject("Model");
        // Place and scale are set before the Customer is added, because its start-up records them
        // as the cutting place. Values other than the defaults make a missed recording show.
        model->transform()->SetPosition({1.0f, 0.5f, 2.0f});
        model->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
        // The fields are filled between BeginBuild() and EndBuild(), so the component's start-up
        // finds the renderers and child objects already assigned.
        world->BeginBuild();
        c = model->AddComponent<Customer>();
        c->CustomerFaceAnim = Skinned("Face", 4, model->transform());
        // The beards have three shapes against the face's four, as they lack the blink. Beard
        // shape n therefore goes with face shape n + 1.
        c->CustomerBeardAnimBefore = Skinned("Beard before", 3, model->transform());
        c->CustomerBeardAnimAfter = Skinned("Beard after", 3, model->transform());
        c->AfterMesh = world->CreateGameObject("After", model->transform());
        c->BeforeMesh = world->CreateGameObject("Before", model->transform());
        c->Cloth = world->CreateGameObject("Cloth", model->transform());
        c->Apron = world->CreateGameObject("Apron", model->transform());
        // Off at the start so that SetCutPos() turning it on is a visible change; the cloth starts
        // on for the opposite reason.
        c->Apron->SetActive(false);
        // The two colours differ in red, green and blue, so Lit() and Plain() can never both hold.
        c->HightLightColor = {1.0f, 0.9f, 0.1f, 1.0f};
        c->StartColor = {0.2f, 0.3f, 0.4f, 1.0f};
        area = ShapedMesh("Area", 0);
        // An alpha that neither blink colour has shows whether blinking leaves the mesh's own
        // alpha alone.
        area->SetColors(std::vector<Color>(4, Color(0, 0, 0, 0.25f)));
        auto* marking =
            world->CreateGameObject("Area", model->transform())->AddComponent<SkinnedMeshRenderer>();
        // The tests read colours back through `area`, so they depend on the customer recolouring
        // this shared mesh and not a private copy.
        marking->SetSharedMesh(area);
        c->ExtraSMesh = marking;
        world->EndBuild();
        Tick();
    }
    // Looks at the first vertex only, which stands for the quad because the tests expect the area
    // to be coloured as a whole.
    bool Lit() const { return SameRgb(area->colors().front(), c->HightLightColor); }
    bool Plain() const { return SameRgb(area->colors().front(), c->StartColor); }

    GameObject* model = nullptr;
    Customer* c = nullptr;
    std::shared_ptr<snip::Mesh> area;
};

TEST_F(CustomerModelTest, StartsInItsAfterLookAndRemembersTheCuttingPlace) {
    EXPECT_FALSE(c->BeforeMesh->activeSelf());
    EXPECT_TRUE(c->AfterMesh->activeSelf());
    EXPECT_EQ(c->CuttingPos, Vector3(1.0f, 0.5f, 2.0f));
    EXPECT_EQ(c->cuttingScale, Vector3(1.2f, 1.2f, 1.2f));
    c->SetBeforeImage();
    // SetBeforeImage() must switch both objects, or the two looks would be drawn over each other.
    EXPECT_TRUE(c->BeforeMesh->activeSelf());
    EXPECT_FALSE(c->AfterMesh->activeSelf());
}

TEST_F(CustomerModelTest, StandsAtTheDeskAndGoesBackToTheCuttingPlace) {
    snip::Transform* desk = world->CreateGameObject("Desk")->transform();
    desk->SetPositionAndRotation({4.0f, 1.0f, -3.0f}, snip::math::Euler(0.0f, 90.0f, 0.0f));
    desk->SetLocalScale({0.8f, 0.8f, 0.8f});
    // Body type 0 stands at the desk's own height of 1.0, and type 1 stands 0.4 lower, at 0.6.
    // Rotation and scale are taken from the desk for both.
    for (int32_t body : {0, 1}) {
        c->bodyType = body;
        c->SetDeskPos(*desk);
        EXPECT_NEAR(glm::length(model->transform()->position() - Vector3(4.0f, body ? 0.6f : 1.0f, -3.0f)),
                    0.0f, 1e-5f);
        EXPECT_NEAR(model->transform()->localEulerAngles().y, 90.0f, 1e-3f);
        EXPECT_EQ(model->transform()->localScale(), Vector3(0.8f, 0.8f, 0.8f));
    }
    c->SetCutPos();
    // The last pass left the model lowered, turned by 90 degrees and scaled to 0.8, so each of
    // these checks proves that something was undone.
    EXPECT_NEAR(glm::length(model->transform()->position() - c->CuttingPos), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(model->transform()->localEulerAngles()), 0.0f, 1e-3f);
    EXPECT_EQ(model->transform()->localScale(), c->cuttingScale);
    EXPECT_FALSE(c->Cloth->activeSelf());
    EXPECT_TRUE(c->Apron->activeSelf());
    // The area starts blinking a second later.
    AdvanceSeconds(0.9);
    EXPECT_FALSE(c->IsGameStart);
    // 0.9 s and then 1.1 s enclose the one-second delay without depending on the exact frame.
    AdvanceSeconds(0.2);
    EXPECT_TRUE(c->IsGameStart);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, "Start blink"));
    EXPECT_TRUE(Lit());
}

TEST_F(CustomerModelTest, TheAreaBlinksUntilTouchedAndAgainAfterTheLift) {
    c->Blink();
    EXPECT_TRUE(Lit());
    for (const Color& col : area->colors()) EXPECT_FLOAT_EQ(col.a, 0.25f);
    // The colour changes about every half second, or 30 frames; the extra frame lets the wait run
    // out. The next change then comes 30 frames later.
    Tick(31);
    EXPECT_TRUE(Plain());
    Tick(30);
    EXPECT_TRUE(Lit());
    world->Scripted().Press(kFinger);
    Tick();
    EXPECT_TRUE(c->IsToolSelect);
    EXPECT_TRUE(Plain()) << "a touch shows the normal colour at once";
    // 90 frames are 1.5 s, three times the blink interval, so a blink still running under the
    // finger would be caught.
    for (int k = 0; k < 90; ++k) {
        Tick();
        ASSERT_TRUE(Plain()) << "held frame " << k;
    }
    world->Scripted().Release(kFinger);
    Tick();
    EXPECT_FALSE(c->IsToolSelect);
    // The lift lights the area on the next frame instead of waiting for the rest of an interval.
    EXPECT_TRUE(Lit());
    for (const Color& col : area->colors()) EXPECT_FLOAT_EQ(col.a, 0.25f);
}

// Pairs an expression with its blend shape index on the face mesh; the beard index is one lower.
struct FaceCase {
    FaceExpression face;
    int shape;
};

class CustomerFaceTest : public CustomerModelTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(CustomerFaceTest, AnExpressionRisesToAHundredAndFallsBackOnFaceAndBeards) {
    const FaceCase& f = GetParam();
    c->MakeFace(f.face);
    EXPECT_TRUE(c->IsAnimRunning);
    c->MakeFace(FaceExpression::Sad);  // ignored while one plays
    float peak = 0.0f;
    int frames = 0;
    // The limit of 600 frames, ten seconds, turns an expression that never ends into a failed
    // check instead of a hang.
    while (c->IsAnimRunning && frames < 600) {
        Tick();
        ++frames;
        // The weight is back at 0 when the loop ends, so the highest value has to be gathered on
        // the way.
        peak = std::max(peak, c->CustomerFaceAnim->GetBlendShapeWeight(f.shape));
        // Checked on each frame, so the beards must move in step with the face. Happy, for
        // example, is face shape 1 and beard shape 0.
        EXPECT_EQ(c->CustomerBeardAnimBefore->GetBlendShapeWeight(f.shape - 1),
                  c->CustomerFaceAnim->GetBlendShapeWeight(f.shape));
        EXPECT_EQ(c->CustomerBeardAnimAfter->GetBlendShapeWeight(f.shape - 1),
                  c->CustomerFaceAnim->GetBlendShapeWeight(f.shape));
    }
    EXPECT_EQ(peak, 100.0f);
    EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(f.shape), 0.0f);
    // 100 steps up, 0.2 s held, 99 down; a step is at least a frame.
    EXPECT_NEAR(frames, 100 + 12 + 99, 3);
    // Starts at 1 because shape 0 belongs to the eye blink, which runs on its own timer and may be
    // shut at this moment.
    for (int other = 1; other <= 3; ++other) {
        if (other == f.shape) continue;
        EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(other), 0.0f) << "shape " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, CustomerFaceTest,
                         ::testing::Values(FaceCase{FaceExpression::Happy, 1},
                                           FaceCase{FaceExpression::Angry, 2},
                                           FaceCase{FaceExpression::Sad, 3}));

TEST_F(CustomerModelTest, GameOverStopsTheExpressionAndShowsTheAngryFaceASecondLater) {
    c->MakeFace(FaceExpression::Happy);
    // At about one step a frame the Happy shape has risen to roughly 30 by now, so it is stopped
    // halfway up.
    Tick(30);
    c->GameoverExpression();
    const float frozen = c->CustomerFaceAnim->GetBlendShapeWeight(1);
    AdvanceSeconds(0.9);
    // Neither rising nor falling: the old routine is stopped at once, though the face is not
    // replaced until the second has passed.
    EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(1), frozen);
    AdvanceSeconds(0.2);
    // The half-finished Happy weight has to be cleared, or it would mix with the angry face, which
    // appears at full weight without a rise.
    EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(2), 100.0f);
    EXPECT_EQ(c->CustomerFaceAnim->GetBlendShapeWeight(3), 0.0f);
    // The stopped expression does not block the next one.
    c->MakeFace(FaceExpression::Sad);
    EXPECT_TRUE(c->IsAnimRunning);
}

TEST_F(CustomerModelTest, AFailedLevelOrADeletionPutsTheToolAwayUnderTheModel) {
    GameObject* toolObject = world->CreateGameObject("Tool");
    c->tool = toolObject->AddComponent<Tool>();
    c->Blink();
    c->LevelFail();
    EXPECT_FALSE(c->IsGameStart);
    // No finger is down here; LevelFail() sets the flag itself, which is the state that also goes
    // with the plain colour during a touch.
    EXPECT_TRUE(c->IsToolSelect);
    EXPECT_TRUE(Plain());
    EXPECT_EQ(toolObject->transform()->parent(), model->transform());
    EXPECT_FALSE(toolObject->activeSelf());
    EXPECT_EQ(c->GetCurrentTool().Get(), c->tool.Get());

    c->ShowRubTut();  // no UI manager in this scene: nothing to show

    // The handle turns false once the object is destroyed, whereas the raw `model` pointer could
    // no longer be used to ask.
    Handle<GameObject> gone(model);
    c->Delete();
    Tick();
    EXPECT_FALSE(gone);
}

// ---------------------------------------------------------------- clothes

class ClothesTest : public CustomerTest {
  protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // Registers a builder under the asset name, so the garment components find this small data
        // set in place of a loaded one.
        DataAssets::Define<GameData>(GameData::kAssetName, [] {
            GameData d;
            d.TShirtColors = {Color::Red(), Color::Green(), Color::Blue()};
            // No colour appears in two lists, so a garment that draws from the wrong list is
            // noticed.
            d.ShirtColors = {{0.9f, 0.9f, 0.8f, 1.0f}, {0.7f, 0.8f, 0.9f, 1.0f}};
            d.SuitColors = {{0.1f, 0.1f, 0.2f, 1.0f}, {0.3f, 0.2f, 0.1f, 1.0f}};
            d.SuitTieColors = {{0.6f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.3f, 0.5f, 1.0f}};
            return d;
        });
        // Shared with the components: a list changed through `data` before their first frame is
        // the list they draw from.
        data = DataAssets::Get<GameData>(GameData::kAssetName);
    }
    static std::shared_ptr<snip::Material> Fresh() {
        auto m = snip::Material::Create("Standard", "Cloth");
        // This grey is in none of the lists, so a material that was never coloured cannot pass as
        // a drawn one.
        m->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
        return m;
    }
    static bool In(const Color& c, const std::vector<Color>& list) {
        for (const Color& entry : list)
            if (SameRgb(c, entry)) return true;
        return false;
    }
    std::shared_ptr<GameData> data;
};

TEST_F(ClothesTest, EveryGarmentTakesAnEntryOfItsOwnList) {
    // The materials are kept here by kind so that their colours can be read back after the
    // components have run.
    std::vector<std::shared_ptr<snip::Material>> tshirts, shirts, suits, suitShirts, ties;
    for (int k = 0; k < 12; ++k) {
        GameObject* g = world->CreateGameObject("Client " + std::to_string(k));
        tshirts.push_back(Fresh());
        g->AddComponent<TshirtColor>()->TshirtMat = tshirts.back();
        shirts.push_back(Fresh());
        g->AddComponent<ShirtColor>()->ShirtMat = shirts.back();
        auto* suit = g->AddComponent<SuitColor>();
        suits.push_back(suit->SuitMat = Fresh());
        suitShirts.push_back(suit->SuitShirtMat = Fresh());
        ties.push_back(suit->SuiTieMat = Fresh());
    }
    Tick();
    struct Garments {
        const char* what;
        const std::vector<std::shared_ptr<snip::Material>>& materials;
        const std::vector<Color>& list;
    };
    for (const Garments& g :
         {Garments{"T-shirt", tshirts, data->TShirtColors}, Garments{"shirt", shirts, data->ShirtColors},
          Garments{"suit", suits, data->SuitColors}, Garments{"suit shirt", suitShirts, data->ShirtColors},
          Garments{"tie", ties, data->SuitTieColors}}) {
        // Despite its name the set holds one number per colour, made from all three channels as r
        // + 10g + 100b. The two shirt colours give 89.9 and 98.7, so different entries stay apart.
        std::set<float> reds;
        for (const auto& m : g.materials) {
            EXPECT_TRUE(In(m->GetColor("_Color"), g.list)) << g.what;
            reds.insert(m->GetColor("_Color").r + m->GetColor("_Color").g * 10 +
                        m->GetColor("_Color").b * 100);
        }
        // An even draw from two entries would pick the same one twelve times only once in 2048
        // runs, so twelve clients make a false failure unlikely.
        EXPECT_GT(reds.size(), 1u) << g.what << ": more than one entry is drawn";
    }
}

TEST_F(ClothesTest, AMissingMaterialOrAnEmptyListLeavesTheColour) {
    // Emptied before the first frame, so the T-shirt component finds nothing to draw and has to
    // leave the grey as it is.
    data->TShirtColors.clear();
    GameObject* g = world->CreateGameObject("Client");
    std::shared_ptr<snip::Material> tshirt = Fresh();
    g->AddComponent<TshirtColor>()->TshirtMat = tshirt;
    g->AddComponent<ShirtColor>();
    auto* suit = g->AddComponent<SuitColor>();
    suit->SuitMat = Fresh();
    suit->SuitShirtMat = Fresh();  // a suit worn without a tie
    Tick();
    EXPECT_TRUE(SameRgb(tshirt->GetColor("_Color"), {0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_TRUE(log.Contains("no colours for the T-shirt"));
    EXPECT_TRUE(log.Contains("has no shirt material"));
    EXPECT_TRUE(In(suit->SuitMat->GetColor("_Color"), data->SuitColors));
    // A missing tie is a normal outfit and must stay silent, unlike the missing shirt material,
    // which is reported.
    EXPECT_FALSE(log.Contains("tie"));
}

// ---------------------------------------------------------------- the chair

TEST_F(CustomerTest, TheChairTurnsWithTheSliderWhileEnabled) {
    auto* slider = world->CreateGameObjectWith<snip::RectTransform>("Rotate")->AddComponent<snip::Slider>();
    slider->minValue = -180.0f;
    slider->maxValue = 180.0f;
    GameObject* chairObject = world->CreateGameObject("Chair");
    // The slider is assigned before EndBuild() so that the chair has it when it is first enabled
    // and can start following its value.
    world->BeginBuild();
    auto* chair = chairObject->AddComponent<ChairController>();
    chair->rSlider = slider;
    world->EndBuild();
    slider->SetValue(35.0f);
    EXPECT_NEAR(chairObject->transform()->localEulerAngles().y, 35.0f, 1e-3f);
    EXPECT_NEAR(chairObject->transform()->localEulerAngles().x, 0.0f, 1e-3f);
    chair->SetEnabled(false);
    // The slider moves to -20 while the chair is disabled, and the chair has to stay at 35.
    slider->SetValue(-20.0f);
    EXPECT_NEAR(chairObject->transform()->localEulerAngles().y, 35.0f, 1e-3f);
    chair->SetEnabled(true);
    // Not -20 again, because the slider already holds that value and setting it would be no change
    // for the chair to follow.
    slider->SetValue(-20.5f);
    // Angles read back between 0 and 360, so -20.5 appears as 360 - 20.5 = 339.5.
    EXPECT_NEAR(chairObject->transform()->localEulerAngles().y, 339.5f, 1e-3f);
    // The slider may go first; the chair then lets go quietly.
    world->DestroyImmediate(slider->gameObject());
    // Nothing is expected afterwards: the test passes if disabling and destroying the chair get
    // through without the slider.
    chair->SetEnabled(false);
    world->DestroyImmediate(chairObject);
}

// ---------------------------------------------------------------- the game's clients

TEST_F(CustomerTest, EveryClientOfTheGameWearsItsLook) {
    const std::vector<snip::Prefab> clients =
        content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json");
    ASSERT_FALSE(clients.empty());
    // Compares materials by address. The instantiated clients stay in the world during the loop,
    // so no address is freed and used again by a later client.
    std::set<const snip::Material*> clothes;
    size_t garments = 0;
    for (const snip::Prefab& prefab : clients) {
        GameObject* root = snip::Instantiate(prefab);
        ASSERT_NE(root, nullptr) << prefab.name;
        auto* client = root->GetComponent<Client>();
        EXPECT_NE(root->GetComponent<ClientLook>(), nullptr) << prefab.name;
        ASSERT_FALSE(client->DeformGO.empty()) << prefab.name;
        for (const auto& soft : client->DeformGO) EXPECT_TRUE(soft) << prefab.name;
        auto* eyes = root->GetComponentInChildren<CustomerAnim>();
        ASSERT_NE(eyes, nullptr) << prefab.name;
        ASSERT_TRUE(eyes->skinned) << prefab.name;
        // CustomerAnim drives shape 0 by index, so a face mesh with its shapes in another order
        // would move something other than the eyelids.
        EXPECT_EQ(eyes->skinned->sharedMesh()->GetBlendShapeName(0), "EyesClosed") << prefab.name;
        for (auto* t : root->GetComponentsInChildren<TshirtColor>()) {
            clothes.insert(t->TshirtMat.get());
            ++garments;
        }
        for (auto* s : root->GetComponentsInChildren<ShirtColor>()) {
            clothes.insert(s->ShirtMat.get());
            ++garments;
        }
        for (auto* s : root->GetComponentsInChildren<SuitColor>()) {
            clothes.insert(s->SuitMat.get());
            clothes.insert(s->SuitShirtMat.get());
            // A suit counts as two garments, jacket and shirt. The tie is left out because a suit
            // may be worn without one.
            garments += 2;
        }
    }
    // Each client's clothes are its own materials, never the shared asset another client wears.
    EXPECT_FALSE(clothes.count(nullptr));
    EXPECT_GE(garments, 3u);
    // The set drops duplicates, so the sizes match only if no material is used twice; two garments
    // sharing one would leave it one short.
    EXPECT_EQ(clothes.size(), garments);
    // Lets the components of the instantiated clients run for a few frames with their real data.
    Tick(3);
}

}  // namespace
}  // namespace snipwell::test
