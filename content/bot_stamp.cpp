// The bot's stamps, its way with the hair that cut, colour and lather tasks paint vertex by
// vertex: the tool is set down where it reaches the most hair still to do and wears the least of
// the hair that must stay, held there as long as that hair needs, then moved on.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "content/bot.h"
#include "content/bot_parts.h"
#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/hair_cut.h"
#include "grooming/tool.h"

namespace snipwell::content {
namespace {

using bot::kScreenH;
using bot::kScreenW;
using snip::Vector2;
using snip::Vector3;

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

// Whether `p` lies in the box of `extents` about `centre` (the test BoxCount makes).
bool InsideBox(const Vector3& centre, const Vector3& extents, const Vector3& p) {
    const Vector3 d = glm::abs(p - centre);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// A vertex of the hair that must stay: where it is, and the frames the working volume has
// already stood over it.
struct Kept {
    Vector3 world;
    int wear;
};

// The hair that must stay under a stamp, with what it has already stood; `limit` is what it
// stands before it goes (its holds, one look each sweep of the slices).
void KeptHair(Client& client,
              const std::vector<std::pair<const snip::SharedList<Vector3>*, std::vector<int>>>& afterWear,
              std::vector<Kept>& kept, int& limit) {
    limit = 1 << 30;
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->isActiveAndEnabled() || !cut->IsAfterHair || !cut->mT) continue;
        auto it = std::find_if(afterWear.begin(), afterWear.end(),
                               [&](const auto& w) { return w.first == &cut->vert; });
        const snip::Matrix4x4 toWorld = cut->mT->localToWorldMatrix();
        for (size_t i = 0; i < cut->vert.size(); ++i)
            kept.push_back({snip::math::MultiplyPoint(toWorld, cut->vert[i]),
                            it != afterWear.end() && i < it->second.size() ? it->second[i] : 0});
        limit = static_cast<int>(
            std::min<int64_t>(limit, int64_t{cut->HoldCount} * (int64_t{cut->PaintVerticesLoops} + 1)));
    }
}

// The stamp worth most among `centres` (one per candidate): the hair still to do it reaches,
// less what it would wear through of the hair that must stay and a little for the done hair
// under it and for the way there. `stand` is about how long a stamp stands on what it covers.
struct StampChoice {
    bool found = false;
    size_t at = 0;
};

template <typename Spot>
StampChoice BestStamp(const std::vector<const Spot*>& candidates, const std::vector<Vector3>& centres,
                      const std::vector<Spot>& spots, const std::vector<Kept>& kept, int keptLimit, int stand,
                      const snip::Bounds& box, const Vector3& here) {
    const float reach = glm::length(box.extents);
    // A few of the kept vertices may go where nothing else reaches the hair left (the client
    // minds only more than a few); past that, none.
    int lost = 0;
    for (const Kept& k : kept) lost += k.wear >= keptLimit ? 1 : 0;
    const float lostCost =
        static_cast<float>(lost) < kLostBudget * static_cast<float>(kept.size()) ? 1.5f : kLostPenalty;
    // Every candidate box is counted over the spots and the kept hair it would wear through; the
    // counts are what a test of every point gives, and the worth's steps (whole and half units)
    // add up exactly in any order.
    BoxCount spotCount, lostCount;
    for (const Spot& s : spots) spotCount.Add(s.world, s.pending ? 1 : 0);
    for (const Kept& k : kept)
        if (k.wear < keptLimit && k.wear + stand >= keptLimit) lostCount.Add(k.world, 1);
    spotCount.Build();
    lostCount.Build();
    StampChoice choice;
    float bestScore = -1e30f;
    for (size_t c = 0; c < candidates.size(); ++c) {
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
        if (worth > 0.0f && score > bestScore) {
            bestScore = score;
            choice = {true, c};
        }
    }
    return choice;
}

}  // namespace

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

