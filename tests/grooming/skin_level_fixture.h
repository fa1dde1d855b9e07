#pragma once
// A shipped level (a client of content/data/clients.json, dressed by content/clients) played in
// the test salon with the spa panel of the barber scene. The tests give the tool a working volume
// and head of their own (tweezers, pimple head) and play its part of the finger, to reach each
// moment exactly; everything else (the task props, the components on them, the level's moments)
// is the game's. test_skin_in_salon.cpp plays the same levels with the templates and the finger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/scenes/spa_panel.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/save_data.h"
#include "grooming/pimple_collider.h"
#include "grooming/plucker.h"
#include "grooming/spa_tool_controller.h"
#include "grooming/wax_script.h"
#include "tests/grooming/skin_fixture.h"

namespace snipwell::test {

/// The recording screens, with the UI manager's part of the last pimple (progress 1 two seconds
/// later), which these levels need to end.
class PlayScreens : public RecordingScreens {
  public:
    void PimpleDone() override {
        RecordingScreens::PimpleDone();
        if (UIManager* ui = UIManager::Instance.Get()) ui->PimpleDone();
    }
};

class SkinLevelTest : public SkinTest {
  protected:
    /// Loads the shipped client `name` as the only level and brings it to work on its first task.
    void Play(const std::string& name) {
        std::vector<snip::Prefab> prefabs =
            content::ReadClientTemplates(content::ContentRoot() / "data" / "clients.json", "clients.json");
        std::vector<snip::Prefab> level;
        for (const snip::Prefab& p : prefabs)
            if (p.name == name) level.push_back(p);
        ASSERT_EQ(level.size(), 1u) << name << " is not a shipped client";
        DataAssets::Define<GameData>(GameData::kAssetName, [level] {
            GameData d;
            d.Clients = level;
            return d;
        });
        SaveData record = GameData::NewPlayerRecord();
        record.IsOnBoard = true;
        SaveRecord(GameData().SAVE_KEY, record);
        s = BuildClientSalon(*world, false);
        s.screens = s.sequence->gameObject()->AddComponent<PlayScreens>();
        content::BuildSpaPanel(*world, *s.manager);
        for (int k = 0; k < 200 && !s.manager->currentClient; ++k) Tick();
        ASSERT_TRUE(s.manager->currentClient) << "the client was never loaded";
        client = s.manager->currentClient;
        Tick();
        AddManagers();
        ToWork();
    }

    /// The current task is `type`, its tool made (the spa has none).
    void AtTask(TaskType type) {
        ASSERT_TRUE(RunUntil(
            [&] {
                const TaskDetails* t = client->CurrentTaskDetails();
                return t && t->taskType == type && (type == TaskType::Spa || s.manager->CurrentTool);
            },
            6.0))
            << "task " << static_cast<int>(type) << " never started";
        Tick();
    }

    /// One press at (800, 900) moving `frames` frames by (dx, dy), then released.
    void Swipe(int frames, float dx, float dy) {
        snip::Vector2 p{800, 900};
        HoldAt(p);
        for (int k = 0; k < frames; ++k) {
            p.x += dx;
            p.y += dy;
            HoldAt(p);
        }
        Lift(p);
    }

    /// The task has completed: IsConfetti100 of this task was seen (the automatic Next follows).
    bool TaskDone(double seconds = 6.0) {
        return RunUntil([this] { return s.sequence->IsConfetti100; }, seconds);
    }
    /// The level has left its work: the last task completed and Next ran by itself.
    bool Finished(double seconds = 6.0) {
        return RunUntil([this] { return !client || client->State() != LevelState::Working; }, seconds);
    }

