#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mouse_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/camera.h"

namespace snip {
namespace {

template <typename T>
void DropDead(std::vector<Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h; }), list.end());
}

/// Calls `fn` on every trigger listener of one object, unless the object is inactive.
template <typename Fn>
void ForEachTriggerListener(GameObject& g, Fn fn) {
    // An object that was switched off hears no exit itself, though the other side of the contact
    // still can.
    if (!g.activeInHierarchy()) return;
    for (TriggerListener* l : g.GetComponents<TriggerListener>()) fn(*l);
}

}  // namespace

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& c) {
    const ObjectId id = c.Id();
    for (const Member& m : members)
        if (m.collider.Id() == id) return;
    // Adding a member twice keeps its first order number. After a Remove, the next Add gives a
    // new, higher number, so the collider moves to the end for ties and event order.
    members.push_back({Handle<Collider>(&c), nextOrder++});
}

void PhysicsWorld::Remove(Collider& c) {
    const ObjectId id = c.Id();
    // Its contacts end at the next step, which reports the exits.
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const Member& m) { return m.collider.Id() == id || !m.collider; }),
                  members.end());
}

void PhysicsWorld::Add(Rigidbody& body) {
    Handle<Rigidbody> h(&body);
    if (std::find(bodies.begin(), bodies.end(), h) == bodies.end()) bodies.push_back(h);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    const ObjectId id = body.Id();
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                [&](const Handle<Rigidbody>& h) { return h.Id() == id || !h; }),
                 bodies.end());
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> out;
    out.reserve(members.size());
    // Dead handles are skipped here rather than erased, as the method is const.
    for (const Member& m : members)
        if (Collider* c = m.collider.Get()) out.push_back(c);
    return out;
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    for (const Contact& c : contacts) {
        // Contacts store the earlier-enabled collider first, so both ways round are compared and
        // callers may pass the pair in either order.
        if ((c.a.Id() == a.Id() && c.b.Id() == b.Id()) || (c.a.Id() == b.Id() && c.b.Id() == a.Id()))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

namespace {

// Where the ray enters a box widened a little (so rounding in a shape's own test can never hit
// in front of it), or -1 when it misses the box within `maxT`. Not finite: 0, so it is tested.
float EntryDistance(const Ray& ray, const Bounds& b, float maxT) {
    const Vector3 c = b.center, e = b.extents;
    if (!std::isfinite(c.x + c.y + c.z + e.x + e.y + e.z)) return 0.0f;
    const float slack =
        1e-4f * std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z), e.x, e.y, e.z}) + 1e-6f;
    float tNear = 0.0f, tFar = maxT;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = c[axis] - e[axis] - slack, hi = c[axis] + e[axis] + slack;
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (d == 0.0f) {
            if (o < lo || o > hi) return -1.0f;
            continue;
        }
        float t0 = (lo - o) / d, t1 = (hi - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
    }
    if (!(tNear <= tFar)) return -1.0f;
    // The widening covers the box test's own rounding too: step back a hair more.
    return std::max(0.0f, tNear - slack);
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
    if (!(maxDistance >= 0.0f) || ray.direction == Vector3(0, 0, 0)) return false;
    const bool withTriggers = HitsTriggers(triggers);
    const LayerMask mask(layerMask);
    // The nearest hit wins, and of equally near ones the collider enabled first. Shapes are tried
    // nearest box first, and once a hit is nearer than where a box starts, that box and all after
    // it are skipped: a ray from the camera meets the tool's small volume first and does not walk
    // the client's meshes behind it.
    std::vector<RayCandidate>& order = rayOrder;
    order.clear();
    for (size_t i = 0; i < members.size(); ++i) {
        const Collider* c = members[i].collider.Get();
        if (!c || !mask.Contains(c->gameObject()->layer) || (c->isTrigger && !withTriggers)) continue;
        const float entry = EntryDistance(ray, c->bounds(), maxDistance);
        if (entry >= 0.0f) order.push_back({entry, i, c});
    }
    std::sort(order.begin(), order.end(), [](const RayCandidate& a, const RayCandidate& b) {
        return a.entry < b.entry || (a.entry == b.entry && a.member < b.member);
    });
    bool found = false;
    RaycastHit best;
    size_t bestMember = 0;
    float reach = maxDistance;
    for (const RayCandidate& k : order) {
        if (found && k.entry > reach) break;
        RaycastHit h;
        if (!k.collider->RaycastShape(ray, reach, h)) continue;
        if (found && (h.distance > best.distance || (h.distance == best.distance && k.member > bestMember)))
            continue;
        h.collider = members[k.member].collider;
        best = h;
        bestMember = k.member;
        reach = h.distance;
        found = true;
    }
    if (found) hit = best;
    return found;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) const {
    results.clear();
    if (!(maxDistance >= 0.0f) || ray.direction == Vector3(0, 0, 0)) return 0;
    const bool withTriggers = HitsTriggers(triggers);
    const LayerMask mask(layerMask);
    for (const Member& m : members) {
        const Collider* c = m.collider.Get();
        if (!c || !mask.Contains(c->gameObject()->layer) || (c->isTrigger && !withTriggers)) continue;
        RaycastHit h;
        // Uses the full length for each collider, unlike Raycast, because farther hits are wanted
        // too.
        if (!c->RaycastShape(ray, maxDistance, h)) continue;
        h.collider = m.collider;
        results.push_back(h);
    }
    // A stable sort keeps hits at equal distance in enabling order, matching the tie rule of
    // Raycast.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(results.size());
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& results) const {
    results.clear();
    // Rejects a negative or NaN radius; zero is allowed and probes a single point.
    if (!(radius >= 0.0f)) return;
    const bool withTriggers = HitsTriggers(triggers);
    const LayerMask mask(layerMask);
    const geometry::Shape probe = geometry::SphereShape{center, radius};
    for (const Member& m : members) {
        Collider* c = m.collider.Get();
        if (!c || !mask.Contains(c->gameObject()->layer) || (c->isTrigger && !withTriggers)) continue;
        if (geometry::Overlap(probe, c->WorldShape())) results.push_back(c);
    }
}

