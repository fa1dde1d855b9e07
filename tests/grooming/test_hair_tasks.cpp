// The game's own clients, dressed for their hair tasks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/prefab.h"
#include "game/client.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "grooming/hair_task_switch.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

class HairTasksTest : public GameTest {
  protected:
    Client* Instantiate(const std::string& name) {
        for (const snip::Prefab& p :
             content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json")) {
            if (p.name != name) continue;
            snip::GameObject* g = snip::Instantiate(*world, p);
            return g ? g->GetComponent<Client>() : nullptr;
        }
        ADD_FAILURE() << "no client " << name;
        return nullptr;
    }
    static snip::GameObject* Child(snip::GameObject* root, const std::string& name) {
        if (root->name == name) return root;
        for (int k = 0; k < root->transform()->childCount(); ++k)
            if (snip::GameObject* g = Child(root->transform()->GetChild(k)->gameObject(), name)) return g;
        return nullptr;
    }
};

TEST_F(HairTasksTest, AColourThenACutShareTheHairAndEachWorksOnlyInItsTask) {
    Client* c = Instantiate("Star_Colour");
    ASSERT_NE(c, nullptr);
    Tick();
    snip::GameObject* hair = Child(c->gameObject(), "Hair");
    ASSERT_NE(hair, nullptr);
    auto* colour = hair->GetComponent<HairColor>();
    auto* cut = hair->GetComponent<HairCut>();
    ASSERT_TRUE(colour && cut);
    EXPECT_EQ(colour->paintColor, c->PaintColor);
    EXPECT_EQ(cut->StartColor, c->PaintColor) << "the cut starts from the dyed hair";
    ASSERT_EQ(c->Task.size(), 2u);
    EXPECT_TRUE(c->Task[0].Task->activeSelf()) << "the first task is current from the start";
    EXPECT_TRUE(colour->isActiveAndEnabled());
    EXPECT_FALSE(cut->enabled());
    EXPECT_EQ(c->PaintSMR.Get(), hair->GetComponent<snip::SkinnedMeshRenderer>());
    EXPECT_NE(c->Task[0].ExtraSMesh.Get(), c->PaintSMR.Get()) << "the colour's work area is not the hair";
    EXPECT_EQ(c->Task[1].ExtraSMesh.Get(), c->PaintSMR.Get()) << "the cut hides the hair it leaves";

    // The switch of tasks: the colour stops, the cut and its after-hair start.
    c->Task[0].Task->SetActive(false);
    c->Task[1].Task->SetActive(true);
    EXPECT_FALSE(colour->enabled());
    EXPECT_TRUE(cut->isActiveAndEnabled());
    snip::GameObject* after = Child(c->gameObject(), "AfterHair");
    ASSERT_NE(after, nullptr);
    auto* afterCut = after->GetComponent<HairCut>();
    ASSERT_NE(afterCut, nullptr);
    EXPECT_TRUE(afterCut->IsAfterHair);
    EXPECT_TRUE(afterCut->isActiveAndEnabled());
    EXPECT_TRUE(after->GetComponent<snip::SkinnedMeshRenderer>()->enabled());
    EXPECT_TRUE(Client::FindHairColors) << "the surprise colour hooks are connected";
}

TEST_F(HairTasksTest, ShampooAndBeardClientsGetTheirParts) {
    Client* girl = Instantiate("Girl_Shampoo");
    ASSERT_NE(girl, nullptr);
    auto* shampoo = Child(girl->gameObject(), "Hair")->GetComponent<HairShampoo>();
    ASSERT_NE(shampoo, nullptr);
    EXPECT_TRUE(shampoo->hairPS.IsValid());
    EXPECT_TRUE(shampoo->WaterTool.IsValid());
    EXPECT_NE(shampoo->paintColor.r, shampoo->StartColor.r) << "foam must be told from hair";
    EXPECT_TRUE(shampoo->WetMat);
    EXPECT_TRUE(shampoo->Sparkle);
    EXPECT_TRUE(girl->Task[0].ExtraSMesh);

    Client* man = Instantiate("Man_Beard");
    ASSERT_NE(man, nullptr);
    ASSERT_TRUE(man->AfterBeardSM);
    auto* afterCut = man->AfterBeardSM->gameObject()->GetComponent<HairCut>();
    ASSERT_NE(afterCut, nullptr);
    EXPECT_TRUE(afterCut->IsAfterHair);
    EXPECT_NE(man->BeardSM->gameObject()->GetComponent<HairCut>(), nullptr);
    EXPECT_EQ(man->Task[0].ExtraSMesh.Get(), man->BeardSM.Get());
}

}  // namespace
}  // namespace snipwell::test