    /// The wax task: the tool rests on each point of a grid over the patch until the wax hands
    /// over to the strip, then four leftward swipes pull it off.
    void PlayWaxStrip() {
        snip::GameObject* layer = client->WaxMesh.Get();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->activeInHierarchy());
        EXPECT_TRUE(client->Outline->activeInHierarchy());
        EXPECT_FALSE(client->RedMesh->activeSelf());
        Tool* tool = PrepareTool({0.08f, 0.08f, 0.08f});
        ASSERT_NE(tool, nullptr);
        tool->IsCanCut = true;
        const snip::Bounds patch = layer->GetComponent<snip::MeshRenderer>()->bounds();
        std::vector<snip::Vector3> grid;
        for (float y = patch.min().y; y <= patch.max().y + 0.02f; y += 0.04f)
            for (float x = patch.min().x; x <= patch.max().x + 0.02f; x += 0.04f)
                for (float z = patch.min().z; z <= patch.max().z + 0.02f; z += 0.04f)
                    grid.emplace_back(x, y, z);
        size_t frame = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                tool->transform()->SetPosition(grid[(frame++ / 40) % grid.size()]);
                HoldAt({540, 900});
                return !layer->activeSelf();
            },
            240.0))
            << "the wax never reached the strip phase";
        const WaxScript* wax = layer->GetComponent<WaxScript>();
        EXPECT_GE(wax->TotalProgress, client->NextBtnProgress);
        EXPECT_LT(wax->TotalProgress, client->AutoCompletePer);
        Lift({540, 900});
        EXPECT_FALSE(tool->gameObject()->activeSelf());
        EXPECT_FALSE(client->Outline->activeSelf());
        ASSERT_TRUE(client->OutSideWaxMesh->gameObject()->activeSelf());
        EXPECT_TRUE(client->RedMesh->activeSelf());

        // Three swipes peel the strip to their marks, the fourth pulls it off.
        for (int k = 0; k < 3; ++k) Swipe(20, -15, 0);
        EXPECT_NEAR(client->waxValue, 0.76f, 0.011f);
        EXPECT_GT(client->OutSideWaxMesh->GetBlendShapeWeight(3), 0.0f) << "the strip shows its peel";
        Swipe(20, -15, 0);
        EXPECT_GE(client->waxValue, 1.0f);
        EXPECT_FALSE(client->OutSideWaxMesh->gameObject()->activeSelf());
        EXPECT_FALSE(client->BlackHeads->activeSelf());
        EXPECT_FALSE(client->RedMesh->activeSelf());
    }

    /// The pluck task: the tweezers take each hair in turn and swipes pull it out.
    void PlayPluck() {
        Tool* tool = PrepareTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolType, ToolType::Plucker);
        Plucker* plucker = GiveTweezers(*tool);
        Tick();
        EXPECT_TRUE(client->Outline->activeInHierarchy());
        for (int k = 0; k < 2; ++k) {
            snip::GameObject* hair = Part("Thread " + std::to_string(k));
            ASSERT_NE(hair, nullptr);
            Bring(*tool, *plucker->transform(), hair->transform()->position());
            PhysicsTick();
            ASSERT_TRUE(tool->IsPlucking) << "hair " << k;
            EXPECT_FALSE(client->Outline->activeSelf());
            snip::Vector2 p{540, 1200};
            ASSERT_TRUE(RunUntil(
                [&] {
                    p.y -= 8;
                    HoldAt(p);
                    return tool->pluckCount == k + 1;
                },
                10.0))
                << "hair " << k << " never came out";
            Lift(p);
        }
        EXPECT_FALSE(tool->gameObject()->activeSelf());
    }

    /// The pimple task: the head locks on each pimple, the clip lets go, 66 moving frames pop it.
    void PlayPimples() {
        Tool* tool = PrepareTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolType, ToolType::Pimple);
        snip::GameObject* head = world->CreateGameObject("Head", tool->transform());
        tool->MainTool = head->transform();
        PimpleCollider* collider = Head<PimpleCollider>("Box", head->transform());
        collider->tool = tool;
        Tick();
        ASSERT_FALSE(client->Pimple.empty());
        for (size_t c = 0; c < client->Pimple.size(); ++c) {
            ASSERT_TRUE(RunUntil([&] { return tool->gameObject()->activeSelf(); }, 5.0)) << "pimple " << c;
            snip::SkinnedMeshRenderer* pimple = client->Pimple[c].Get();
            Bring(*tool, *collider->transform(), pimple->transform()->position());
            PhysicsTick();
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
    }

    /// The spa: a player's rhythm, holding while the needle is short of the green's middle.
    void PlaySpa() {
        snip::GameObject* panel = s.manager->spaController.Get();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeSelf());
        SpaToolController* spa = panel->GetComponent<SpaToolController>();
        ASSERT_NE(spa, nullptr);
        EXPECT_TRUE(spa->SpaMachine->activeSelf());
        ASSERT_TRUE(client->DirtHair);
        EXPECT_TRUE(client->DirtHair->activeInHierarchy());
        bool held = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                const float x = spa->Arrow->anchoredPosition().x;
                const float green = (1.0f - spa->GreenBar->fillAmount()) * SpaToolController::kTravel;
                const float red = (1.0f - spa->RedBar->fillAmount()) * SpaToolController::kTravel;
                const bool hold = x < (green + red) * 0.5f;
                if (hold) {
                    HoldAt({540, 300});
                } else if (held) {
                    Lift({540, 300});
                } else {
                    Tick();
                }
                held = hold;
                return !panel->activeSelf();
            },
            120.0))
            << "progress stalled at " << spa->progress;
        EXPECT_GE(spa->progress, SpaToolController::kDone);
        EXPECT_FALSE(spa->SpaMachine->activeSelf());
        EXPECT_FALSE(client->DirtHair->activeSelf());
        if (fingerDown) Lift({540, 300});
    }
};

}  // namespace snipwell::test
