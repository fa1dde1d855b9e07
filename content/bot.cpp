#include "content/bot.h"

#include "content/scenes/scene_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/services/ads_service.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/level_screens.h"
#include "game/ui_manager.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "grooming/spa_tool_controller.h"
#include "grooming/tool.h"
#include "grooming/wax_script.h"
#include "progression/salon_rating_data.h"

namespace snipwell::content {
namespace {

using snip::Vector2;
using snip::Vector3;

// A person reads the screen before acting, and does not tap faster than this.
constexpr double kLookInterval = 0.4;
// Held past the tool's own hold time, so the start is never missed by a frame.
constexpr double kHoldMargin = 0.15;
// A press that has not started the tool by then missed the client: try another point.
constexpr double kPressPatience = 1.0;
// The video claim is taken only when no plain claim has been offered for this long.
constexpr double kClaimPatience = 4.0;
// Seconds the bot waits after pressing a video button before it looks for buttons again.
constexpr double kVideoPatience = 6.0;
// The sloppy bot's early end of a task.
constexpr float kEarlyEnd = 0.80f;
// How far the straying sweep reaches past the work area, as a share of its size on each side.
constexpr float kStrayReach = 0.6f;
// Seconds between turns of the client on tasks that let the player turn it, and the turn's length.
constexpr double kRotateEvery = 3.0;
// Seconds without progress that count as the side in view being done.
constexpr double kStall = 2.0;
// Seconds without progress after which the bot ends a task with Next (when it is offered).
constexpr double kGiveUp = 20.0;
constexpr int kRotateFrames = 30;
// How often the bot looks again for the hair still to do.
constexpr double kFocusInterval = 0.5;
// Hair counts as in view for a stamp when it faces the camera within this cosine (about 60
// degrees) on a task that turns the client; edge-on hair is out of the tool's reach, since the
// tool lands on the hair nearest the camera.
constexpr float kFacing = 0.05f;
// A stamp is held this many times as long as its hair needs.
constexpr float kStampMargin = 1.3f;
// How much a stamp's hair already done weighs against one vertex still to do when stamps are
// compared (the wear of the hair that must stay is weighed on its own).
constexpr float kDonePenalty = 0.05f;
// What a stamp costs for each vertex of the hair that must stay that it would wear through.
constexpr float kLostPenalty = 3.0f;
// The share of the kept hair the bot lets go for hair that nothing else reaches.
constexpr float kLostBudget = 0.015f;
// At most this many spots still to do are tried as a stamp's centre.
constexpr int kStampCandidates = 160;
// Frames the tool gets to reach a stamp's spot.
constexpr int kArriveFrames = 10;
// The finger that turns the client while the first one works.
constexpr int kTurnPointer = 1;
constexpr float kScreenW = 1080.0f;
constexpr float kScreenH = 1920.0f;

// Buttons in the order a player would press them when several are shown: the salon rating's
// celebration and apron offer first (BotRating). The Next button and the video claim
// are pressed only when the bot chooses to (see FindButton).
const char* const kPreference[] = {"StarClaimBtn", "ApronClaimBtn", "StarNoThanksBtn", "ApronNoThanksBtn",
                                   "SureBtn", "PlayBtn", "SpecialPlayBtn", "BtnOK", "FinishBtn", "TTCBtn",
                                   "TTCbtn", "TapToContinueBtn", "ContinueBtn", "NoThanksBtn", "ClaimBtn",
                                   "BtnNext", "LaterBtn", "CloseBtn", "OkBtn",
                                   // The review prompt: five stars.
                                   "Star5"};

bool IsNamed(const std::string& name, const char* what) {
    return name == what;
}

snip::Camera* MainCamera(GameManager& gm) {
    snip::Transform* cam = gm.MainCam.Get();
    return cam ? cam->gameObject()->GetComponent<snip::Camera>() : nullptr;
}

// The first active object tagged "Thread" (a hair to pluck, a pimple) under the client.
bool ThreadBounds(Client& client, snip::Bounds& out) {
    if (client.pimpleCount >= 0 && static_cast<size_t>(client.pimpleCount) < client.Pimple.size())
        if (snip::SkinnedMeshRenderer* p = client.Pimple[static_cast<size_t>(client.pimpleCount)].Get())
            if (p->gameObject()->activeInHierarchy()) {
                out = p->bounds();
                return true;
            }
    // Hairs to pluck: their trigger volumes (a held hair has left the client for the tweezers).
    for (snip::Collider* c : client.gameObject()->GetComponentsInChildren<snip::Collider>())
        if (c->gameObject()->tag == "Thread" && c->isActiveAndEnabled()) {
            out = c->bounds();
            return true;
        }
    return false;
}

// The hair that must stay: the meshes of the client's after-hair cuts that are at work now.
bool AfterHairBounds(Client& client, snip::Bounds& out) {
    bool any = false;
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->IsAfterHair || !cut->isActiveAndEnabled()) continue;
        snip::Renderer* r = cut->meshF.Get();
        if (!r) r = cut->gameObject()->GetComponent<snip::Renderer>();
        if (!r) continue;
        if (!any)
            out = r->bounds();
        else
            out.Encapsulate(r->bounds());
        any = true;
    }
    return any;
}

// Adds the vertices of a hair mesh that still need work and face the camera, as screen points.
template <typename Pending>
void AddPending(const snip::Camera& cam, snip::Transform* mt, const std::shared_ptr<snip::Mesh>& mesh,
                const std::vector<Vector3>& vert, const std::vector<snip::Color>& colours, Pending pending,
                std::vector<Vector2>& out, int& hidden) {
    if (!mt || vert.size() != colours.size()) return;
    const std::vector<Vector3>* normals = mesh ? &mesh->normals() : nullptr;
    if (normals && normals->size() != vert.size()) normals = nullptr;
    const Vector3 eye = cam.transform()->position();
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    for (size_t i = 0; i < vert.size(); ++i) {
        if (!pending(colours[i])) continue;
        const Vector3 p = mt->TransformPoint(vert[i]);
        if (normals && glm::dot(mt->TransformDirection((*normals)[i]), eye - p) <= 0.0f) {
            ++hidden;
            continue;
        }
        const Vector3 sp = cam.WorldToScreenPoint(p);
        if (sp.z <= 0.0f || sp.x < 0 || sp.y < 0 || sp.x > w || sp.y > h) {
            ++hidden;
            continue;
        }
        out.push_back({sp.x, sp.y});
    }
}

// A surprise level's hair: the free-styled cut's mesh.
bool SurpriseHairBounds(Client& client, snip::Bounds& out) {
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->IsJustHairCut || !cut->isActiveAndEnabled()) continue;
        snip::Renderer* r = cut->meshF.Get();
        if (!r) r = cut->gameObject()->GetComponent<snip::Renderer>();
        if (!r) continue;
        out = r->bounds();
        return true;
    }
    return false;
}

