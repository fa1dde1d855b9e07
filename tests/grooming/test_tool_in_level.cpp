#include <gtest/gtest.h>

#include "content/tools/tool_templates.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "grooming/look_at.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {
namespace {

class ToolInLevelTest : public ClientTest {};

// The whole cycle at the chair, driven by the scripted finger the headless runner also feeds:
// the task's template is made when the task starts, a press on the client places it, the ring
// fills, and after the hold the tool works while dragged.
TEST_F(ToolInLevelTest, ATaskToolPlacedByAPressWorksAfterTheHoldAndFollowsTheDrag) {
    ClientRecipe recipe;
    recipe.tasks = {TaskType::HairCut};
    Load({recipe});
    client->Task[0].tool = content::ToolTemplate(ToolType::Trimmer, TaskType::HairCut);
    ToWork();
    snip::Handle<Tool> tool = s.manager->CurrentTool;
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->gameObject()->name, "Trimmer");
    // The test client is made of tiny boxes: a head to touch stands where the camera looks.
    snip::Transform* cam = s.camera->transform();
    snip::GameObject* head = world->CreateGameObject("Head", client->transform());
    head->layer = 9;
    head->transform()->SetPosition(cam->position() + cam->forward() * 0.8f);
    head->AddComponent<snip::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    tool->lookAt->LookTrans = head->transform();
    Tick();
    const snip::Bounds b(head->transform()->position(), {0.4f, 0.4f, 0.4f});

    const snip::Vector3 onFace = s.camera->WorldToScreenPoint(b.center);
    const snip::Vector2 at(onFace.x, onFace.y);
    Press(at);
    Tick();
    ASSERT_TRUE(tool->IsTrimmerSelect) << "the press landed on the client";
    EXPECT_TRUE(tool->canvas->activeSelf());
    EXPECT_LT(snip::math::Distance(tool->transform()->position(), b.center), 0.5f);
    AdvanceSeconds(1.45);
    EXPECT_FALSE(tool->IsCanCut);
    AdvanceSeconds(0.1);
    EXPECT_TRUE(tool->IsCanCut);
    EXPECT_TRUE(client->Task[0].IsGameStart);
    const snip::Vector3 start = tool->transform()->position();
    for (int k = 1; k <= 30; ++k) {
        Move({at.x, at.y + 4.0f * static_cast<float>(k)});
        Tick();
    }
    EXPECT_GT(snip::math::Distance(tool->transform()->position(), start), 0.01f) << "dragged over the client";
    EXPECT_TRUE(tool->IsCanCut);
    Release({at.x, at.y + 120.0f});
    Tick(2);
    EXPECT_FALSE(tool->IsCanCut);
}

}  // namespace
}  // namespace snipwell::test
