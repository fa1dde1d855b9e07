#include <gtest/gtest.h>

#include "grooming/pimple_collider.h"
#include "tests/grooming/skin_level_fixture.h"

namespace snipwell::test {
namespace {

TEST_F(SkinLevelTest, EveryPimpleIsLockedOnSqueezedAndPoppedInTurn) {
    Play(R"({"name": "Spots", "gender": "Boy", "cut": "Face", "skin": 1,
             "hair": {"style": "Short", "colour": 1, "vertices": 1200}, "outfit": "TShirt",
             "request": "Get rid of these spots.", "tasks": ["Pimple"]})");
    Tool* tool = PrepareTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->toolType, ToolType::Pimple);
    snip::GameObject* head = world->CreateGameObject("Head", tool->transform());
    tool->MainTool = head->transform();
    PimpleCollider* collider = Head<PimpleCollider>("Box", head->transform());
    collider->tool = tool;
    Tick();
    ASSERT_EQ(client->Pimple.size(), 3u);

    for (size_t c = 0; c < client->Pimple.size(); ++c) {
        ASSERT_TRUE(RunUntil([&] { return tool->gameObject()->activeSelf(); }, 5.0)) << "pimple " << c;
        snip::SkinnedMeshRenderer* pimple = client->Pimple[c].Get();
        Bring(*tool, *collider->transform(), pimple->transform()->position());
        Tick();
        ASSERT_TRUE(tool->IsPlucking) << "pimple " << c;
        AdvanceSeconds(0.6);
        tool->OpenPimpleTool();  // the clip lets go
        ASSERT_FALSE(tool->IsPlucking);
        // The tool's squeeze: every held frame that moves presses the pimple.
        for (int k = 0; k < 66; ++k) {
            client->PimplePress(true);
            Tick();
        }
        EXPECT_FALSE(pimple->gameObject()->activeSelf()) << "pimple " << c << " popped";
        EXPECT_FALSE(client->PimplePus[c]->gameObject()->GetComponent<snip::Rigidbody>()->isKinematic);
        EXPECT_FALSE(tool->gameObject()->activeSelf());
        tool->PimpleDone();  // the clip puts the head back
        EXPECT_EQ(head->transform()->parent(), tool->transform());
    }
    EXPECT_TRUE(Finished(8.0));
    EXPECT_EQ(client->pimpleCount, 3);
}

}  // namespace
}  // namespace snipwell::test
