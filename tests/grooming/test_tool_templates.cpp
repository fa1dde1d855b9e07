/*
 * Checks the tools that content::ToolTemplate provides, first as they are built and then at work.
 * FromTemplate instantiates a template, keeps its Tool in the fixture and runs one frame, so the
 * tests see a tool that has already started. Two tests read the wiring: the parts each kind must
 * carry, and the grip boxes of the tweezers and the pimple tool. The other two press, hold and
 * release on the head and follow the ring, the animator and the clip's calls through time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tools/tool_templates.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grooming/pimple_collider.h"
#include "grooming/plucker.h"
#include "tests/grooming/tool_fixture.h"

namespace snipwell::test {
namespace {

class ToolTemplateTest : public ToolTest {
  protected:
    // Gives null when the template yields no object or the object has no Tool, so callers test the
    // result before using it. The frame run here comes before any check a test makes.
    Tool* FromTemplate(ToolType kind, TaskType task) {
        snip::GameObject* g = snip::Instantiate(*world, content::ToolTemplate(kind, task));
        tool = g ? g->GetComponent<Tool>() : nullptr;
        Tick();
        return tool.Get();
    }
    /// Every drawn object of the tool is on `layer` (the ring's canvas is UI, drawn over the screen).
    static void ExpectLayer(snip::GameObject* g, int layer, const std::string& what) {
        // The recursion stops at a canvas, so its children are left out of the layer check along
        // with it.
        if (g->GetComponent<snip::Canvas>()) return;
        EXPECT_EQ(g->layer, layer) << what << ": " << g->name;
        for (int k = 0; k < g->transform()->childCount(); ++k)
            ExpectLayer(g->transform()->GetChild(k)->gameObject(), layer, what);
    }
};

TEST_F(ToolTemplateTest, EveryTemplateCarriesWhatTheToolReads) {
    // cutHair, spray and deform say whether HairPs, sprayPS and DeformGO must be set; cutHair also
    // decides ChangeParticleColor. The name doubles as the start of the storage key: "Trimmer"
    // must give "Trimmer_item".
    struct Case {
        ToolType kind;
        TaskType task;
        const char* name;
        size_t variants;
        bool cutHair, spray, deform;
    };
    const Case cases[] = {
        {ToolType::Trimmer, TaskType::HairCut, "Trimmer", 4, true, false, true},
        {ToolType::HairSpray, TaskType::HairColor, "HairSpray", 4, false, true, false},
        {ToolType::Scissor, TaskType::HairCut, "Scissor", 4, true, false, false},
        {ToolType::Shampoo, TaskType::Shampoo, "Shampoo", 4, false, true, false},
        {ToolType::Water, TaskType::Shampoo, "Water", 4, false, true, false},
        {ToolType::Razor, TaskType::BeardCut, "Razor", 4, true, false, true},
        {ToolType::Wax, TaskType::Wax, "Wax", 1, false, false, false},
        {ToolType::Plucker, TaskType::Wax, "Plucker", 4, false, false, false},
        {ToolType::Pimple, TaskType::Pimple, "Pimple", 4, false, false, false},
    };
    for (const Case& c : cases) {
        Tool* t = FromTemplate(c.kind, c.task);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->toolType, c.kind) << c.name;
        EXPECT_EQ(t->taskType, c.task) << c.name;
        // Layer 8 is also the one both ignore masks must contain further down; a part left on
        // another layer could stop the tool's own rays.
        ExpectLayer(t->gameObject(), 8, c.name);
        EXPECT_EQ(t->ItemKey, std::string(c.name) + "_item");
        ASSERT_EQ(t->toolsOption.size(), c.variants) << c.name;
        int shown = 0;
        for (const auto& o : t->toolsOption) shown += o->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << c.name << ": one variant is shown";
        EXPECT_EQ(static_cast<bool>(t->HairPs), c.cutHair) << c.name;
        EXPECT_EQ(t->ChangeParticleColor, c.cutHair) << c.name;
        EXPECT_EQ(static_cast<bool>(t->sprayPS), c.spray) << c.name;
        EXPECT_EQ(static_cast<bool>(t->DeformGO), c.deform) << c.name;
        // A failed EXPECT does not end the test, so this guard also keeps a missing DeformGO from
        // being dereferenced. In the table it is the Trimmer and the Razor that carry one.
        if (t->DeformGO) {
            EXPECT_GT(t->DeformGO->GetComponent<snip::Renderer>()->material()->GetFloat("_BumpAmt"), 0.0f) << c.name;
        }
        EXPECT_EQ(t->IsCanChangeSize, c.kind == ToolType::Trimmer) << c.name;
        EXPECT_TRUE(t->ignoreMain.Contains(8) && t->ignoreLayer.Contains(8)) << c.name << ": rays pass the tool";
        EXPECT_FALSE(t->ignoreMain.Contains(9) || t->ignoreLayer.Contains(9)) << c.name << ": rays stop on the client";
        // An ASSERT, because the lines after it dereference these parts.
        ASSERT_TRUE(t->raypoint && t->MainTool && t->lookAt && t->toolAnim) << c.name;
        EXPECT_EQ(t->lookAt->LookTrans.Get(), client->LookMeTras.Get()) << c.name;
        EXPECT_LT(t->raypoint->localPosition().z, 0.0f) << c.name << ": the tip ray starts behind the tip";
        // The working volume holds the tool's working point (the tip) while it works: the hair
        // spray's head is pushed back 0.1 m then (its press), and it sprays ahead of the nozzle.
        ASSERT_TRUE(t->DetectMesh) << c.name;
        // No press is made in this test, so the pressed pose is set by hand for the HairSpray row,
        // the one with this task.
        if (t->taskType == TaskType::HairColor) t->MainTool->SetLocalPosition({0.0f, -0.127f, -0.1f});
        const snip::Bounds volume = t->DetectMesh->bounds();
        EXPECT_TRUE(volume.Contains(t->transform()->position())) << c.name;
        EXPECT_LT(volume.extents.x, 0.05f) << c.name << ": a tip's volume, not the whole tool";
        // The hold-to-start ring: a hidden canvas whose fill starts empty and never catches the finger.
        ASSERT_TRUE(t->canvas && t->startProgress) << c.name;
        EXPECT_FALSE(t->canvas->activeSelf()) << c.name;
        EXPECT_NE(t->canvas->GetComponent<snip::Canvas>(), nullptr) << c.name;
        EXPECT_EQ(t->startProgress->type, snip::Image::Type::Filled) << c.name;
        EXPECT_EQ(t->startProgress->fillMethod, snip::Image::FillMethod::Radial360) << c.name;
        EXPECT_FALSE(t->startProgress->raycastTarget) << c.name;
        world->DestroyImmediate(t->gameObject());
    }
    EXPECT_EQ(snip::Instantiate(*world, content::ToolTemplate(ToolType::None, TaskType::HairCut)), nullptr);
    EXPECT_EQ(log.Count("has no handler"), 0);
}

// The grips sense a hair or a pimple by a trigger box that the physics moves with the tool.
void ExpectGripBox(const snip::GameObject& g, const std::string& what) {
    const auto* box = g.GetComponent<snip::BoxCollider>();
    // An ASSERT inside a helper leaves just the helper: the calling test is marked as failed but
    // goes on with its next statement.
    ASSERT_NE(box, nullptr) << what;
    EXPECT_TRUE(box->isTrigger) << what;
    EXPECT_LT(box->size.x, 0.03f) << what << ": a box about the tip";
    const auto* body = g.GetComponent<snip::Rigidbody>();
    ASSERT_NE(body, nullptr) << what;
    EXPECT_TRUE(body->isKinematic) << what;
}

TEST_F(ToolTemplateTest, TheTweezersAndThePimpleToolCarryTheirGrips) {
    Tool* tweezers = FromTemplate(ToolType::Plucker, TaskType::Wax);
    ASSERT_NE(tweezers, nullptr);
    for (const auto& option : tweezers->toolsOption) {
        const std::string what = "tweezers " + option->name;
        ASSERT_EQ(option->transform()->parent(), tweezers->MainTool.Get()) << what;
        const auto* model = option->GetComponent<snip::SkinnedMeshRenderer>();
        ASSERT_NE(model, nullptr) << what;
        EXPECT_EQ(model->sharedMesh()->GetBlendShapeName(0), "Close") << what;
        // The argument true takes in inactive objects; one variant is shown at a time, and the
        // hidden ones must carry a wired Plucker too.
        const Plucker* plucker = option->GetComponentInChildren<Plucker>(true);
        ASSERT_NE(plucker, nullptr) << what;
        EXPECT_EQ(plucker->transform()->parent(), option->transform()) << what;
        EXPECT_EQ(plucker->tool.Get(), tweezers) << what;
        ExpectGripBox(*plucker->gameObject(), what);
    }
    // The variant shown found its model; the tool opens the Plucker it shows.
    const Plucker* shown = tweezers->MainTool->gameObject()->GetComponentInChildren<Plucker>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->pluckerSkin);
    world->DestroyImmediate(tweezers->gameObject());

    Tool* pimple = FromTemplate(ToolType::Pimple, TaskType::Pimple);
    ASSERT_NE(pimple, nullptr);
    const PimpleCollider* head = pimple->MainTool->gameObject()->GetComponentInChildren<PimpleCollider>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->transform()->parent(), pimple->MainTool.Get());
    EXPECT_EQ(head->tool.Get(), pimple);
    // MainTool is the part that moves away and returns, so the place to return to is the object
    // above it, the holder that the clip test below sees pushed in.
    EXPECT_EQ(head->Parent.Get(), pimple->MainTool->parent()) << "the head's place to return to";
    ExpectGripBox(*head->gameObject(), "pimple head");
    EXPECT_EQ(log.Count("Plucker"), 0);
    EXPECT_EQ(log.Count("PimpleCollider"), 0);
}

// Counted from the press, the checks fall at roughly 0.5 s, 1.05 s and 1.55 s. The ring is half
// full at the first; at the second it is full but the tool does not work yet; at the third the
// tool works and the ring is hidden. A change to the fill time or to the pause after it has to be
// carried over to these waits.
TEST_F(ToolTemplateTest, TheTrimmerShowsItsRingBesideTheFingerAndWorksWhileDragged) {
    Tool* t = FromTemplate(ToolType::Trimmer, TaskType::HairCut);
    ASSERT_NE(t, nullptr);
    PressAndHold(kOnHead, 1);
    ASSERT_TRUE(t->canvas->activeSelf());
    Tick();
    // The ring's position is compared directly with the finger's screen point, where a larger y is
    // higher up.
    const snip::Vector3 ring = t->startProgress->transform()->position();
    EXPECT_NEAR(ring.x, kOnHead.x, 30.0f) << "the ring is at the finger";
    EXPECT_GT(ring.y, kOnHead.y) << "above it, where the finger does not hide it";
    EXPECT_LT(ring.y, kOnHead.y + 300.0f);
    AdvanceSeconds(0.5);
    // At 60 frames a second the ring gains 1/60 per frame, so 0.05 allows three frames either way
    // and absorbs the frames spent on the press.
    EXPECT_NEAR(t->startProgress->fillAmount(), 0.5f, 0.05f);
    AdvanceSeconds(0.55);
    // More than a second has passed, so equality with 1 also shows that the fill stops at full.
    EXPECT_EQ(t->startProgress->fillAmount(), 1.0f) << "full after a second";
    EXPECT_FALSE(t->IsCanCut);
    AdvanceSeconds(0.5);
    EXPECT_TRUE(t->IsCanCut);
    EXPECT_FALSE(t->canvas->activeSelf());
    EXPECT_TRUE(t->toolAnim->IsInState("Press"));

    const float before = t->transform()->position().x;
    // Twenty steps of 6 end 120 to the right of the start, the point where the finger is then
    // lifted. The frame after each step lets the tool follow it.
    for (int k = 1; k <= 20; ++k) {
        Move({kOnHead.x + 6.0f * static_cast<float>(k), kOnHead.y});
        Tick();
    }
    EXPECT_GT(t->transform()->position().x, before + 0.02f) << "the tool follows the finger over the head";
    EXPECT_TRUE(t->IsCanCut);
    Release({kOnHead.x + 120.0f, kOnHead.y});
    Tick(2);
    EXPECT_FALSE(t->IsCanCut);
    EXPECT_TRUE(t->toolAnim->IsInState("Idle"));
}

TEST_F(ToolTemplateTest, ThePimpleToolsClipPushesLetsGoAndPutsTheHeadBack) {
    Tool* t = FromTemplate(ToolType::Pimple, TaskType::Pimple);
    ASSERT_NE(t, nullptr);
    // The clip's calls reach the head's PimpleCollider: "OpenPimpleTool" opens its box (shut
    // here to see it open), "PimpleDone" puts the head back where it started.
    PimpleCollider* collider = PimpleCollider::On(*t->MainTool);
    ASSERT_NE(collider, nullptr);
    snip::BoxCollider* box = collider->gameObject()->GetComponent<snip::BoxCollider>();
    ASSERT_NE(box, nullptr);
    box->SetEnabled(false);
    snip::Transform* holder = t->MainTool->parent();
    const float rest = holder->localPosition().z;
    PressAndHold(kOnHead, 1);
    // The press frame counts as the clip's first, so its 54th frame is pressed + 53.
    const int64_t pressed = world->FrameCount();
    AdvanceSeconds(0.2);
    EXPECT_NEAR(holder->localPosition().z, rest + 0.05f, 1e-5f) << "pushed in";
    EXPECT_NEAR((holder->position() - t->MainTool->position()).z, 0.0f, 1.0f);
    EXPECT_EQ(ToolSounds().back(), "pimple");
    int64_t openedAt = -1;
    // The limit of 70 frames lies well past the 54th, so a call that does not come leaves openedAt
    // at -1 and fails the check instead of looping forever. A box opened during the 0.2 s wait
    // above would be noticed here too late to mistake, about 13 frames after the press.
    while (openedAt < 0 && world->FrameCount() < pressed + 70) {
        Tick();
        if (box->enabled()) openedAt = world->FrameCount();
    }
    // The animator takes the press in the press frame and plays from it: 0.9 s is its 54th frame.
    EXPECT_EQ(openedAt, pressed + 53);
    // The head is moved 0.1 off its start by hand; otherwise the last position check would pass
    // even if nothing put it back.
    t->MainTool->SetLocalPosition(collider->startpos + snip::Vector3(0.0f, 0.0f, 0.1f));
    Release(kOnHead);
    Tick(3);
    EXPECT_EQ(t->MainTool->parent(), holder);
    EXPECT_NEAR(t->MainTool->localPosition().z, collider->startpos.z, 1e-5f)
        << "the head goes back when the finger lifts";
    EXPECT_EQ(log.Count("has no handler"), 0);
}

}  // namespace
}  // namespace snipwell::test
