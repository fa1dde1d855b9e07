/*
 * Takes HairShampoo through its two phases, lathering and rinsing, and checks the blobs, the bar,
 * the gloss and the calls it makes. While the shampoo tool works, vertices take the foam colour
 * and blobs drop as children of the shampoo; enough foam, or btnNext, fixes the blob total and
 * swaps in the water tool. The rinse is then measured by how many of those blobs are gone, not by
 * colour. The last test checks ShampooCollider, which removes the blobs, on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "grooming/hair_shampoo.h"
#include "grooming/shampoo_collider.h"
#include "tests/grooming/hair_fixture.h"

namespace snipwell::test {
namespace {

// The three reds differ (0.3, 0.9, 0.35) because coverage compares red alone; two equal reds would
// make one state count as the other.
const snip::Color kHair{0.3f, 0.2f, 0.1f, 1.0f};
const snip::Color kFoam{0.9f, 0.9f, 1.0f, 1.0f};
const snip::Color kRinsed{0.35f, 0.25f, 0.15f, 1.0f};

class ShampooTest : public HairTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first; the material must exist before Shampoo() hands it to
        // the component.
        HairTest::SetUp();
        wet = snip::Material::Create("Hair");
    }

    /// A shampoo on `count` vertices; its blobs are plain objects tagged "SP".
    HairShampoo* Shampoo(int count = 100) {
        return MakeHair<HairShampoo>(count, [this](HairShampoo& s) {
            s.StartColor = kHair;
            s.paintColor = kFoam;
            s.FinalColor = kRinsed;
            s.WetMat = wet;
            // The blob is parented to the transform it is given, which is what lets Blobs() count
            // children.
            s.hairPS = snip::Prefab{"Blob", [](snip::World& w, snip::Transform* parent) {
                                        snip::GameObject* g = w.CreateGameObject("Blob", parent);
                                        g->tag = "SP";
                                        return g;
                                    }};
            // The water tool covers all hundred vertices but starts idle, so a test decides when
            // the rinse begins by setting IsCanCut.
            s.WaterTool = snip::Prefab{"Water", [this](snip::World&, snip::Transform*) {
                                           return MakeTool(0, 99, false, "Water")->gameObject();
                                       }};
        });
    }
    int Blobs(const HairShampoo& s) const { return s.transform()->childCount(); }
    float Gloss() const { return wet->GetFloat("_GlossMapScale"); }

    std::shared_ptr<snip::Material> wet;
};

// Three of the four reds equal the foam's, which gives 3 / 4 = 0.75, and 0.91 shows that the match
// is exact. The value also stays under the 80 % that would end the lathering.
TEST_F(ShampooTest, OnlyTheRedChannelDecidesFoamCoverage) {
    HairShampoo* s = Shampoo(4);
    s->vColors = {kFoam, {0.9f, 0.1f, 0.1f, 1.0f}, {0.9f, 0.9f, 0.2f, 0.0f}, {0.91f, 0.9f, 1.0f, 1.0f}};
    s->CheckProgress();
    EXPECT_FLOAT_EQ(s->BarFill(), 0.75f) << "green, blue and alpha are not compared";
    s->vColors.assign(4, kHair);
    s->CheckProgress();
    EXPECT_FLOAT_EQ(s->BarFill(), 0.75f) << "no coverage leaves the bar as it was";
}

// The tool covers 40 of 100 vertices, so the foam cannot reach 80 % and end the drops while they
// are being timed.
TEST_F(ShampooTest, BlobsDropOnTheFirstWorkingFrameThenEveryTenthOfASecond) {
    HairShampoo* s = Shampoo();
    Tool* t = MakeTool(0, 39, false);
    manager->CurrentTool = t;
    Hold(30);
    EXPECT_EQ(Blobs(*s), 0) << "no blobs before the tool works";
    EXPECT_FLOAT_EQ(s->pTime, 1.0f) << "the timer waits for the tool";
    t->IsCanCut = true;
    Tick();
    EXPECT_EQ(Blobs(*s), 1) << "the timer starts at 1 s, so the first working frame drops one";
    std::vector<int> dropFrames;
    // At 60 frames a second six frames are about 0.1 s, which is not yet past the interval, so a
    // drop comes on the seventh; thirty frames hold four such gaps.
    for (int frame = 1; frame <= 30; ++frame) {
        const int before = Blobs(*s);
        Tick();
        if (Blobs(*s) > before) dropFrames.push_back(frame);
    }
    ASSERT_GE(dropFrames.size(), 4u);
    for (size_t k = 1; k < dropFrames.size(); ++k)
        EXPECT_EQ(dropFrames[k] - dropFrames[k - 1], 7) << "just over 0.1 s";
    // Over foam already laid the repaint still drops blobs; releasing keeps the timer.
    Lift();
    const float kept = s->pTime;
    // Ten frames with the finger up would add about 0.17 s if the timer still ran.
    Tick(10);
    EXPECT_FLOAT_EQ(s->pTime, kept);
    EXPECT_FALSE(s->IsRubDone) << "40 % coverage is still lather";
}

TEST_F(ShampooTest, EightyPercentFoamSwapsInTheWaterTool) {
    HairShampoo* s = Shampoo();
    Tool* shampooTool = MakeTool(0, 39);
    manager->CurrentTool = shampooTool;
    // The handle turns empty when the tool is destroyed, where the raw pointer would dangle.
    snip::Handle<Tool> old = shampooTool;
    Hold(10);
    EXPECT_FALSE(s->IsRubDone);
    // Coverage goes from 40 to 80 of 100 vertices, exactly the limit, so reaching it is enough.
    Cover(*shampooTool, 0, 79);
    Tick();
    EXPECT_TRUE(s->IsRubDone);
    EXPECT_TRUE(s->IsNextBtn);
    const int dropped = Blobs(*s);
    EXPECT_EQ(s->totalPs, dropped);
    // The swap needs one more frame before the old tool is gone and the new one can be looked up.
    Tick();
    EXPECT_FALSE(old) << "the shampoo tool is gone";
    Tool* water = manager->CurrentTool.Get();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->gameObject()->name, "Water");
    EXPECT_EQ(s->tool.Get(), water);
    EXPECT_EQ(progress, (std::vector<float>{0.5f}));
    EXPECT_EQ(calls, (std::vector<std::string>{"bar shown", "next shown", "next hidden"}));
    // The water recolours to the rinse colour and drops nothing.
    water->IsCanCut = true;
    Tick(20);
    EXPECT_EQ(s->currentColor, kRinsed);
    // Vertex 90 was never under the shampoo tool, so its colour shows that the water paints
    // whatever it covers, foamed or not.
    EXPECT_EQ(mesh->colors()[90], kRinsed);
    EXPECT_EQ(Blobs(*s), dropped);
    Lift();
}

TEST_F(ShampooTest, RinseEndsWhenNinetyPercentOfTheBlobsAreGone) {
    HairShampoo* s = Shampoo();
    // Twenty of 100 vertices keep the foam well short of 80 %, so the phase lasts until btnNext
    // ends it with exactly 20 blobs.
    manager->CurrentTool = MakeTool(0, 19);
    Press({540, 960});
    while (Blobs(*s) < 20) Tick();
    Lift();
    s->btnNext();
    ASSERT_EQ(s->totalPs, 20);
    Tick();
    manager->CurrentTool->IsCanCut = true;
    Press({540, 960});
    Tick();
    std::vector<float> gloss;
    for (int removed = 1; removed <= 17; ++removed) {
        world->Destroy(s->transform()->GetChild(0)->gameObject());
        // Two frames let the destruction take effect and the shampoo then count its children.
        Tick(2);
        gloss.push_back(Gloss());
    }
    // 17 of 20 gone is 0.85, just short of the 0.9 that ends the rinse; the next blob makes it 18
    // of 20.
    EXPECT_FLOAT_EQ(s->BarFill(), 0.85f);
    EXPECT_FLOAT_EQ(gloss[13], 0.7f) << "14 of 20 gone";
    EXPECT_FLOAT_EQ(gloss.back(), 0.7f) << "the gloss stops at 0.7";
    EXPECT_FALSE(s->IsFinished());
    // A handle is kept because finishing destroys the water tool.
    snip::Handle<Tool> water = manager->CurrentTool;
    world->Destroy(s->transform()->GetChild(0)->gameObject());
    Tick(2);
    EXPECT_TRUE(s->IsFinished()) << "2 of 20 left";
    EXPECT_EQ(Blobs(*s), 0) << "the leftovers are destroyed";
    EXPECT_FALSE(water);
    EXPECT_FLOAT_EQ(Gloss(), 0.1f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(calls.back(), "finish");
    // The frames that run after the end must not report it a second time.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish"), 1);
    Lift();
}

// The tool covers every vertex, so one frame completes the foam. The blob total is then zero, and
// this must count as finished, since no blob could ever be removed to raise the share.
TEST_F(ShampooTest, WithoutBlobsTheRinseHasNothingToWaitFor) {
    HairShampoo* s = Shampoo();
    manager->CurrentTool = MakeTool(0, 99);
    // Cleared before the first working frame, which would otherwise drop a blob at once.
    s->hairPS = {};
    Hold(1);
    EXPECT_TRUE(s->IsFinished()) << "no blobs at the switch: the rinse is complete at once";
    EXPECT_EQ(calls.back(), "finish");
    Lift();
}

TEST_F(ShampooTest, WaterTouchesRemoveBlobsOnlyWhileTheToolWorks) {
    world->BeginBuild();
    snip::GameObject* blob = Make("Blob");
    blob->tag = "SP";
    blob->AddComponent<snip::SphereCollider>()->isTrigger = true;
    blob->AddComponent<snip::Rigidbody>()->isKinematic = true;
    snip::GameObject* other = Make("Other");
    other->AddComponent<snip::SphereCollider>()->isTrigger = true;
    other->AddComponent<snip::Rigidbody>()->isKinematic = true;
    world->EndBuild();
    Tool* water = MakeTool(0, 0, false, "Water");
    snip::GameObject* head = water->DetectMesh->gameObject();
    head->AddComponent<snip::SphereCollider>();
    auto* rinse = head->AddComponent<ShampooCollider>();
    rinse->tool = water;
    snip::Handle<snip::GameObject> blobHandle = blob;

    head->transform()->SetPosition({0, 0, 0});
    AdvanceSeconds(2.0);
    EXPECT_TRUE(blobHandle) << "a touch before the tool works removes nothing";
    // The head backs off and returns, so that the removal is timed from a touch made while the
    // tool works.
    head->transform()->SetPosition({10, 0, 0});
    AdvanceSeconds(0.1);
    water->IsCanCut = true;
    other->transform()->SetPosition({10, 0, 0});  // not tagged: stays
    head->transform()->SetPosition({0, 0, 0});
    AdvanceSeconds(0.5);
    // The blob is read through its raw pointer next, which is valid only while the handle is.
    ASSERT_TRUE(blobHandle);
    EXPECT_LT(blob->transform()->localScale().x, 1.0f) << "shrinking";
    // Together with the half second above this makes 1.1 s, just past the full second the removal
    // takes.
    AdvanceSeconds(0.6);
    EXPECT_FALSE(blobHandle) << "gone a second after the touch";
    EXPECT_TRUE(snip::Handle<snip::GameObject>(other));
}

}  // namespace
}  // namespace snipwell::test
