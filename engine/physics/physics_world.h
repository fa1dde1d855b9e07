#pragma once
// The physics of one world: the colliders and rigidbodies that are live (enabled on active
// objects), in the order they were enabled, and the work done on them. In the frame:
//   fixed step (every 0.02 s, after the behaviours' FixedUpdate):
//     1. every live non-kinematic rigidbody moves (Rigidbody::Step)
//     2. trigger contacts are found and reported (see trigger_listener.h)
//   before Update: taps on colliders are reported (see mouse_listener.h)
// Ray casts answer at any time from the current transforms.
//
// Trigger contacts are found by sweeping the colliders' world boxes along x, then testing the
// shapes of the pairs whose boxes overlap exactly (spheres, oriented boxes, capsules; a mesh
// collider as the box of its mesh bounds).

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape.h"
#include "engine/render/bounds.h"

namespace snip {

class Collider;
class MouseListener;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
  public:
    void FixedStep(float dt) override;
    void BeforeUpdate() override;

    /// See Physics::Raycast; `triggers` decides whether trigger colliders count.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers) const;
    /// See Physics::RaycastNonAlloc.
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers) const;
    /// Live colliders whose shape overlaps the sphere, in enabling order, into `results`.
    void OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& results) const;

    /// Live colliders in enabling order (pointers valid for this call).
    std::vector<Collider*> Colliders() const;
    /// Number of trigger contacts found at the last step.
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// True when `a` and `b` were in trigger contact at the last step.
    bool InContact(const Collider& a, const Collider& b) const;

    /// Called by colliders and rigidbodies from OnEnable and OnDisable.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

  private:
    struct Member {
        Handle<Collider> collider;
        uint64_t order = 0;  // rises with every enabling, so enabling order decides ties
    };
    struct Contact {
        uint64_t first = 0, second = 0;  // orders of the two colliders, first < second
        Handle<Collider> a, b;           // a has order `first`
        // Neither side had a trigger listener to tell when the contact was found, and nothing has
        // gained a component or a parent since `version` (GameObject::StructureVersion): then
        // reporting it would call nobody, and it is skipped.
        bool quiet = false;
        uint64_t version = 0;
        friend bool operator<(const Contact& x, const Contact& y) {
            return x.first != y.first ? x.first < y.first : x.second < y.second;
        }
    };
    enum class ContactEvent { Enter, Stay, Exit };

    static bool HitsTriggers(QueryTriggerInteraction triggers);
    void FindContacts(std::vector<Contact>& out);
    void Report(ContactEvent kind, const Contact& contact);
    void ReportMouse(const Handle<Collider>& target, void (*call)(MouseListener&));

    std::vector<Member> members;
    // Scratch of Raycast: the shapes whose boxes the ray meets, nearest first.
    struct RayCandidate {
        float entry;
        size_t member;
        const Collider* collider;
    };
    mutable std::vector<RayCandidate> rayOrder;
    std::vector<Handle<Rigidbody>> bodies;
    std::vector<Contact> contacts;  // sorted
    uint64_t nextOrder = 1;
    Handle<Collider> pressed;  // the collider the pointer went down on
    int64_t pressedFrame = -1;

    // Scratch lists kept between steps so that a step in steady state does not allocate; the
    // pointers in them are valid only during the step that filled them.
    struct Candidate {
        Collider* collider = nullptr;
        uint64_t order = 0;
        Bounds box;
        geometry::Shape shape;
        const Rigidbody* body = nullptr;
        bool trigger = false;
        bool listens = false;  // a trigger listener on the collider's object or its body's
    };
    std::vector<Candidate> candidates;
    std::vector<size_t> sweepOrder;
    std::vector<Contact> fresh;
    std::vector<Contact> previous;
};

}  // namespace snip