// The finger's ray from the main camera lands on the client.
bool OnClient(const snip::Camera& cam, Client& client, Vector2 p) {
    snip::RaycastHit hit;
    if (!snip::Physics::Raycast(cam.ScreenPointToRay(p), hit)) return false;
    snip::Collider* c = hit.collider.Get();
    return c && c->transform()->IsChildOf(client.transform());
}

// The box around `world` (a world box) in the space `toWorld` maps from, widened by far more
// than the rounding of a point's trip through either matrix. False when that space is degenerate.
bool LocalBox(const snip::Matrix4x4& toWorld, const snip::Bounds& world, snip::Bounds& out) {
    const snip::Matrix4x4 toLocal = glm::inverse(toWorld);
    snip::Vector3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (int c = 0; c < 8; ++c) {
        const snip::Vector3 corner =
            world.center +
            world.extents * snip::Vector3(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f);
        const snip::Vector3 p = snip::math::MultiplyPoint(toLocal, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return false;
    const snip::Vector3 far = glm::max(glm::abs(lo), glm::abs(hi));
    const float reach = std::max({far.x, far.y, far.z});
    const snip::Vector3 slack(1e-3f * reach + 1e-5f);
    out.SetMinMax(lo - slack, hi + slack);
    return true;
}

bool OverUi(snip::World& world, Vector2 p) {
    return world.GetSystem<snip::EventSystem>().RaycastTop(p).gameObject.Get() != nullptr;
}

}  // namespace

bool WorkAreaBounds(Client& client, const TaskDetails& task, snip::Bounds& out) {
    if (snip::SkinnedMeshRenderer* s = task.ExtraSMesh.Get()) {
        out = s->bounds();
        return true;
    }
    if (snip::MeshFilter* f = task.ExtraMesh.Get())
        if (auto* r = f->gameObject()->GetComponent<snip::Renderer>()) {
            out = r->bounds();
            return true;
        }
    if (snip::GameObject* props = task.Task.Get()) {
        bool any = false;
        for (snip::Renderer* r : props->GetComponentsInChildren<snip::Renderer>()) {
            if (!any)
                out = r->bounds();
            else
                out.Encapsulate(r->bounds());
            any = true;
        }
        if (any) return true;
    }
    if (snip::SkinnedMeshRenderer* face = client.faceSkin.Get()) {
        out = face->bounds();
        return true;
    }
    return false;
}

bool ProjectBounds(const snip::Camera& camera, const snip::Bounds& b, ScreenBox& out) {
    const Vector3 lo = b.min(), hi = b.max();
    bool any = false;
    Vector2 mn{0, 0}, mx{0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 s = camera.WorldToScreenPoint(corner);
        if (s.z <= 0.0f) continue;
        Vector2 p{s.x, s.y};
        if (!any) mn = mx = p;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        any = true;
    }
    if (!any) return false;
    const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    mn = {std::clamp(mn.x, 0.0f, w), std::clamp(mn.y, 0.0f, h)};
    mx = {std::clamp(mx.x, 0.0f, w), std::clamp(mx.y, 0.0f, h)};
    if (mx.x <= mn.x || mx.y <= mn.y) return false;
    out = {mn, mx};
    return true;
}

Vector2 SweepPoint(const ScreenBox& box, double distance, float rowStep) {
    const Vector2 size = box.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return box.center();
    const float step = std::clamp(rowStep, 1.0f, size.y);
    // One pass goes up row by row; the next comes down, shifted by half a row.
    const int rows = static_cast<int>(std::floor(size.y / step)) + 1;
    const double rowLength = size.x;
    const double passLength = rows * rowLength + (rows - 1) * static_cast<double>(step);
    distance = std::max(0.0, distance);
    const long long pass = static_cast<long long>(distance / passLength);
    double along = distance - static_cast<double>(pass) * passLength;
    const bool up = pass % 2 == 0;
    const float shift = (pass / 2) % 2 == 1 ? step * 0.5f : 0.0f;
    const double segment = rowLength + step;
    const int row = std::min(rows - 1, static_cast<int>(along / segment));
    along -= row * segment;
    auto rowY = [&](int r) {
        float y = up ? box.min.y + r * step + shift : box.max.y - r * step - shift;
        return std::clamp(y, box.min.y, box.max.y);
    };
    // Rows alternate direction across passes too, so the path never jumps sideways.
    const bool leftToRight = (pass * rows + row) % 2 == 0;
    if (along <= rowLength) {
        float x = static_cast<float>(leftToRight ? box.min.x + along : box.max.x - along);
        return {x, rowY(row)};
    }
    // Between rows: a short climb at the end of the row.
    float t = static_cast<float>((along - rowLength) / step);
    float x = leftToRight ? box.max.x : box.min.x;
    return {x, rowY(row) + (rowY(row + 1) - rowY(row)) * std::clamp(t, 0.0f, 1.0f)};
}

bool SpaHold(float needle, float lo, float hi, int heldFrames) {
    // Aim a little below the middle of the band: the held needle overshoots, the lifted one drops fast.
    const float target = lo + (hi - lo) * 0.45f;
    if (heldFrames == 0) return needle - 15.0f <= target;
    const float nextStep = 1.0f + 0.5f * static_cast<float>(heldFrames + 1);
    return needle + nextStep < hi - (hi - lo) * 0.2f;
}

bool ParseBotSkill(const std::string& text, BotSkill& out) {
    if (text == "perfect")
        out = BotSkill::Perfect;
    else if (text == "sloppy")
        out = BotSkill::Sloppy;
    else
        return false;
    return true;
}

Bot::Bot(const std::string& skillName) : skill(BotSkill::Perfect) {
    if (!ParseBotSkill(skillName, skill))
        reports.push_back("bot: unknown skill \"" + skillName + "\", playing perfectly");
    tools = BotTools(skill == BotSkill::Sloppy);
}

void Bot::Press(snip::World& world, Vector2 p) {
    world.Scripted().Press(p);
    fingerDown = true;
    fingerAt = p;
}

void Bot::MoveTo(snip::World& world, Vector2 p) {
    if (!fingerDown) return;
    if (p.x == fingerAt.x && p.y == fingerAt.y) return;
    world.Scripted().Move(p);
    fingerAt = p;
}

void Bot::Lift(snip::World& world) {
    EndTurn(world);
    if (!fingerDown) return;
    world.Scripted().Release(fingerAt);
    fingerDown = false;
    stamping = false;
    work = Work::None;
    workTool = {};
}

void Bot::NewLevel(Client& client) {
    if (planFor && surpriseStage > 0) ++surprisesPlayed;
    surpriseStage = 0;
    surpriseWork = 0.0;
    planFor = &client;
    plan = Plan::Clean;
    turning = false;
    rotateFrames = 0;
    pressTries = 0;
    // What the bot remembers of the hair is keyed by the hair's vertex lists: the last client's
    // lists are gone, and a new list may sit where an old one was.
    stamping = false;
    stampTargets = {};
    stampMissed = {};
    afterWear = {};
    if (skill == BotSkill::Sloppy) {
        // Drawn from the run's random numbers, so the same seed makes the same mistakes.
        float r = snip::Random::value();
        plan = r < 0.35f ? Plan::Stray : r < 0.7f ? Plan::EndEarly : Plan::Clean;
        const char* names[] = {"clean", "stray", "end-early"};
        reports.push_back(std::string("bot: plays ") + client.gameObject()->name + " " +
                          names[static_cast<int>(plan)]);
    }
}

float Bot::GoodShown(snip::World&) const {
    UIManager* ui = UIManager::Instance.Get();
    GameplayScreen* hud = ui ? ui->gameplayScreen.Get() : nullptr;
    snip::Image* bar = hud ? hud->HappyProgressBar.Get() : nullptr;
    return bar ? bar->fillAmount() : -1.0f;
}

bool Bot::FindButton(snip::World& world, Vector2& where, std::string& name) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    const double now = world.UnscaledTimeSeconds();
    int bestRank = 1 << 30;
    bool found = false;
    bool plainClaim = false, videoClaim = false;
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
        if (!rt) continue;
        const std::string& n = b->gameObject()->name;
        int rank = -1;
        for (int i = 0; i < static_cast<int>(std::size(kPreference)); ++i)
            if (IsNamed(n, kPreference[i])) rank = i;
        if (rank < 0 || !rating.Wants(n, now)) continue;
        Vector2 centre = rt->ScreenRect().center();
        // Only what is really on top under the finger can be pressed.
        snip::RaycastResult top = events.RaycastTop(centre);
        snip::GameObject* hit = top.gameObject.Get();
        if (!hit || (hit != b->gameObject() && !hit->transform()->IsChildOf(b->transform()))) continue;
        if (n == "NoThanksBtn") plainClaim = true;
        if (n == "ClaimBtn") {
            videoClaim = true;
            if (claimSeenAt < 0) claimSeenAt = now;
            if (now - claimSeenAt < kClaimPatience) continue;
        }
        if (n == "BtnNext" && !wantNext) continue;
        if (rank < bestRank) {
            bestRank = rank;
            where = centre;
            name = n;
            found = true;
        }
    }
    if (!videoClaim || plainClaim) claimSeenAt = videoClaim ? claimSeenAt : -1.0;
    return found;
}

