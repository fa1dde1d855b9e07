// The bot's wax: the spread closes in on the layer's vertices not yet fully waxed (the common
// sweep); the strip, shown without a tool, is swiped off from the right edge to the left.
#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/wax_script.h"

namespace snipwell::content {

using snip::Vector2;

void bot::AddWaxPending(const snip::Camera& cam, Client& client, std::vector<Vector2>& out) {
    for (WaxScript* c : client.gameObject()->GetComponentsInChildren<WaxScript>()) {
        snip::Transform* t = c->myTrans.Get();
        if (!c->isActiveAndEnabled() || !t || c->progress.size() < c->vert.size()) continue;
        for (size_t i = 0; i < c->vert.size(); ++i) {
            if (c->progress[i] > 1.0f) continue;
            const snip::Vector3 sp = cam.WorldToScreenPoint(t->TransformPoint(c->vert[i]));
            if (sp.z > 0) out.push_back({sp.x, sp.y});
        }
    }
}

void Bot::SwipeStrip(snip::World& world, Client& client, const TaskDetails& task, double now) {
    using bot::kScreenH;
    using bot::kScreenW;
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? bot::MainCamera(*gm) : nullptr;
    snip::Bounds area;
    ScreenBox box{{kScreenW * 0.25f, kScreenH * 0.4f}, {kScreenW * 0.75f, kScreenH * 0.6f}};
    if (cam && WorkAreaBounds(client, task, area)) ProjectBounds(*cam, area, box);
    if (work != Work::Strip) {
        Lift(world);
        work = Work::Strip;
        swipes = 0;
        nextSwipeAt = now + 0.3;
        return;
    }
    // Four strokes to the left, each a press at the right of the strip and a drag across it.
    if (!fingerDown) {
        if (now < nextSwipeAt) return;
        Press(world, {box.max.x, box.center().y});
        work = Work::Strip;
        pressedAt = now;
        return;
    }
    const float t = static_cast<float>((now - pressedAt) / 0.5);
    if (t < 1.0f) {
        MoveTo(world, {box.max.x + (box.min.x - box.max.x) * t, box.center().y});
        return;
    }
    Lift(world);
    work = Work::Strip;
    ++swipes;
    nextSwipeAt = now + 0.35;
}

}  // namespace snipwell::content