// ---------------------------------------------------------------- the fixed step

void PhysicsWorld::FixedStep(float dt) {
    DropDead(bodies);
    // Bodies step before contacts are searched, so the pairs reflect the transforms the step
    // leaves behind. The size is read again on each pass, so the loop copes with the list changing
    // under it.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (Rigidbody* b = bodies[i].Get()) b->Step(dt, Physics::gravity);

    FindContacts(fresh);
    // The two swaps rotate three buffers without copying: the old contacts end in previous and the
    // new ones in contacts. This happens before any event goes out, so InContact called from an
    // exit handler already says false for the ended pair.
    previous.swap(contacts);
    contacts.swap(fresh);  // `fresh` now holds stale entries; it is refilled next step

    // Exits first, then entries and stays, each in the order of the colliders' enabling.
    size_t i = 0, j = 0;
    std::vector<Contact>& now = contacts;
    // Walks both sorted lists side by side; a pair found only in the old one has ended. For old
    // {1-2, 1-4} and new {1-2, 2-3}, this pass reports the exit of 1-4 and the next one reports
    // stay for 1-2 and enter for 2-3.
    while (i < previous.size() || j < now.size()) {
        if (j == now.size() || (i < previous.size() && previous[i] < now[j])) {
            Report(ContactEvent::Exit, previous[i]);
            ++i;
        } else if (i == previous.size() || now[j] < previous[i]) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    i = j = 0;
    // A second walk over the same lists, so that all exits are out before the first enter or stay.
    // Listeners may enable or disable colliders meanwhile: Add and Remove change members and
    // bodies, not the lists walked here.
    while (j < now.size()) {
        if (i < previous.size() && previous[i] < now[j]) {
            ++i;
        } else if (i < previous.size() && !(now[j] < previous[i])) {
            Report(ContactEvent::Stay, now[j]);
            ++i;
            ++j;
        } else {
            Report(ContactEvent::Enter, now[j]);
            ++j;
        }
    }
}

void PhysicsWorld::FindContacts(std::vector<Contact>& out) {
    out.clear();
    candidates.clear();
    members.erase(std::remove_if(members.begin(), members.end(), [](const Member& m) { return !m.collider; }),
                  members.end());
    auto listensAt = [](const GameObject* g) { return g && g->GetComponent<TriggerListener>() != nullptr; };
    for (const Member& m : members) {
        Collider* c = m.collider.Get();
        const Rigidbody* body = c->attachedRigidbody();
        const GameObject* own = c->gameObject();
        const bool listens =
            listensAt(own) || (body && body->gameObject() != own && listensAt(body->gameObject()));
        candidates.push_back({c, m.order, c->bounds(), c->WorldShape(), body, c->isTrigger, listens});
    }
    const uint64_t version = GameObject::StructureVersion();
    // The sweep runs along the axis on which the boxes spread most (foam blobs all over a head
    // crowd any one slab less that way). Which pairs make contacts does not depend on the axis:
    // every pair near enough on it is put to the same tests as a sweep along x always did, in
    // the same order of its two sides.
    int axis = 0;
    if (candidates.size() > 8) {
        Vector3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        for (const Candidate& c : candidates) {
            lo = glm::min(lo, c.box.center);
            hi = glm::max(hi, c.box.center);
        }
        const Vector3 spread = hi - lo;
        if (spread.y > spread[axis]) axis = 1;
        if (spread.z > spread[axis]) axis = 2;
    }
    sweepOrder.resize(candidates.size());
    for (size_t k = 0; k < sweepOrder.size(); ++k) sweepOrder[k] = k;
    std::sort(sweepOrder.begin(), sweepOrder.end(), [&](size_t a, size_t b) {
        const float ax = candidates[a].box.min()[axis], bx = candidates[b].box.min()[axis];
        return ax != bx ? ax < bx : candidates[a].order < candidates[b].order;
    });
    // The order of a pair's sides in a sweep along x: by the box's low x, then enabling order.
    auto xBefore = [](const Candidate& a, const Candidate& b) {
        const float ax = a.box.min().x, bx = b.box.min().x;
        return ax != bx ? ax < bx : a.order < b.order;
    };
    for (size_t si = 0; si < sweepOrder.size(); ++si) {
        const Candidate& p = candidates[sweepOrder[si]];
        const float top = p.box.max()[axis];
        // Rounding of the box ends must never end the sweep before a pair the box test accepts.
        const float reach = top + 1e-5f * (std::abs(top) + p.box.extents[axis] + 1.0f);
        for (size_t sj = si + 1; sj < sweepOrder.size(); ++sj) {
            const Candidate& q = candidates[sweepOrder[sj]];
            if (q.box.min()[axis] > reach) break;
            if (!p.trigger && !q.trigger) continue;
            if (!p.body && !q.body) continue;
            if (p.body && p.body == q.body) continue;
            const bool pFirst = axis == 0 || xBefore(p, q);
            const Candidate& x = pFirst ? p : q;
            const Candidate& y = pFirst ? q : p;
            if (axis != 0 && y.box.min().x > x.box.max().x) continue;
            if (!x.box.Intersects(y.box) || !geometry::Overlap(x.shape, y.shape)) continue;
            const bool xFirst = x.order < y.order;
            const Candidate& lo = xFirst ? x : y;
            const Candidate& hi = xFirst ? y : x;
            out.push_back({lo.order, hi.order, Handle<Collider>(lo.collider), Handle<Collider>(hi.collider),
                           !lo.listens && !hi.listens, version});
        }
    }
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::Report(ContactEvent kind, const Contact& contact) {
    if (contact.quiet && contact.version == GameObject::StructureVersion()) return;
    auto tell = [kind](GameObject& receiver, Collider& other) {
        ForEachTriggerListener(receiver, [&](TriggerListener& l) {
            switch (kind) {
                case ContactEvent::Enter:
                    l.OnTriggerEnter(other);
                    break;
                case ContactEvent::Stay:
                    l.OnTriggerStay(other);
                    break;
                case ContactEvent::Exit:
                    l.OnTriggerExit(other);
                    break;
            }
        });
    };
    // Each side in turn: its own object, then its rigidbody's object when that is another one.
    // Handles are looked up again before every call, as a listener may switch things off.
    for (int side = 0; side < 2; ++side) {
        const Handle<Collider>& selfHandle = side == 0 ? contact.a : contact.b;
        const Handle<Collider>& otherHandle = side == 0 ? contact.b : contact.a;
        Collider* self = selfHandle.Get();
        Collider* other = otherHandle.Get();
        if (!self || !other) return;
        Handle<GameObject> bodyObject;
        if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != self->gameObject())
            bodyObject = Handle<GameObject>(body->gameObject());
        tell(*self->gameObject(), *other);
        if (GameObject* g = bodyObject.Get()) {
            other = otherHandle.Get();
            if (other) tell(*g, *other);
        }
    }
}

// ---------------------------------------------------------------- taps on colliders

void PhysicsWorld::ReportMouse(const Handle<Collider>& target, void (*call)(MouseListener&)) {
    Collider* c = target.Get();
    if (!c || !c->gameObject()->activeInHierarchy()) return;
    for (MouseListener* l : c->gameObject()->GetComponents<MouseListener>()) {
        // Listeners that are not behaviours have no enabled state, so the cast gives null and they
        // are called regardless.
        const auto* b = dynamic_cast<const Behaviour*>(l);
        if (b && !b->isActiveAndEnabled()) continue;
        call(*l);
    }
}

void PhysicsWorld::BeforeUpdate() {
    const InputFrame& in = world->CurrentInput();
    auto underPointer = [&]() -> Handle<Collider> {
        const Camera* cam = Camera::main(*world);
        if (!cam) return {};
        RaycastHit hit;
        const Ray ray = cam->ScreenPointToRay(Vector3(in.mousePosition, 0.0f));
        // The masks are combined, so a collider must be on a default raycast layer and also
        // visible to the camera.
        if (!Raycast(ray, hit, Physics::kInfinity, Physics::DefaultRaycastLayers & cam->cullingMask,
                     QueryTriggerInteraction::UseGlobal))
            return {};
        return hit.collider;
    };
    if (in.mouseDown[0]) {
        // Pressing over nothing stores an empty handle, which mutes drag and release until the
        // next press.
        pressed = underPointer();
        // Remembering the frame keeps the first drag call out of the frame of the press.
        pressedFrame = world->FrameCount();
        if (pressed) ReportMouse(pressed, [](MouseListener& l) { l.OnMouseDown(); });
    } else if (in.mouseHeld[0] && pressed && world->FrameCount() > pressedFrame) {
        ReportMouse(pressed, [](MouseListener& l) { l.OnMouseDrag(); });
    }
    // Not an else branch: a press and release within one frame delivers both down and up.
    if (in.mouseUp[0] && pressed) {
        const Handle<Collider> target = pressed;
        // The press is cleared before listeners run, from a copy, so the state is already settled
        // whatever they do.
        pressed.Reset();
        ReportMouse(target, [](MouseListener& l) { l.OnMouseUp(); });
        // The ray is cast after OnMouseUp has run, so it sees any change those listeners made to
        // the scene.
        if (underPointer() == target) ReportMouse(target, [](MouseListener& l) { l.OnMouseUpAsButton(); });
    }
}

}  // namespace snip