int Bot::PendingOnScreen(Client& client, const TaskDetails& task, const snip::Camera& cam,
                         std::vector<Vector2>& out) const {
    int hidden = 0;
    snip::GameObject* root = client.gameObject();
    switch (task.taskType) {
        case TaskType::HairCut:
        case TaskType::BeardCut:
            for (HairCut* c : root->GetComponentsInChildren<HairCut>())
                if (c->isActiveAndEnabled() && !c->IsAfterHair && !c->IsJustHairCut && c->IsToolSet)
                    AddPending(
                        cam, c->mT.Get(), c->hairMesh, c->vert.get(), c->vColors,
                        [](const snip::Color& k) { return k.a >= 0.1f; }, out, hidden);
            break;
        case TaskType::HairColor:
        case TaskType::BeardColor:
            for (HairColor* c : root->GetComponentsInChildren<HairColor>())
                if (c->isActiveAndEnabled() && !c->IsAfterHair && !c->IsJustColor && c->IsToolSet) {
                    const float red = c->paintColor.r;
                    AddPending(
                        cam, c->mT.Get(), c->hairMesh, c->vert.get(), c->vColors,
                        [red](const snip::Color& k) { return k.r != red; }, out, hidden);
                }
            break;
        case TaskType::Shampoo:
            for (HairShampoo* c : root->GetComponentsInChildren<HairShampoo>()) {
                if (!c->isActiveAndEnabled() || !c->IsToolSet) continue;
                if (c->IsRubDone) {
                    // The rinse: the foam blobs still on the hair.
                    snip::Transform* t = c->transform();
                    for (int k = 0; k < t->childCount(); ++k) {
                        snip::GameObject* blob = t->GetChild(k)->gameObject();
                        if (blob->tag != "SP" || !blob->activeInHierarchy()) continue;
                        const Vector3 sp = cam.WorldToScreenPoint(blob->transform()->position());
                        if (sp.z > 0) out.push_back({sp.x, sp.y});
                    }
                } else {
                    const float red = c->currentColor.r;
                    AddPending(
                        cam, c->transform(), c->hairMesh, c->vert.get(), c->vColors,
                        [red](const snip::Color& k) { return k.r != red; }, out, hidden);
                }
            }
            break;
        case TaskType::Wax:
            // The spread: the wax layer's vertices not yet fully waxed.
            for (WaxScript* c : root->GetComponentsInChildren<WaxScript>()) {
                snip::Transform* t = c->myTrans.Get();
                if (!c->isActiveAndEnabled() || !t || c->progress.size() < c->vert.size()) continue;
                for (size_t i = 0; i < c->vert.size(); ++i) {
                    if (c->progress[i] > 1.0f) continue;
                    const Vector3 sp = cam.WorldToScreenPoint(t->TransformPoint(c->vert[i]));
                    if (sp.z > 0) out.push_back({sp.x, sp.y});
                }
            }
            break;
        default:
            break;
    }
    return hidden;
}

int Bot::SpotFrames(Client& client, const TaskDetails& task) const {
    // The hair looks at one slice of its vertices a frame, so a spot is looked at once per sweep
    // of all slices; a cut needs as many looks as its alpha takes passes to fall below 0.1.
    int frames = 0;
    snip::GameObject* root = client.gameObject();
    switch (task.taskType) {
        case TaskType::HairCut:
        case TaskType::BeardCut:
            for (HairCut* c : root->GetComponentsInChildren<HairCut>()) {
                if (!c->isActiveAndEnabled() || c->IsAfterHair || c->IsJustHairCut || !c->IsToolSet) continue;
                int looks = 0;
                for (float a = c->StartColor.a; a >= 0.1f && looks < 20; a -= std::max(c->mi, 0.01f)) ++looks;
                frames = std::max(frames, (c->PaintVerticesLoops + 1) * std::max(looks, 1));
            }
            break;
        case TaskType::HairColor:
        case TaskType::BeardColor:
            for (HairColor* c : root->GetComponentsInChildren<HairColor>())
                if (c->isActiveAndEnabled() && !c->IsJustColor && c->IsToolSet)
                    frames = std::max(frames, c->PaintVerticesLoops + 1);
            break;
        case TaskType::Shampoo:
            for (HairShampoo* c : root->GetComponentsInChildren<HairShampoo>())
                if (c->isActiveAndEnabled() && c->IsToolSet)
                    frames = std::max(frames, c->PaintVerticesLoops + 1);
            break;
        default:
            break;
    }
    return frames > 0 ? frames : 6;
}