int Bot::SpotFrames(Client& client, const TaskDetails& task) const {
    int frames = 0;
    for (const bot::PaintedHair& hair : bot::PaintedHairOf(client, task))
        frames = std::max(frames, hair.spotFrames);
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
    for (const bot::PaintedHair& hair : bot::PaintedHairOf(client, task)) {
        // The rinse washes foam off; there is no hair left to stamp.
        if (hair.rubbed) continue;
        snip::Transform* mt = hair.holder;
        const snip::SharedList<Vector3>& vert = *hair.vert;
        if (!mt || vert.size() != hair.colours->size()) continue;
        const std::vector<Vector3>* normals = *hair.mesh ? &(*hair.mesh)->normals() : nullptr;
        if (normals && normals->size() != vert.size()) normals = nullptr;
        // The holder's pose is read once: it is the same for every vertex.
        const snip::Matrix4x4 toWorld = mt->localToWorldMatrix();
        const snip::Quaternion turn = mt->rotation();
        out.reserve(out.size() + vert.size());
        HairSpot probe;
        probe.colours = hair.colours;
        for (size_t i = 0; i < vert.size(); ++i) {
            probe.index = static_cast<int>(i);
            const bool todo = SpotPending(task, probe, hair.doneRed);
            const Vector3 world = snip::math::MultiplyPoint(toWorld, vert[i]);
            const Vector3 toEye = eye - world;
            // A vertex turned away is hidden wherever it would land: it is not projected.
            const bool away = normals && glm::dot(glm::normalize(turn * (*normals)[i]), toEye) <=
                                             facing * glm::length(toEye);
            const Vector3 sp = away ? Vector3(0.0f) : project(world);
            if (away || sp.z <= 0.0f || sp.x < 0 || sp.y < 0 || sp.x > w || sp.y > h) {
                if (todo) ++hidden;
                continue;
            }
            // Written in place: a spot put together first and then copied costs more than the
            // rest of the loop.
            HairSpot& spot = out.emplace_back();
            spot.vert = &vert;
            spot.colours = hair.colours;
            spot.holder = mt;
            spot.index = static_cast<int>(i);
            spot.pending = todo;
            spot.world = world;
            spot.screen = sp;
        }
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

bool Bot::Stamp(snip::World& world, Client& client, Tool& tool, const TaskDetails& task) {
    GameManager* gm = GameManager::Instance.Get();
    snip::Camera* cam = gm ? bot::MainCamera(*gm) : nullptr;
    snip::Renderer* detect = tool.DetectMesh.Get();
    if (!cam || !detect) return false;
    const snip::Bounds box = detect->bounds();
    // Where the working volume sits against the tool's place (on the hair under the finger).
    const Vector3 offset = box.center - tool.transform()->position();
    const int need = SpotFrames(client, task);
    Wear(client, box);
    if (stamping && HoldStamp(world, *cam, task, box, need)) return true;

    std::vector<HairSpot> spots;
    pendingHidden = HairSpots(client, task, *cam, spots);
    std::vector<const HairSpot*> candidates = StampCandidates(spots);
    if (candidates.empty()) return false;
    std::vector<Vector3> centres;
    KeepReachable(*cam, client, tool, offset, candidates, centres);
    if (candidates.empty()) return false;
    std::vector<Kept> kept;
    int keptLimit = 0;
    KeptHair(client, afterWear, kept, keptLimit);
    // A stamp stands about this long on what it covers, the approach included. Nearer stamps
    // come first, a little: the move there passes over hair already done.
    const int stand = static_cast<int>(static_cast<float>(need) * kStampMargin) + need;
    const StampChoice best =
        BestStamp(candidates, centres, spots, kept, keptLimit, stand, box, box.center - offset);
    // Nothing worth the hair it would cost: what is left of this side stays.
    if (!best.found) {
        for (const HairSpot* c : candidates)
            stampMissed.emplace_back(c->vert, c->index), stampMissed.emplace_back(c->vert, c->index);
        return false;
    }
    BeginStamp(world, client, task, *cam, spots, *candidates[best.at], centres[best.at], box.extents);
    return true;
}

bool Bot::HoldStamp(snip::World& world, const snip::Camera& cam, const TaskDetails& task,
                    const snip::Bounds& box, int need) {
    auto worldOf = [](const HairSpot& s) {
        return s.holder->TransformPoint((*s.vert)[static_cast<size_t>(s.index)]);
    };
    ++stampFrames;
    const Vector3 at = worldOf(stampSpot);
    Vector3 sp = cam.WorldToScreenPoint(at);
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
    return stamping;
}

std::vector<const Bot::HairSpot*> Bot::StampCandidates(const std::vector<HairSpot>& spots) {
    pending.clear();
    // The misses sorted, so that each spot's count of them is a search, not a pass over all.
    using Miss = std::pair<const snip::SharedList<Vector3>*, int>;
    auto missOrder = [](const Miss& a, const Miss& b) {
        return std::less<const void*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    };
    std::vector<Miss> missed(stampMissed);
    std::sort(missed.begin(), missed.end(), missOrder);
    std::vector<const HairSpot*> candidates;
    for (const HairSpot& s : spots) {
        if (!s.pending) continue;
        pending.push_back({s.screen.x, s.screen.y});
        const auto range = std::equal_range(missed.begin(), missed.end(), Miss(s.vert, s.index), missOrder);
        if (range.second - range.first >= 2) continue;
        candidates.push_back(&s);
    }
    return candidates;
}

void Bot::KeepReachable(const snip::Camera& cam, Client& client, Tool& tool, const Vector3& offset,
                        std::vector<const HairSpot*>& candidates, std::vector<Vector3>& centres) {
    // Only spots the finger's ray lands on: the tool goes where that ray meets the client.
    const size_t step = std::max<size_t>(1, candidates.size() / kStampCandidates);
    std::vector<const HairSpot*> seen;
    centres.clear();
    for (size_t c = 0; c < candidates.size(); c += step) {
        const Vector3 sp = candidates[c]->screen;
        snip::RaycastHit hit;
        // The volume stands where the ray lands; the spot must lie well inside it there. The
        // tool's tip seats on the client under the catch about the head, so the ray passes it.
        const bool lands = snip::Physics::Raycast(cam.ScreenPointToRay({sp.x, sp.y}), hit, 10.0f,
                                                  ~(tool.ignoreMain.value | (1 << kTouchOnlyLayer)));
        // Where it lands the volume must reach some of the hair still to do (the stamp's worth
        // counts how much).
        if (lands && hit.collider && hit.collider->transform()->IsChildOf(client.transform())) {
            seen.push_back(candidates[c]);
            centres.push_back(hit.point + offset);
        } else {
            stampMissed.emplace_back(candidates[c]->vert, candidates[c]->index);
        }
    }
    candidates.swap(seen);
}

void Bot::BeginStamp(snip::World& world, Client& client, const TaskDetails& task, const snip::Camera& cam,
                     const std::vector<HairSpot>& spots, const HairSpot& spot, const Vector3& centre,
                     const Vector3& extents) {
    stamping = true;
    stampSpot = spot;
    stampFrames = 0;
    stampArrived = -1;
    // Made at its size: a stamp over thick hair holds thousands, and a list only cleared would
    // keep that room for the rest of the game.
    size_t targets = 0;
    for (const HairSpot& s : spots) targets += s.pending && InsideBox(centre, extents, s.world) ? 1 : 0;
    std::vector<HairSpot> chosen;
    chosen.reserve(targets);
    for (const HairSpot& s : spots)
        if (s.pending && InsideBox(centre, extents, s.world)) chosen.push_back(s);
    stampTargets.swap(chosen);
    // The colour that counts as done for colour and lather tasks.
    stampRed = 0.0f;
    for (const bot::PaintedHair& hair : bot::PaintedHairOf(client, task)) stampRed = hair.doneRed;
    const Vector3 sp = cam.WorldToScreenPoint(spot.world);
    MoveTo(world, {std::clamp(sp.x, 0.0f, kScreenW), std::clamp(sp.y, 0.0f, kScreenH)});
}

}  // namespace snipwell::content
