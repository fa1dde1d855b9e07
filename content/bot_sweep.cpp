// The bot's sweep, the finger's work on every task that is not gripped, pulsed or swiped: press
// on the work area, hold until the tool starts, then go over the area row by row (or, on hair it
// paints, by stamps), closing in on what is still to do and turning the client for its far side.
#include <algorithm>

#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/tool.h"

namespace snipwell::content {
namespace {

using bot::kScreenH;
using bot::kScreenW;
using snip::Vector2;
using snip::Vector3;

// Held past the tool's own hold time, so the start is never missed by a frame.
constexpr double kHoldMargin = 0.15;
// A press that has not started the tool by then missed the client: try another point.
constexpr double kPressPatience = 1.0;
// How far the straying sweep reaches past the work area, as a share of its size on each side.
constexpr float kStrayReach = 0.6f;
// Seconds between turns of the client on tasks that let the player turn it, and the turn's length.
constexpr double kRotateEvery = 3.0;
constexpr int kRotateFrames = 30;
// Seconds without progress that count as the side in view being done.
constexpr double kStall = 2.0;
// How often the bot looks again for the hair still to do.
constexpr double kFocusInterval = 0.5;
// The finger that turns the client while the first one works.
constexpr int kTurnPointer = 1;

}  // namespace

bool Bot::TargetBox(snip::World& world, Client& client, Tool* tool, const TaskDetails& task, ScreenBox& box) {
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? bot::MainCamera(*gm) : nullptr;
    if (!cam) return false;
    snip::Bounds area;
    const bool grips = tool && (tool->toolType == ToolType::Plucker || tool->toolType == ToolType::Pimple);
    const bool surpriseHair = client.IsSurpriseMeLevel && bot::SurpriseHairBounds(client, area);
    // A gripping tool aims at the pimple in turn, else at the first hair to pluck.
    const bool gripped =
        !surpriseHair && grips && (bot::PimpleBounds(client, area) || bot::PluckBounds(client, area));
    if (!surpriseHair && !gripped && !WorkAreaBounds(client, task, area)) return false;
    if (plan == Plan::Stray) {
        snip::Bounds after;
        if (bot::AfterHairBounds(client, after)) area.Encapsulate(after);
        area.extents = area.extents * (1.0f + kStrayReach);
        return ProjectBounds(*cam, area, box);
    }
    if (!ProjectBounds(*cam, area, box)) {
        return false;
    }
    // A player looks at what is left: the sweep closes in on the nearest hair still to do, a few
    // tool widths around it, looked at again twice a second.
    if (tool && tool->DetectMesh && !grips) {
        const double now = world.UnscaledTimeSeconds();
        if (now >= nextFocusAt) {
            nextFocusAt = now + kFocusInterval;
            pending.clear();
            pendingHidden = PendingOnScreen(client, task, *cam, pending);
            hasFocus = false;
            ScreenBox footprint;
            if (!pending.empty() && ProjectBounds(*cam, tool->DetectMesh->bounds(), footprint)) {
                // The nearest hair left, or now and then any of it, so one spot the tool cannot
                // reach does not hold the finger.
                Vector2 from = fingerDown ? fingerAt : box.center();
                Vector2 best =
                    pending[static_cast<size_t>(snip::Random::Range(0, static_cast<int>(pending.size())))];
                if (snip::Random::value() < 0.5f) {
                    float bestD = 1e30f;
                    for (const Vector2& p : pending) {
                        float d = glm::dot(p - from, p - from);
                        if (d < bestD) bestD = d, best = p;
                    }
                }
                const Vector2 half = glm::max(footprint.size(), Vector2{60, 60}) * 1.2f;
                focus = {glm::max(best - half, Vector2{0, 0}),
                         glm::min(best + half, Vector2{kScreenW, kScreenH})};
                hasFocus = true;
            }
        }
        if (hasFocus) box = focus;
    }
    return true;
}

void Bot::Sweep(snip::World& world, Client& client, Tool* tool, const TaskDetails& task, double now) {
    const bool paints = task.taskType == TaskType::HairCut || task.taskType == TaskType::BeardCut ||
                        task.taskType == TaskType::HairColor || task.taskType == TaskType::BeardColor ||
                        task.taskType == TaskType::Shampoo;
    const bool rinsing = task.taskType == TaskType::Shampoo && tool->toolType == ToolType::Water;
    // Free styling on a surprise level has no hair left to do: it is swept as before.
    const bool stamps =
        paints && !rinsing && !client.IsSurpriseMeLevel && plan != Plan::Stray && tool->DetectMesh;
    // A stamping finger is lifted while the second finger turns the client.
    if (stamps && turning && !fingerDown) {
        TurnClient(world, now);
        return;
    }
    ScreenBox box;
    if (!TargetBox(world, client, tool, task, box)) {
        Lift(world);
        return;
    }
    const bool fresh = work != Work::Sweep || workTool.Get() != tool || workTask != client.currentTask;
    if (fresh || !fingerDown) {
        PressToSweep(world, client, *tool, task, box, stamps, now);
        return;
    }
    // The finger waits where it pressed until the tool starts, and no longer.
    const double hold = tool->loadTime + kHoldMargin;
    if (!tool->IsCanCut && now - pressedAt < hold) return;
    if (!tool->IsCanCut && now - pressedAt > hold + kPressPatience) {
        // The press missed the client (or landed where the tool cannot start): try elsewhere.
        ++pressTries;
        Lift(world);
        return;
    }
    if (tool->IsCanCut) pressTries = 0;
    // Progress is watched so that the client is turned only when the side in view is done.
    const float good = GoodShown(world);
    if (good > lastGood + 0.02f) {
        lastGood = good;
        lastGain = now;
    }
    if (stamps && tool->IsCanCut) {
        if (Stamp(world, client, *tool, task)) return;
        // Nothing left in view: turn the client to the next side, the tool lifted off the hair
        // so that it does not stand on what is done; else wait.
        stampMissed.clear();
        Lift(world);
        if (task.IsNeedToRotate && ShownSlider() && pendingHidden > 0) {
            turning = true;
            turnFrame = 0;
        }
        return;
    }
    // The far side of the head is reached by turning the client: with the rotate slider when the
    // screen shows one, else a finger held beside the client turns the camera rig.
    const bool nothingInView = (pending.empty() && pendingHidden > 0) || now - lastGain > kStall;
    if (task.IsNeedToRotate && !turning && rotateFrames == 0 && nothingInView &&
        now - lastRotateAt > kRotateEvery) {
        if (ShownSlider()) {
            turning = true;
            turnFrame = 0;
        } else {
            rotateFrames = kRotateFrames;
        }
    }
    if (turning) TurnClient(world, now);
    if (rotateFrames > 0) {
        --rotateFrames;
        lastRotateAt = now;
        MoveTo(world, {std::max(4.0f, box.min.x - 120.0f), box.center().y});
        return;
    }
    // The finger keeps to the client: stretches of the sweep that would leave it are skipped
    // (off the client the tool stops, and on a turning task the rig turns instead).
    const float rowStep = std::max(8.0f, box.size().y * rowShare);
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? bot::MainCamera(*gm) : nullptr;
    Vector2 p;
    int tries = 0;
    do {
        sweepDistance += sweepSpeed;
        p = SweepPoint(box, sweepDistance, rowStep);
    } while (cam && !bot::OnClient(*cam, client, p) && ++tries < 60);
    MoveTo(world, p);
}

void Bot::PressToSweep(snip::World& world, Client& client, Tool& tool, const TaskDetails& task,
                       const ScreenBox& box, bool stamps, double now) {
    if (fingerDown) {
        Lift(world);
        return;
    }
    // Press where the client is and no button covers it: the centre, else along the sweep.
    Vector2 p = box.center();
    for (int i = 0; i < 24 && (bot::OverUi(world, p) || pressTries > 0); ++i) {
        p = SweepPoint(box, (pressTries * 7 + i) * 97.0, box.size().y * rowShare);
        if (!bot::OverUi(world, p)) break;
    }
    // A stamping press lands on hair still to do, where no button covers it; with none in view
    // the finger waits for the client to turn (or to be turned).
    bool landed = !stamps, bound = false;
    if (stamps)
        if (GameManager* m = GameManager::Instance.Get())
            if (snip::Camera* cam = bot::MainCamera(*m)) {
                std::vector<HairSpot> spots;
                bound = HairSpots(client, task, *cam, spots) > 0 || !spots.empty();
                const size_t n = spots.size();
                for (size_t k = 0; k < n; ++k) {
                    const HairSpot& spot = spots[(k * 7919 + static_cast<size_t>(pressTries) * 131) % n];
                    if (!spot.pending) continue;
                    const Vector3 sp = cam->WorldToScreenPoint(spot.world);
                    const Vector2 at{sp.x, sp.y};
                    if (!bot::OverUi(world, at) && bot::OnClient(*cam, client, at)) {
                        p = at;
                        landed = true;
                        break;
                    }
                }
            }
    if (!landed && bound && task.AutoRotate) return;
    Press(world, p);
    work = Work::Sweep;
    workTool = &tool;
    workTask = client.currentTask;
    lastGood = std::max(0.0f, GoodShown(world));
    pressedAt = now;
    sweepDistance = 0.0;
    lastRotateAt = now;
    lastGain = now + tool.loadTime;
}

snip::Slider* Bot::ShownSlider() const {
    UIManager* ui = UIManager::Instance.Get();
    GameplayScreen* hud = ui ? ui->gameplayScreen.Get() : nullptr;
    snip::Slider* slider = hud ? hud->rSlider.Get() : nullptr;
    return slider && slider->isActiveAndEnabled() && slider->interactable ? slider : nullptr;
}

void Bot::TurnClient(snip::World& world, double now) {
    snip::Slider* slider = ShownSlider();
    auto* rt = slider ? dynamic_cast<snip::RectTransform*>(slider->transform()) : nullptr;
    if (!rt || turnFrame > kRotateFrames) {
        EndTurn(world);
        lastRotateAt = now;
        lastGain = now;
        nextFocusAt = 0.0;
        return;
    }
    // A second finger drags the slider's knob to the right from the middle a little every frame
    // (each change of value turns the client a step) while the first keeps the tool at work.
    const Vector2 mid = rt->ScreenRect().center();
    if (turnFrame == 0) {
        world.Scripted().Press(mid, kTurnPointer);
        turnDown = true;
    } else {
        turnAt = {mid.x + 6.0f * static_cast<float>(turnFrame), mid.y};
        world.Scripted().Move(turnAt, kTurnPointer);
    }
    ++turnFrame;
}

void Bot::EndTurn(snip::World& world) {
    if (turnDown) world.Scripted().Release(turnAt, kTurnPointer);
    turnDown = false;
    turning = false;
}

}  // namespace snipwell::content