bool Bot::SpotPending(const TaskDetails& task, const HairSpot& spot, float red) {
    if (!spot.colours || spot.index < 0 || static_cast<size_t>(spot.index) >= spot.colours->size())
        return false;
    const snip::Color& k = (*spot.colours)[static_cast<size_t>(spot.index)];
    if (task.taskType == TaskType::HairCut || task.taskType == TaskType::BeardCut) return k.a >= 0.1f;
    return k.r != red;
}

int Bot::HairSpots(Client& client, const TaskDetails& task, const snip::Camera& cam,
                   std::vector<HairSpot>& out) const {
    int hidden = 0;
    const float facing = task.IsNeedToRotate ? kFacing : 0.0f;
    const Vector3 eye = cam.transform()->position();
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    const snip::Camera::ScreenProjector project = cam.Projector();
    auto add = [&](snip::Transform* mt, const std::shared_ptr<snip::Mesh>& mesh,
                   const snip::SharedList<Vector3>& vert, const std::vector<snip::Color>& colours, float red) {
        if (!mt || vert.size() != colours.size()) return;
        const std::vector<Vector3>* normals = mesh ? &mesh->normals() : nullptr;
        if (normals && normals->size() != vert.size()) normals = nullptr;
        // The holder's pose is read once: it is the same for every vertex.
        const snip::Matrix4x4 toWorld = mt->localToWorldMatrix();
        const snip::Quaternion turn = mt->rotation();
        for (size_t i = 0; i < vert.size(); ++i) {
            HairSpot spot;
            spot.vert = &vert;
            spot.colours = &colours;
            spot.holder = mt;
            spot.index = static_cast<int>(i);
            spot.pending = SpotPending(task, spot, red);
            spot.world = snip::math::MultiplyPoint(toWorld, vert[i]);
            const Vector3 toEye = eye - spot.world;
            const Vector3 sp = project(spot.world);
            const bool away = normals && glm::dot(glm::normalize(turn * (*normals)[i]), toEye) <=
                                             facing * glm::length(toEye);
            if (away || sp.z <= 0.0f || sp.x < 0 || sp.y < 0 || sp.x > w || sp.y > h) {
                if (spot.pending) ++hidden;
                continue;
            }
            spot.screen = sp;
            out.push_back(spot);
        }
    };
    snip::GameObject* root = client.gameObject();
    switch (task.taskType) {
        case TaskType::HairCut:
        case TaskType::BeardCut:
            for (HairCut* c : root->GetComponentsInChildren<HairCut>())
                if (c->isActiveAndEnabled() && !c->IsAfterHair && !c->IsJustHairCut && c->IsToolSet)
                    add(c->mT.Get(), c->hairMesh, c->vert, c->vColors, 0.0f);
            break;
        case TaskType::HairColor:
        case TaskType::BeardColor:
            for (HairColor* c : root->GetComponentsInChildren<HairColor>())
                if (c->isActiveAndEnabled() && !c->IsAfterHair && !c->IsJustColor && c->IsToolSet)
                    add(c->mT.Get(), c->hairMesh, c->vert, c->vColors, c->paintColor.r);
            break;
        case TaskType::Shampoo:
            for (HairShampoo* c : root->GetComponentsInChildren<HairShampoo>())
                if (c->isActiveAndEnabled() && c->IsToolSet && !c->IsRubDone)
                    add(c->transform(), c->hairMesh, c->vert, c->vColors, c->currentColor.r);
            break;
        default:
            break;
    }
    return hidden;
}

void Bot::Wear(Client& client, const snip::Bounds& box) {
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->isActiveAndEnabled() || !cut->IsAfterHair || !cut->mT) continue;
        auto it = std::find_if(afterWear.begin(), afterWear.end(),
                               [&](const auto& w) { return w.first == &cut->vert; });
        if (it == afterWear.end())
            it = afterWear.insert(afterWear.end(), {&cut->vert, std::vector<int>(cut->vert.size(), 0)});
        it->second.resize(cut->vert.size(), 0);
        const snip::Matrix4x4 toWorld = cut->mT->localToWorldMatrix();
        // Most of the hair is far from the tool: a vertex outside the box's shape in the hair's
        // own space, widened well past any rounding, cannot be inside it in the world, and the
        // rest get the world test.
        snip::Bounds near;
        const bool prefilter = LocalBox(toWorld, box, near);
        const snip::Vector3 lo = near.min(), hi = near.max();
        for (size_t i = 0; i < cut->vert.size(); ++i) {
            const snip::Vector3& v = cut->vert[i];
            if (prefilter &&
                (v.x < lo.x || v.x > hi.x || v.y < lo.y || v.y > hi.y || v.z < lo.z || v.z > hi.z))
                continue;
            if (box.Contains(snip::math::MultiplyPoint(toWorld, v))) ++it->second[i];
        }
    }
}

void BoxCount::Add(const Vector3& p, int kind) {
    const Point point{p.x, p.y, p.z, kind};
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        points.push_back(point);
    else
        odd.push_back(point);
}

void BoxCount::Build() {
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    const size_t n = points.size();
    xs.resize(n), ys.resize(n), zs.resize(n), kinds.resize(n);
    for (size_t i = 0; i < n; ++i)
        xs[i] = points[i].x, ys[i] = points[i].y, zs[i] = points[i].z, kinds[i] = points[i].kind ? 1 : 0;
}

std::array<int, 2> BoxCount::Inside(const Vector3& centre, const Vector3& extents) const {
    // x - centre.x never falls as x grows, so the points within the box along x are one run.
    const auto from =
        std::partition_point(xs.begin(), xs.end(), [&](float x) { return x - centre.x < -extents.x; });
    const auto to = std::partition_point(from, xs.end(), [&](float x) { return x - centre.x <= extents.x; });
    const auto begin = static_cast<size_t>(from - xs.begin()), end = static_cast<size_t>(to - xs.begin());
    const float *x = xs.data(), *y = ys.data(), *z = zs.data();
    const int* kind = kinds.data();
    int in = 0, inOfKind1 = 0;
    for (size_t i = begin; i < end; ++i) {
        // Bitwise on purpose: no branch per point. The ints say so to the compiler.
        const int hit = static_cast<int>(std::fabs(x[i] - centre.x) <= extents.x) &
                        static_cast<int>(std::fabs(y[i] - centre.y) <= extents.y) &
                        static_cast<int>(std::fabs(z[i] - centre.z) <= extents.z);
        in += hit;
        inOfKind1 += hit & kind[i];
    }
    std::array<int, 2> count{in - inOfKind1, inOfKind1};
    for (const Point& p : odd)
        if (std::fabs(p.x - centre.x) <= extents.x && std::fabs(p.y - centre.y) <= extents.y &&
            std::fabs(p.z - centre.z) <= extents.z)
            ++count[p.kind ? 1 : 0];
    return count;
}

