// The game's own clients, dressed for their hair tasks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "engine/anim/particle_system.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "game/client.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "grooming/hair_sweep.h"
#include "grooming/hair_task_switch.h"
#include "grooming/tool.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {
namespace {

// Reads clients from the game's own data and offers two ways in: LoadGameClient plays one in a
// salon, for tests that need tasks to run, and Instantiate only builds the object, for tests that
// look at how its parts are wired.
class HairTasksTest : public ClientTest {
  protected:
    /// Plays the game's client `name` as level 0 in a test salon, up to its start.
    void LoadGameClient(const std::string& name) {
        // Stays invalid if no template has the name. The assertion below then leaves only this
        // helper, which is why the tests check `client` again before using it.
        snip::Prefab chosen;
        for (const snip::Prefab& p :
             content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json"))
            if (p.name == name) chosen = p;
        ASSERT_TRUE(chosen.IsValid()) << name;
        // The game data is replaced by a list holding just this client, so the first level has no
        // other to pick. The prefab is captured by value, because the lambda may outlive this
        // function's locals.
        DataAssets::Define<GameData>(GameData::kAssetName, [chosen] {
            GameData d;
            d.Clients.push_back(chosen);
            return d;
        });
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        // The record is saved before the salon is built, so that the salon starts from it and not
        // from an earlier save.
        SaveRecord(GameData().SAVE_KEY, record);
        s = BuildClientSalon(*world);
        // The client does not appear in the frame the salon is built, so frames run until the
        // manager has one.
        ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(s.manager->currentClient); }));
        client = s.manager->currentClient;
        Tick();
    }
    // Returns the first template with the name, or null after recording a failure. No salon, level
    // or task is started.
    Client* Instantiate(const std::string& name) {
        for (const snip::Prefab& p :
             content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json")) {
            if (p.name != name) continue;
            snip::GameObject* g = snip::Instantiate(*world, p);
            return g ? g->GetComponent<Client>() : nullptr;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and null returned.
        ADD_FAILURE() << "no client " << name;
        return nullptr;
    }
    // Searches depth first, starting with the root itself, and returns the first match or null. It
    // walks the transforms without asking whether an object is active, so parts that are still
    // hidden, such as the shampoo bottle, are found too.
    static snip::GameObject* Child(snip::GameObject* root, const std::string& name) {
        if (root->name == name) return root;
        for (int k = 0; k < root->transform()->childCount(); ++k)
            if (snip::GameObject* g = Child(root->transform()->GetChild(k)->gameObject(), name)) return g;
        return nullptr;
    }
};

