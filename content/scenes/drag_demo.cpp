/*
 * Runs a looping hand animation from one clock, advanced each frame while the hint is wanted.
 * Update first tracks the current client and how long the finger has been down with a cutting
 * tool, then decides whether to show the hand. Path supplies fresh screen end points every shown
 * frame, so the hand follows a moving camera or client. The clock then picks position, scale, ring
 * and caption.
 */
#include "content/scenes/drag_demo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "grooming/tool.h"

namespace snipwell::content {
namespace {

// The phases of one cycle, in seconds from its start.
constexpr float kArrive = 0.4f;
constexpr float kHold = 1.9f;
constexpr float kDrag = 3.0f;
// The top bar's lower edge on the logical screen: the hand stays below it.
constexpr float kBelowTopBar = 1920.0f - 360.0f;

// Smoothstep: eases in and out with zero slope at both ends, so 0.25 gives about 0.16. The clamp
// keeps the result at 1 after the drag, which holds the hand at the end.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void DragDemo::Show(bool shown) {
    // Only the hand's object is switched; this component sits on the HUD root, so Update keeps
    // running while the hand is hidden.
    if (snip::RectTransform* h = hand.Get()) h->gameObject()->SetActive(shown);
}

bool DragDemo::Path(snip::Vector2& from, snip::Vector2& to) const {
    const Client* c = client.Get();
    const TaskDetails* task = c ? c->CurrentTaskDetails() : nullptr;
    const snip::SkinnedMeshRenderer* area = task ? task->ExtraSMesh.Get() : nullptr;
    std::shared_ptr<snip::Mesh> mesh = area ? area->sharedMesh() : nullptr;
    const snip::Camera* cam = snip::Camera::main();
    if (!mesh || !cam || mesh->vertexCount() == 0) return false;
    // The screen box of the area's outline, from every fourth vertex.
    const snip::Matrix4x4 toWorld = area->transform()->localToWorldMatrix();
    const auto project = cam->Projector();
    const auto& vertices = mesh->vertices();
    // Inverted limits: if no sampled vertex lies in front of the camera, the box stays inverted
    // and the size test below rejects it.
    snip::Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < vertices.size(); i += 4) {
        const snip::Vector3 p = project(snip::math::MultiplyPoint(toWorld, vertices[i]));
        if (p.z <= 0.0f) continue;
        lo = glm::min(lo, snip::Vector2(p.x, p.y));
        hi = glm::max(hi, snip::Vector2(p.x, p.y));
    }
    if (!(hi.x > lo.x && hi.y > lo.y)) return false;
    // 22% down from the box's top, capped by the bar: a box from 1000 to 1800 gives 1624, lowered
    // to 1560.
    const float y = std::min(hi.y - 0.22f * (hi.y - lo.y), kBelowTopBar);
    from = {lo.x + 0.3f * (hi.x - lo.x), y};
    to = {hi.x - 0.3f * (hi.x - lo.x), y};
    return true;
}

void DragDemo::Update() {
    GameManager* manager = GameManager::Instance.Get();
    Client* now = manager ? manager->currentClient.Get() : nullptr;
    if (now != client.Get()) {
        client = now;
        worked = 0.0f;
        clock = 0.0f;
    }
    const auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    const TaskDetails* task = now ? now->CurrentTaskDetails() : nullptr;
    Tool* tool = manager ? manager->CurrentTool.Get() : nullptr;
    const bool fingerDown = snip::Input::GetMouseButton(0);
    // Counts before the visibility test, since the hand is hidden while the finger is down.
    if (tool && tool->IsCanCut && fingerDown) worked += snip::Time::deltaTime();
    const bool wanted = data && data->MyData.Client == kLevel && now && now->State() == LevelState::Working &&
                        task && task->taskType == TaskType::HairCut && tool && worked < kLearnedAfter;
    if (!wanted || fingerDown) {
        Show(false);
        // The next showing starts again from the arrival; a failed Path below leaves the clock as
        // it is.
        clock = 0.0f;
        return;
    }
    snip::Vector2 from, to;
    if (!Path(from, to)) {
        Show(false);
        return;
    }
    Show(true);
    clock += snip::Time::deltaTime();
    // Subtracting keeps the overshoot, so 3.41 wraps to 0.01.
    if (clock >= kCycle) clock -= kCycle;

    // Arrive at the start, hold there while the ring fills, drag across, rest at the end.
    const float along = clock < kHold ? 0.0f : Smooth((clock - kHold) / (kDrag - kHold));
    const snip::Vector2 at = from + (to - from) * along;
    if (snip::RectTransform* h = hand.Get()) {
        h->SetPosition({at.x, at.y, 0.0f});
        // Shrinks from 1.25 to 1 during the arrival, like a finger coming down.
        const float press = clock < kArrive ? 1.0f + 0.25f * (1.0f - clock / kArrive) : 1.0f;
        h->SetLocalScale({press, press, 1.0f});
    }
    if (snip::Image* r = ring.Get()) {
        const bool holding = clock >= kArrive && clock < kHold;
        r->gameObject()->SetActive(holding);
        // Half full at 1.15 s; outside the hold the value leaves 0 to 1, but the ring is inactive
        // then.
        r->SetFillAmount((clock - kArrive) / (kHold - kArrive));
    }
    if (snip::Text* t = caption.Get()) t->text = clock < kHold ? "Press and hold" : "Now drag!";
}

}  // namespace snipwell::content