bool Bot::Stamp(snip::World& world, Client& client, Tool& tool, const TaskDetails& task) {
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? MainCamera(*gm) : nullptr;
    snip::Renderer* detect = tool.DetectMesh.Get();
    if (!cam || !detect) return false;
    const snip::Bounds box = detect->bounds();
    // Where the working volume sits against the tool's place (on the hair under the finger).
    const Vector3 offset = box.center - tool.transform()->position();
    const int need = SpotFrames(client, task);
    auto inside = [&](const Vector3& centre, const Vector3& p) {
        const Vector3 d = glm::abs(p - centre);
        return d.x <= box.extents.x && d.y <= box.extents.y && d.z <= box.extents.z;
    };
    auto worldOf = [](const HairSpot& s) {
        return s.holder->TransformPoint((*s.vert)[static_cast<size_t>(s.index)]);
    };
    Wear(client, box);
    if (stamping) {
        ++stampFrames;
        const Vector3 at = worldOf(stampSpot);
        Vector3 sp = cam->WorldToScreenPoint(at);
        if (stampArrived < 0) {
            bool reached = box.Contains(at);
            for (const HairSpot& t : stampTargets) reached = reached || box.Contains(worldOf(t));
            if (reached) {
                stampArrived = stampFrames;
            } else if (stampFrames > kArriveFrames) {
                // The tool does not get there from this side: standing about only wears the hair.
                stamping = false;
                stampMissed.emplace_back(stampSpot.vert, stampSpot.index);
                stampMissed.emplace_back(stampSpot.vert, stampSpot.index);
            }
        }
        if (stamping) MoveTo(world, {std::clamp(sp.x, 0.0f, kScreenW), std::clamp(sp.y, 0.0f, kScreenH)});
        bool left = false;
        for (const HairSpot& t : stampTargets) left = left || SpotPending(task, t, stampRed);
        const int held = stampArrived < 0 ? 0 : stampFrames - stampArrived;
        // Done when its hair is, or when the hair has had its time (it may lie out of reach).
        if (stamping && stampArrived >= 0 &&
            (!left || held >= static_cast<int>(static_cast<float>(need) * kStampMargin))) {
            stamping = false;
            if (left)
                for (const HairSpot& t : stampTargets)
                    if (SpotPending(task, t, stampRed)) stampMissed.emplace_back(t.vert, t.index);
        }
        if (stamping) return true;
    }
    std::vector<HairSpot> spots;
    pendingHidden = HairSpots(client, task, *cam, spots);
    pending.clear();
    std::vector<const HairSpot*> candidates;
    std::vector<Vector3> centres;
    // The misses sorted, so that each spot's count of them is a search, not a pass over all.
    using Miss = std::pair<const snip::SharedList<Vector3>*, int>;
    auto missOrder = [](const Miss& a, const Miss& b) {
        return std::less<const void*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    };
    std::vector<Miss> missed(stampMissed);
    std::sort(missed.begin(), missed.end(), missOrder);
    for (const HairSpot& s : spots) {
        if (!s.pending) continue;
        pending.push_back({s.screen.x, s.screen.y});
        const auto range = std::equal_range(missed.begin(), missed.end(), Miss(s.vert, s.index), missOrder);
        if (range.second - range.first >= 2) continue;
        candidates.push_back(&s);
    }
    if (candidates.empty()) return false;
    // Only spots the finger's ray lands on: the tool goes where that ray meets the client.
    {
        const size_t step = std::max<size_t>(1, candidates.size() / kStampCandidates);
        std::vector<const HairSpot*> seen;
        centres.clear();
        for (size_t c = 0; c < candidates.size(); c += step) {
            const Vector3 sp = candidates[c]->screen;
            snip::RaycastHit hit;
            // The volume stands where the ray lands; the spot must lie well inside it there. The
            // tool's tip seats on the client under the catch about the head, so the ray passes it.
            const bool lands = snip::Physics::Raycast(cam->ScreenPointToRay({sp.x, sp.y}), hit, 10.0f,
                                                      ~(tool.ignoreMain.value | (1 << kTouchOnlyLayer)));
            // Where it lands the volume must reach some of the hair still to do (the stamp's
            // worth, below, counts how much).
            if (lands && hit.collider && hit.collider->transform()->IsChildOf(client.transform())) {
                seen.push_back(candidates[c]);
                centres.push_back(hit.point + offset);
            } else {
                stampMissed.emplace_back(candidates[c]->vert, candidates[c]->index);
            }
        }
        candidates.swap(seen);
    }
    if (candidates.empty()) return false;
    const size_t stride = 1;
    // Nearer stamps first, a little: the move there passes over hair already done.
    const Vector3 here = box.center - offset;
    const float reach = glm::length(box.extents);
    float bestScore = -1e30f;
    const HairSpot* best = nullptr;
    // The hair that must stay under a stamp: what it has already stood, against what it stands
    // before it goes (its holds, one look each sweep of the slices).
    struct Kept {
        Vector3 world;
        int wear;
    };
    std::vector<Kept> kept;
    int keptLimit = 1 << 30;
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->isActiveAndEnabled() || !cut->IsAfterHair || !cut->mT) continue;
        auto it = std::find_if(afterWear.begin(), afterWear.end(),
                               [&](const auto& w) { return w.first == &cut->vert; });
        const snip::Matrix4x4 toWorld = cut->mT->localToWorldMatrix();
        for (size_t i = 0; i < cut->vert.size(); ++i)
            kept.push_back({snip::math::MultiplyPoint(toWorld, cut->vert[i]),
                            it != afterWear.end() && i < it->second.size() ? it->second[i] : 0});
        keptLimit = static_cast<int>(
            std::min<int64_t>(keptLimit, int64_t{cut->HoldCount} * (int64_t{cut->PaintVerticesLoops} + 1)));
    }
    // A stamp stands about this long on what it covers, the approach included.
    const int stand = static_cast<int>(static_cast<float>(need) * kStampMargin) + need;
    size_t bestAt = 0;
    // A few of the kept vertices may go where nothing else reaches the hair left (the client
    // minds only more than a few); past that, none.
    int lost = 0;
    for (const Kept& k : kept) lost += k.wear >= keptLimit ? 1 : 0;
    const float lostCost =
        static_cast<float>(lost) < kLostBudget * static_cast<float>(kept.size()) ? 1.5f : kLostPenalty;
    float bestWorth = 0.0f;
    // Every candidate box is counted over the spots and the kept hair it would wear through; the
    // counts are what a test of every point gives, and the worth's steps (whole and half units)
    // add up exactly in any order.
    BoxCount spotCount, lostCount;
    for (const HairSpot& s : spots) spotCount.Add(s.world, s.pending ? 1 : 0);
    for (const Kept& k : kept)
        if (k.wear < keptLimit && k.wear + stand >= keptLimit) lostCount.Add(k.world, 1);
    spotCount.Build();
    lostCount.Build();
    for (size_t c = 0; c < candidates.size(); c += stride) {
        const Vector3 centre = centres[c];
        const std::array<int, 2> under = spotCount.Inside(centre, box.extents);
        const int done = under[0];
        float worth = static_cast<float>(under[1]) -
                      lostCost * static_cast<float>(lostCount.Inside(centre, box.extents)[1]);
        // Over hair that must stay, going over what is done wears it: that counts against the
        // stamp's worth, not only its rank.
        if (!kept.empty()) worth -= kDonePenalty * static_cast<float>(done);
        // Among worthwhile stamps, the one with the least done hair under it and near at hand.
        const float score = worth - kDonePenalty * static_cast<float>(done) -
                            0.5f * glm::length(candidates[c]->world - here) / std::max(reach, 1e-4f);
        if (worth > 0.0f && score > bestScore)
            bestScore = score, best = candidates[c], bestAt = c, bestWorth = worth;
    }
    // Nothing worth the hair it would cost: what is left of this side stays.
    if (!best || bestWorth <= 0.0f) {
        for (const HairSpot* c : candidates)
            stampMissed.emplace_back(c->vert, c->index), stampMissed.emplace_back(c->vert, c->index);
        return false;
    }
    stamping = true;
    stampSpot = *best;
    stampFrames = 0;
    stampArrived = -1;
    const Vector3 centre = centres[bestAt];
    // Made at its size: a stamp over thick hair holds thousands, and a list only cleared would
    // keep that room for the rest of the game.
    size_t targets = 0;
    for (const HairSpot& s : spots) targets += s.pending && inside(centre, s.world) ? 1 : 0;
    std::vector<HairSpot> chosen;
    chosen.reserve(targets);
    for (const HairSpot& s : spots)
        if (s.pending && inside(centre, s.world)) chosen.push_back(s);
    stampTargets.swap(chosen);
    // The colour that counts as done for colour and lather tasks.
    stampRed = 0.0f;
    if (task.taskType == TaskType::HairColor || task.taskType == TaskType::BeardColor) {
        for (HairColor* c : client.gameObject()->GetComponentsInChildren<HairColor>())
            if (c->isActiveAndEnabled() && !c->IsJustColor && c->IsToolSet) stampRed = c->paintColor.r;
    } else if (task.taskType == TaskType::Shampoo) {
        for (HairShampoo* c : client.gameObject()->GetComponentsInChildren<HairShampoo>())
            if (c->isActiveAndEnabled() && c->IsToolSet) stampRed = c->currentColor.r;
    }
    const Vector3 sp = cam->WorldToScreenPoint(best->world);
    MoveTo(world, {std::clamp(sp.x, 0.0f, kScreenW), std::clamp(sp.y, 0.0f, kScreenH)});
    return true;
}