// Walks one client through its three tasks and checks that just one of the three components is
// enabled in each. They share the head, so two enabled at once would both answer the same stroke.
TEST_F(HairTasksTest, ShampooColourAndCutShareTheHairAndEachWorksOnlyInItsTask) {
    LoadGameClient("Mermaid_Hair");
    ASSERT_TRUE(client);
    Client* c = client.Get();
    snip::GameObject* hair = Child(c->gameObject(), "Hair");
    ASSERT_NE(hair, nullptr);
    // The lather goes on its own layer over the head; colour and cut work on the hair itself.
    snip::GameObject* lather = Child(c->gameObject(), "Lather");
    ASSERT_NE(lather, nullptr);
    EXPECT_EQ(hair->GetComponent<HairShampoo>(), nullptr);
    auto* shampoo = lather->GetComponent<HairShampoo>();
    auto* colour = hair->GetComponent<HairColor>();
    auto* cut = hair->GetComponent<HairCut>();
    ASSERT_TRUE(shampoo && colour && cut);
    // The dye's target colour and the cut's starting colour must agree, or the hair would change
    // colour when the cut takes over.
    EXPECT_EQ(colour->paintColor, c->PaintColor);
    EXPECT_EQ(cut->StartColor, c->PaintColor) << "the cut starts from the dyed hair";
    ASSERT_EQ(c->Task.size(), 3u);
    // Checked before ToWork(), while no task has started.
    EXPECT_FALSE(shampoo->enabled() || colour->enabled() || cut->enabled())
        << "nothing works while the client walks in";
    EXPECT_EQ(c->PaintSMR.Get(), hair->GetComponent<snip::SkinnedMeshRenderer>());
    EXPECT_NE(c->Task[1].ExtraSMesh.Get(), c->PaintSMR.Get()) << "the colour's work area is not the hair";
    EXPECT_EQ(c->Task[2].ExtraSMesh.Get(), c->PaintSMR.Get()) << "the cut hides the hair it leaves";

    // Each step runs a frame before reading the flags, so that the task change has taken effect.
    // The component whose turn it is must also sit on an active object; for the other two, being
    // disabled is enough.
    ToWork();
    Tick();
    const std::vector<bool> first = {shampoo->isActiveAndEnabled(), colour->enabled(), cut->enabled()};
    c->NextTask();
    Tick();
    const std::vector<bool> second = {shampoo->enabled(), colour->isActiveAndEnabled(), cut->enabled()};
    c->NextTask();
    Tick();
    const std::vector<bool> third = {shampoo->enabled(), colour->enabled(), cut->isActiveAndEnabled()};
    EXPECT_EQ(first, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(second, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(third, (std::vector<bool>{false, false, true}));
    // The style left under the cut hair has a HairCut of its own, which must work in the same
    // task: it is what notices a tool that goes on too long.
    snip::GameObject* after = Child(c->gameObject(), "AfterHair");
    ASSERT_NE(after, nullptr);
    auto* afterCut = after->GetComponent<HairCut>();
    ASSERT_NE(afterCut, nullptr);
    EXPECT_TRUE(afterCut->IsAfterHair);
    EXPECT_TRUE(afterCut->isActiveAndEnabled());
    EXPECT_TRUE(after->GetComponent<snip::SkinnedMeshRenderer>()->enabled());
}

// When the cut comes first, the long hair is gone by the time of the dye, so the colour component
// and PaintSMR must both point at the hair that remains.
TEST_F(HairTasksTest, AColourAfterACutColoursTheStyleLeft) {
    Client* c = Instantiate("Gold_Bob");
    ASSERT_NE(c, nullptr);
    snip::GameObject* after = Child(c->gameObject(), "AfterHair");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->GetComponent<HairColor>(), nullptr);
    EXPECT_EQ(Child(c->gameObject(), "Hair")->GetComponent<HairColor>(), nullptr);
    EXPECT_EQ(c->PaintSMR.Get(), after->GetComponent<snip::SkinnedMeshRenderer>());
}

// Both free-style flags are needed: with IsJustHairCut the cut follows tool1 and reports no
// progress, as the haircut tests show.
TEST_F(HairTasksTest, SurpriseHairIsFreeStyledByBothSurpriseTools) {
    Client* c = Instantiate("Surprise_Lena");
    ASSERT_NE(c, nullptr);
    snip::GameObject* hair = Child(c->gameObject(), "Hair");
    auto* cut = hair->GetComponent<HairCut>();
    auto* colour = hair->GetComponent<HairColor>();
    ASSERT_TRUE(cut && colour);
    EXPECT_TRUE(cut->IsJustHairCut);
    EXPECT_TRUE(colour->IsJustColor);
    EXPECT_FALSE(c->Task[0].ExtraSMesh) << "the styled hair is not hidden at the end";
}

// The component must wait for its task, since the client is in the salon for a while before any
// work starts.
TEST_F(HairTasksTest, ShampooStartsItsPresentationWhenItsTaskStarts) {
    LoadGameClient("Girl_Shampoo");
    ASSERT_TRUE(client);
    auto* shampoo = Child(client->gameObject(), "Lather")->GetComponent<HairShampoo>();
    ASSERT_NE(shampoo, nullptr);
    snip::GameObject* bottle = Child(client->gameObject(), "ShampooBottle");
    ASSERT_NE(bottle, nullptr);
    // Inactive before the task starts, so nothing is presented while the client is still on the
    // way.
    EXPECT_FALSE(bottle->activeSelf());
    ToWork();
    Tick();
    EXPECT_TRUE(shampoo->isActiveAndEnabled());
    EXPECT_FALSE(bottle->activeSelf()) << "the bottle shows once and hides itself";
}

// Checks the wiring that the shampoo and the beard tasks cannot do without, on objects built
// outside a salon.
TEST_F(HairTasksTest, ShampooAndBeardClientsGetTheirParts) {
    Client* girl = Instantiate("Girl_Shampoo");
    ASSERT_NE(girl, nullptr);
    auto* shampoo = Child(girl->gameObject(), "Lather")->GetComponent<HairShampoo>();
    ASSERT_NE(shampoo, nullptr);
    EXPECT_EQ(shampoo->StartColor.a, 0.0f) << "the layer is bare until lathered";
    EXPECT_EQ(shampoo->FinalColor.a, 0.0f) << "and bare again once rinsed";
    EXPECT_TRUE(shampoo->hairPS.IsValid());
    EXPECT_TRUE(shampoo->WaterTool.IsValid());
    // Coverage compares only the red channel, so with equal reds the bare layer would count as
    // fully foamed before the first stroke.
    EXPECT_NE(shampoo->paintColor.r, shampoo->StartColor.r) << "foam must be told from hair";
    EXPECT_TRUE(shampoo->WetMat);
    EXPECT_TRUE(shampoo->Sparkle);
    // The lathered client also needs a mesh set in its first task's ExtraSMesh.
    EXPECT_TRUE(girl->Task[0].ExtraSMesh);

    Client* man = Instantiate("Man_Beard");
    ASSERT_NE(man, nullptr);
    // Tested first because the component below is reached through this renderer.
    ASSERT_TRUE(man->AfterBeardSM);
    auto* afterCut = man->AfterBeardSM->gameObject()->GetComponent<HairCut>();
    ASSERT_NE(afterCut, nullptr);
    EXPECT_TRUE(afterCut->IsAfterHair);
    EXPECT_NE(man->BeardSM->gameObject()->GetComponent<HairCut>(), nullptr);
    // The beard that is cut is the mesh the task hides; the after-beard stays as the result.
    EXPECT_EQ(man->Task[0].ExtraSMesh.Get(), man->BeardSM.Get());
}

// Runs a whole haircut on real client data: a box around the head stands in for a moving tool, and
// the finger stays down until the task sequence reports completion.
TEST_F(HairTasksTest, AWorkingTrimmerOverTheHairCompletesTheHaircut) {
    LoadGameClient("Boy_Trim");
    ASSERT_TRUE(client);
    ToWork();
    // A tool whose working volume holds the whole head, working at once.
    world->BeginBuild();
    snip::GameObject* g = world->CreateGameObject("Trimmer");
    auto* tool = g->AddComponent<Tool>();
    // The component stays disabled and the test sets by hand what the cut reads from it:
    // DetectMesh and IsCanCut.
    tool->SetEnabled(false);
    snip::GameObject* head = world->CreateGameObject("Detect", g->transform());
    auto box = snip::Mesh::Create("box");
    // Two opposite corners are enough, since only the extent of the mesh matters: they span a unit
    // box around the origin.
    box->SetVertices(std::vector<snip::Vector3>{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    head->AddComponent<snip::MeshFilter>()->SetSharedMesh(box);
    tool->DetectMesh = head->AddComponent<snip::MeshRenderer>();
    head->transform()->SetPosition(client->Neck->position());
    // Doubling the unit box makes it reach 1 unit from the neck to each side, enough to hold the
    // head without moving.
    head->transform()->SetLocalScale({2, 2, 2});
    world->EndBuild();
    tool->IsCanCut = true;
    // The salon's own tool goes first, and the frame after the swap lets that finish before the
    // finger comes down.
    if (Tool* old = s.manager->CurrentTool.Get()) world->Destroy(old->gameObject());
    s.manager->CurrentTool = tool;
    Tick();
    Press({540, 960});
    // Frames run until completion is reported or five seconds pass. The cut takes one slice a
    // frame and several passes a vertex, so it cannot finish at once.
    ASSERT_TRUE(RunUntil([&] { return s.screens->Count("AutoCompletePer") == 1; }, 5.0))
        << "the cut's progress reaches the task sequence's thresholds";
    EXPECT_EQ(s.screens->Count("NextBtnProgress"), 1);
    const std::shared_ptr<snip::Mesh> hair =
        Child(client->gameObject(), "Hair")->GetComponent<snip::SkinnedMeshRenderer>()->sharedMesh();
    int cut = 0;
    for (const snip::Color& c : hair->colors()) cut += c.a < 0.1f ? 1 : 0;
    // Uses the same limit of 0.1 as the cut's own count. A hair of 1000 vertices needs 980 of them
    // below it.
    EXPECT_GE(cut, static_cast<int>(0.98f * static_cast<float>(hair->vertexCount())));
    Release({540, 960});
    Tick();
}

// Keeps the game's content covering all three slice sizes: there must be a task mesh below 3000
// vertices, one from 3000 to 5999 and one of 6000 or more.
TEST_F(HairTasksTest, TheGamesHairMeshesUseEverySliceSize) {
    std::set<int32_t> sizes;
    for (const snip::Prefab& p :
         content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json")) {
        snip::GameObject* g = snip::Instantiate(*world, p);
        ASSERT_NE(g, nullptr) << p.name;
        // Passing true includes inactive children, so meshes that are hidden until their task are
        // counted as well.
        for (auto* r : g->GetComponentsInChildren<snip::SkinnedMeshRenderer>(true)) {
            // One hair component of any kind is enough; other skinned meshes, such as a body,
            // would add sizes that no slice pass uses.
            const bool task = r->gameObject()->GetComponent<HairCut>() ||
                              r->gameObject()->GetComponent<HairColor>() ||
                              r->gameObject()->GetComponent<HairShampoo>();
            if (task) sizes.insert(HairSliceSize(r->sharedMesh()->vertexCount(), 500, 800, 1100));
        }
    }
    // A set drops repeats, so the comparison asks only that each size occurs at least once and no
    // other does.
    EXPECT_EQ(sizes, (std::set<int32_t>{500, 800, 1100}));
}

}  // namespace
}  // namespace snipwell::test