bool Bot::TargetBox(snip::World& world, Client& client, Tool* tool, const TaskDetails& task, ScreenBox& box) {
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? MainCamera(*gm) : nullptr;
    if (!cam) return false;
    snip::Bounds area;
    const bool grips = tool && (tool->toolType == ToolType::Plucker || tool->toolType == ToolType::Pimple);
    const bool surpriseHair = client.IsSurpriseMeLevel && SurpriseHairBounds(client, area);
    if (!surpriseHair && !(grips && ThreadBounds(client, area)) && !WorkAreaBounds(client, task, area))
        return false;
    if (plan == Plan::Stray) {
        snip::Bounds after;
        if (AfterHairBounds(client, after)) area.Encapsulate(after);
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
        if (fingerDown) {
            Lift(world);
            return;
        }
        // Press where the client is and no button covers it: the centre, else along the sweep.
        Vector2 p = box.center();
        for (int i = 0; i < 24 && (OverUi(world, p) || pressTries > 0); ++i) {
            p = SweepPoint(box, (pressTries * 7 + i) * 97.0, box.size().y * rowShare);
            if (!OverUi(world, p)) break;
        }
        // A stamping press lands on hair still to do, where no button covers it; with none in
        // view the finger waits for the client to turn (or to be turned).
        bool landed = !stamps, bound = false;
        if (stamps)
            if (GameManager* m = GameManager::Instance.Get())
                if (snip::Camera* cam = MainCamera(*m)) {
                    std::vector<HairSpot> spots;
                    bound = HairSpots(client, task, *cam, spots) > 0 || !spots.empty();
                    const size_t n = spots.size();
                    for (size_t k = 0; k < n; ++k) {
                        const HairSpot& spot = spots[(k * 7919 + static_cast<size_t>(pressTries) * 131) % n];
                        if (!spot.pending) continue;
                        const Vector3 sp = cam->WorldToScreenPoint(spot.world);
                        const Vector2 at{sp.x, sp.y};
                        if (!OverUi(world, at) && OnClient(*cam, client, at)) {
                            p = at;
                            landed = true;
                            break;
                        }
                    }
                }
        if (!landed && bound && task.AutoRotate) return;
        Press(world, p);
        work = Work::Sweep;
        workTool = tool;
        workTask = client.currentTask;
        lastGood = std::max(0.0f, GoodShown(world));
        pressedAt = now;
        sweepDistance = 0.0;
        lastRotateAt = now;
        lastGain = now + tool->loadTime;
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
    snip::Camera* cam = gm ? MainCamera(*gm) : nullptr;
    Vector2 p;
    int tries = 0;
    do {
        sweepDistance += sweepSpeed;
        p = SweepPoint(box, sweepDistance, rowStep);
    } while (cam && !OnClient(*cam, client, p) && ++tries < 60);
    MoveTo(world, p);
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

void Bot::SwipeStrip(snip::World& world, Client& client, const TaskDetails& task, double now) {
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? MainCamera(*gm) : nullptr;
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

void Bot::PullDown(snip::World& world, double now) {
    // The tweezers hold a hair: drag the finger down the screen until it comes out.
    if (!fingerDown) {
        Press(world, {fingerAt.x, kScreenH * 0.7f});
        pressedAt = now;
        return;
    }
    if (fingerAt.y < 60.0f) {
        Lift(world);
        work = Work::Pull;
        return;
    }
    MoveTo(world, {fingerAt.x, fingerAt.y - 6.0f});
}

void Bot::Squeeze(snip::World& world, double) {
    // A squeeze is a held finger whose point keeps moving on the pimple.
    ++squeezeFrame;
    const float a = static_cast<float>(squeezeFrame) * 0.9f;
    MoveTo(world, {fingerAt.x + std::cos(a) * 3.0f, fingerAt.y + std::sin(a) * 3.0f});
}

void Bot::PulseSpa(snip::World& world, double) {
    // Until the panel is up (the target-style prompt of a level's first task covers the screen)
    // there is nothing to steam, and a finger held on the prompt would keep its OK button from
    // being tapped.
    SpaToolController* spa = world.FindObjectOfType<SpaToolController>();
    if (!spa || !spa->isActiveAndEnabled()) {
        Lift(world);
        return;
    }
    if (work != Work::Spa) {
        Lift(world);
        work = Work::Spa;
        spaFrame = 0;
        // Anywhere off the buttons does: the panel reads the finger, not where it is.
        spaAt = {kScreenW * 0.5f, kScreenH * 0.45f};
        for (int i = 0; i < 12 && OverUi(world, spaAt); ++i)
            spaAt.y = kScreenH * (0.3f + 0.05f * static_cast<float>(i));
        return;
    }
    // The needle and its band as the panel shows them; without them the finger pulses blind.
    snip::RectTransform* needle = spa->Arrow.Get();
    bool hold;
    if (needle && spa->GreenBar && spa->RedBar) {
        const float lo = (1.0f - spa->GreenBar->fillAmount()) * 700.0f;
        const float hi = (1.0f - spa->RedBar->fillAmount()) * 700.0f;
        hold = SpaHold(needle->anchoredPosition().x, lo, hi, fingerDown ? spaFrame : 0);
    } else {
        hold = spaFrame % 44 < 36;
    }
    spaFrame = fingerDown ? spaFrame + 1 : 0;
    if (hold && !fingerDown) {
        Press(world, spaAt);
        spaFrame = 1;
    } else if (!hold && fingerDown) {
        Lift(world);
        spaFrame = 0;
    }
    work = Work::Spa;
}

bool Bot::TapNamed(snip::World& world, const std::string& name) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        if (b->gameObject()->name != name || !b->interactable || !b->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
        if (!rt) continue;
        const Vector2 centre = rt->ScreenRect().center();
        snip::GameObject* hit = events.RaycastTop(centre).gameObject.Get();
        if (!hit || (hit != b->gameObject() && !hit->transform()->IsChildOf(b->transform()))) continue;
        Press(world, centre);
        tapping = true;
        reports.push_back("bot: tapped " + name);
        return true;
    }
    return false;
}

bool Bot::SurpriseTurn(snip::World& world, Tool* tool, double now) {
    // Seconds of trimming before the spray: the rest of the five seconds the finish button
    // waits for is sprayed.
    constexpr double kTrimSeconds = 3.0;
    // A panel that has not opened by then is asked for again.
    constexpr double kPanelPatience = 1.5;
    constexpr double kPanelOpen = 0.4;
    switch (surpriseStage) {
        case 0:
            if (fingerDown && tool && tool->IsCanCut) surpriseWork += now - lastFrame;
            if (surpriseWork < kTrimSeconds) return false;
            surpriseStage = 1;
            [[fallthrough]];
        case 1:
            if (fingerDown) {
                Lift(world);
                return true;
            }
            if (TapNamed(world, "SprayBtn")) {
                surpriseStage = 2;
                surpriseStageAt = now;
            }
            return true;
        case 2: {
            if (fingerDown) {
                Lift(world);
                return true;
            }
            // The panel opens over 0.3 s; a player waits for it.
            if (now - surpriseStageAt < kPanelOpen) return true;
            // A colour other than the level's first, one further on each surprise level.
            const std::string pick = "ColorPick" + std::to_string(1 + surprisesPlayed % 4);
            if (TapNamed(world, pick)) {
                surpriseStage = 3;
            } else if (now - surpriseStageAt > kPanelPatience) {
                surpriseStage = 1;
            }
            return true;
        }
        default: {
            // The finish button is up: the work is done, the finger stays off for the tap.
            for (snip::Button* b : world.FindObjectsOfType<snip::Button>())
                if (b->gameObject()->name == "FinishBtn") {
                    Lift(world);
                    return true;
                }
            return false;
        }
    }
}

void Bot::WorkTask(snip::World& world, Client& client, double now) {
    GameManager* gm = GameManager::Instance.Get();
    const TaskDetails* task = client.CurrentTaskDetails();
    if (!gm || !task) {
        Lift(world);
        return;
    }
    if (task->taskType == TaskType::Spa) {
        PulseSpa(world, now);
        return;
    }
    Tool* tool = gm->CurrentTool.Get();
    if (client.IsSurpriseMeLevel && (!tool || !tool->isActiveAndEnabled())) {
        Tool* t1 = gm->tool1.Get();
        Tool* t2 = gm->tool2.Get();
        tool = t1 && t1->gameObject()->activeInHierarchy() ? t1 : t2;
        if (SurpriseTurn(world, tool, now)) return;
    }
    const bool toolShown = tool && tool->gameObject()->activeInHierarchy();
    if (task->taskType == TaskType::Wax && !toolShown) {
        SwipeStrip(world, client, *task, now);
        return;
    }
    if (!toolShown) {
        // Between pimples (or while a tool is being made) there is nothing to hold.
        Lift(world);
        return;
    }
    if (tool->IsPlucking) {
        wasPlucking = true;
        if (tool->toolType == ToolType::Plucker) PullDown(world, now);
        // A pimple grip holds still until the tool lets go.
        return;
    }
    if (wasPlucking) {
        wasPlucking = false;
        if (tool->toolType == ToolType::Plucker || !fingerDown) {
            // The hair is out: start over with a fresh press for the next one.
            Lift(world);
            return;
        }
        work = Work::Squeeze;
        squeezeFrame = 0;
    }
    if (work == Work::Squeeze && fingerDown && workTool.Get() == tool) {
        Squeeze(world, now);
        return;
    }
    Sweep(world, client, tool, *task, now);
}

void Bot::Step(snip::World& world) {
    const double now = world.UnscaledTimeSeconds();
    rating.Look(world);
    if (tapping) {
        Lift(world);
        tapping = false;
        lastFrame = now;
        return;
    }
    // The consent screens are modal: while one is open the bot works only them.
    if (consent.Step(world, reports)) {
        Lift(world);
        lastFrame = now;
        return;
    }
    // A full-screen ad covers the game: the bot watches it to the end with the finger off (a tap
    // on the screen below would ask for another video).
    if (snip::AdsService* ads = world.FindSystem<snip::AdsService>(); ads && ads->CurrentAd()) {
        Lift(world);
        lastFrame = now;
        nextLook = now + kLookInterval;
        return;
    }
    if (training.Step(world, now)) {
        lastFrame = now;
        return;
    }
    GameManager* gm = GameManager::Instance.Get();
    Client* client = gm ? gm->currentClient.Get() : nullptr;
    if (client && planFor.Get() != client) NewLevel(*client);
    const bool working = client && client->State() == LevelState::Working;

    // Next is the sloppy end of a task; the perfect bot lets every task complete itself.
    wantNext = false;
    if (working && plan == Plan::EndEarly) {
        float good = GoodShown(world);
        wantNext = good >= kEarlyEnd;
    }
    // Even a careful player stops when the last of it will not go: Next once nothing has
    // changed for a long while.
    if (working) {
        UIManager* ui = UIManager::Instance.Get();
        const float shampoo = ui && ui->ShampooBarProgress ? ui->ShampooBarProgress->fillAmount() : 0.0f;
        const float shown = GoodShown(world) + shampoo;
        if (std::abs(shown - progressShown) > 0.004f || progressTask != client->currentTask) {
            progressShown = shown;
            progressTask = client->currentTask;
            progressAt = now;
        }
        if (now - progressAt > kGiveUp) wantNext = true;
    } else {
        progressAt = now;
    }

    // A video on screen is watched to its end; a tap meanwhile would ask for another one.
    if (world.GetSystem<snip::AdsService>().CurrentAd()) {
        nextLook = std::max(nextLook, now + kLookInterval);
        Lift(world);
        lastFrame = now;
        return;
    }
    // A celebration opened by a decoration's XP is answered before the decorating goes on.
    if (!working && !rating.IsOpen() && DecorTurn(world)) {
        lastFrame = now;
        return;
    }
    if (now >= nextLook || wantNext) {
        nextLook = now + kLookInterval;
        Vector2 where;
        std::string name;
        // The tools' screens first: the home screen's Tools button comes before its Play.
        if (tools.WantTap(world, where, name) || FindButton(world, where, name)) {
            if (fingerDown) {
                // The work's finger comes off; the tap follows on the next frame, before the work
                // can press again.
                Lift(world);
                nextLook = now;
            } else {
                Press(world, where);
                tapping = true;
                reports.push_back("bot: tapped " + name);
                rating.Tapped(name);
                // A video button's video takes a moment to come up.
                if (name == "SpecialPlayBtn" || name == "ClaimBtn" || name == "GetItBtn" ||
                    BotRating::IsVideoButton(name))
                    nextLook = now + kVideoPatience;
            }
            lastFrame = now;
            return;
        }
    }
    if (working)
        WorkTask(world, *client, now);
    else
        Lift(world);
    lastFrame = now;
}

bool Bot::DecorTurn(snip::World& world) {
    const DecorFinger finger = decor.Step(world, fingerDown);
    if (!finger.report.empty()) reports.push_back(finger.report);
    switch (finger.kind) {
        case DecorFinger::Kind::None:
            return false;
        case DecorFinger::Kind::Wait:
            return true;
        case DecorFinger::Kind::Tap:
            if (fingerDown) {
                Lift(world);
                return true;
            }
            Press(world, finger.at);
            tapping = true;
            return true;
        case DecorFinger::Kind::Down:
            if (fingerDown) Lift(world);
            Press(world, finger.at);
            return true;
        case DecorFinger::Kind::Move:
            MoveTo(world, finger.at);
            return true;
        case DecorFinger::Kind::Up:
            Lift(world);
            return true;
    }
    return false;
}

std::vector<std::string> Bot::Drain() {
    std::vector<std::string> out;
    out.swap(reports);
    for (std::string& line : training.Drain()) out.push_back(std::move(line));
    return out;
}

// ---- LevelWatch ----

std::string LevelWatch::Line(const FinishedLevel& l) {
    char buf[256];
    // Whole coins while they stay readable; past that (and past the double range, where a plain
    // number would throw) the game's short form.
    auto amount = [](const IdleCurrency& a) {
        if (const double real = a.RealValue(); std::fabs(real) < 1e21) {
            char number[64];
            std::snprintf(number, sizeof number, "%.0f", real);
            return std::string(number);
        }
        IdleCurrency shown = a;
        return shown.ToShortString("#.##");
    };
    std::snprintf(buf, sizeof buf, "level=%lld client=%s verdict=%s coins=%s balance=%s",
                  static_cast<long long>(l.level), l.client.c_str(),
                  !l.verdictKnown ? "unknown"
                  : l.liked       ? "liked"
                                  : "disliked",
                  amount(l.coins).c_str(), amount(l.balance).c_str());
    std::string line = buf;
    if (l.rated) {
        std::snprintf(buf, sizeof buf, " xp=%d/%d stars=%.2f", l.xp, l.xpTarget,
                      static_cast<double>(l.stars));
        line += buf;
    }
    return line;
}

void LevelWatch::Observe(snip::World& world) {
    training.Observe(world);
    rating.Observe(world);
    const IdleCurrency paidNow = rating.TakeRewards();
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    if (!data) return;
    const SaveData& save = data->MyData;
    GameManager* gm = GameManager::Instance.Get();
    Client* c = gm ? gm->currentClient.Get() : nullptr;
    if (!gm) {  // the record is live only in the salon
        frameBalance = save.money;
        return;
    }
    if (!started) {
        started = true;
        lastIndex = save.Client;
        frameBalance = save.money;
    }
    decor.Observe(world);
    const bool loaded = c && c != client.Get();
    if (loaded) {
        client = c;
        clientName = c->gameObject()->name;
        verdictKnown = false;
    }
    // The verdict as the screens decide it, taken while the client shows it and up to the claim.
    if (c && (c->State() == LevelState::Verdict || c->State() == LevelState::Finishing))
        if (ILevelScreens* screens = FindLevelScreens(world)) {
            liked = screens->IsSucess();
            verdictKnown = true;
        }
    if (save.Client != lastIndex && loaded) {
        // Loading a client moves the index only to repair an entry of the level order that names
        // no client; no level was played for it.
        lastIndex = save.Client;
    } else if (save.Client != lastIndex) {
        FinishedLevel f;
        f.level = int64_t{lastIndex} + 1;
        f.client = clientName;
        f.verdictKnown = verdictKnown;
        f.liked = liked;
        // What the level paid: what its claim's frame added (purchases between claims are not taken
        // off), less a star reward paid in that same frame (it has its own line).
        f.coins = save.money - frameBalance - paidNow;
        f.balance = save.money;
        if (DataAssets::IsLoaded<SalonRatingData>(SalonRatingData::kAssetName)) {
            auto r = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
            f.rated = true;
            f.xp = r->MyData.xpValue;
            f.xpTarget = r->CurrentXpTarget;
            f.stars = r->MyData.StarValue;
        }
        levels.push_back(f);
        lastIndex = save.Client;
        verdictKnown = false;
    }
    frameBalance = save.money;
}

std::vector<std::string> LevelWatch::Drain() {
    std::vector<std::string> out = training.Drain();
    for (std::string& line : decor.Drain()) out.push_back(std::move(line));
    for (std::string& line : rating.Drain()) out.push_back(std::move(line));
    for (; drained < levels.size(); ++drained) out.push_back(Line(levels[drained]));
    return out;
}

}  // namespace snipwell::content
