/*
 * Checks how trigger contacts begin, go on and end over fixed steps, which pairs of colliders may
 * make one, and the exact shape overlap test beneath them. The world tests place colliders, run
 * steps and compare the contact count or a journal of text lines. Recorders on different objects
 * append to that one journal, so the comparisons pin the order in which listeners are told as well
 * as what they hear. Frame numbers in it are relative to a base the fixture holds, so restarting
 * the count has to come before the steps whose numbers are expected. The last test needs no world
 * and calls the overlap function directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/trigger_listener.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/render/mesh_shapes.h"

namespace snip::test {
namespace {

/// Writes every contact it hears of as "<frame> <self> <event> <other>", frames counted from
/// `*baseFrame`.
class Recorder : public Behaviour, public TriggerListener {
  public:
    // Must be set before the first contact is reported, since Note dereferences it unchecked;
    // Listen does so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    // A pointer rather than a copied number, so that a Restart also renumbers the frames of
    // recorders attached earlier.
    const int64_t* baseFrame = nullptr;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    // The first name is that of the object holding the listener, which need not hold the touching
    // collider; the second is the object of the other collider. With a base of 5, an enter heard
    // in frame 7 is written as "2 zone enter tool".
    void Note(const char* what, Collider& other) {
        journal->push_back(std::to_string(Time::frameCount() - *baseFrame) + " " + gameObject()->name + " " +
                           what + " " + other.gameObject()->name);
    }
};

// Holds the journal and frame base that its recorders point into, and builds the two standard
// parties: a zone that is a trigger without a body, and a tool that has a body but is no trigger.
// Neither could make a contact with another of its own kind, but together they meet both halves of
// the contact rule.
class TriggerTest : public PhysicsTest {
  protected:
    Recorder* Listen(GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        r->journal = &journal;
        r->baseFrame = &baseFrame;
        return r;
    }
    /// A static trigger sphere of radius 1 at the origin.
    GameObject* Zone() {
        GameObject* g = At("zone", {0, 0, 0});
        g->AddComponent<SphereCollider>()->radius = 1.0f;
        g->GetComponent<SphereCollider>()->isTrigger = true;
        Listen(g);
        return g;
    }
    /// A small box on a kinematic body, like a tool head.
    GameObject* Tool(const Vector3& at) {
        GameObject* g = At("tool", at);
        g->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // The zone has no body, so the contact depends on this one. Being kinematic, it stays
        // where the test puts it.
        g->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(g);
        return g;
    }
    // Counts the pairs the physics world holds whether or not anyone listens, which tells a
    // contact nobody was told of from one that was never made.
    int Contacts() { return world->GetSystem<PhysicsWorld>().ContactCount(); }
    /// Starts the journal afresh, counting frames from the next one as 1.
    void Restart() {
        journal.clear();
        baseFrame = world->FrameCount();
    }
    std::vector<std::string> journal;
    int64_t baseFrame = 0;
};

TEST_F(TriggerTest, EnterStayAndExitFollowTheFixedSteps) {
    Zone();
    GameObject* tool = Tool({-3, 0, 0});
    // The zone reaches 1 from the origin and the tool's box 0.25 from its centre. At -1.2 the near
    // face is at -0.95, just inside, so frame 2 enters; 0 and 1.2 still touch and give stays; 3 is
    // clear and gives the exit; 0.5 enters anew in frame 6.
    const float path[] = {-3.0f, -1.2f, 0.0f, 1.2f, 3.0f, 0.5f};
    for (float x : path) {
        tool->transform()->SetPosition({x, 0, 0});
        FixedSteps(1);
    }
    const std::vector<std::string> expected = {
        "2 zone enter tool", "2 tool enter zone", "3 zone stay tool", "3 tool stay zone",
        "4 zone stay tool",  "4 tool stay zone",  "5 zone exit tool", "5 tool exit zone",
        "6 zone enter tool", "6 tool enter zone",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(TriggerTest, ContactsNeedATriggerAndABody) {
    struct Side {
        bool trigger;
        bool body;
    };
    struct Case {
        const char* what;
        Side a, b;
        bool sameBody;  // b is a child collider of a's body
        bool expected;
    };
    // The accepted rows use the same spheres at the same places as the rejected rows of separate
    // objects, so those are turned down by the rule and not by distance. The last row has both a
    // trigger and a body, yet both colliders belong to that one body.
    const Case cases[] = {
        {"two solid bodies", {false, true}, {false, true}, false, false},
        {"a trigger and a collider without bodies", {true, false}, {false, false}, false, false},
        {"a trigger touched by a body", {true, false}, {false, true}, false, true},
        {"a trigger on a body touching a plain collider", {true, true}, {false, false}, false, true},
        {"two triggers, one with a body", {true, false}, {true, true}, false, true},
        {"a trigger and a collider of the same body", {true, true}, {false, false}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        GameObject* a = At("a", {0, 0, 0});
        a->AddComponent<SphereCollider>()->isTrigger = c.a.trigger;
        if (c.a.body) a->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* b = c.sameBody ? Make("b", a->transform()) : At("b", {0.5f, 0, 0});
        b->AddComponent<SphereCollider>()->isTrigger = c.b.trigger;
        if (c.b.body) b->AddComponent<Rigidbody>()->isKinematic = true;
        // Only b listens, so an accepted pair leaves exactly one line in the journal.
        Listen(b);
        FixedSteps(1);
        EXPECT_EQ(Contacts(), c.expected ? 1 : 0);
        EXPECT_EQ(journal, c.expected ? std::vector<std::string>{"1 b enter a"} : std::vector<std::string>{});
        // When b is a child of a, destroying a takes b with it, so b must not be destroyed on its
        // own as well. Separate objects are removed one after the other.
        world->DestroyImmediate(c.sameBody ? a : b);
        if (!c.sameBody) world->DestroyImmediate(a);
        // A step with the pair gone, before the next case builds its own and expects a count of
        // exactly 0 or 1.
        FixedSteps(1);
    }
}

TEST_F(TriggerTest, SwitchingASideOffEndsTheContact) {
    struct Case {
        const char* what;
        std::function<void(GameObject* tool)> switchOff;
        std::function<void(GameObject* tool)> switchOn;  // null: cannot come back
        // The whole journal after the switch: frame 3 is the step after switching off, frame 4 the
        // one after switching back on.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"collider disabled",
         [](GameObject* t) { t->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* t) { t->GetComponent<BoxCollider>()->SetEnabled(true); },
         {"3 zone exit tool", "3 tool exit zone", "4 zone enter tool", "4 tool enter zone"}},
        {"object deactivated: only the other side hears of it",
         [](GameObject* t) { t->SetActive(false); },
         [](GameObject* t) { t->SetActive(true); },
         {"3 zone exit tool", "4 zone enter tool", "4 tool enter zone"}},
        {"body made dynamic but weightless keeps the contact",
         [](GameObject* t) {
             auto* body = t->GetComponent<Rigidbody>();
             body->isKinematic = false;
             // Without gravity the now dynamic body is not pulled out of the zone during the step,
             // so a stay is the right answer.
             body->useGravity = false;
         },
         nullptr,
         {"3 zone stay tool", "3 tool stay zone"}},
        {"a disabled listener is still told",
         [](GameObject* t) { t->GetComponent<Recorder>()->SetEnabled(false); },
         nullptr,
         {"3 zone stay tool", "3 tool stay zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* zone = Zone();
        GameObject* tool = Tool({0.5f, 0, 0});
        Restart();
        FixedSteps(2);
        // Drops the enter of frame 1 and the stay of frame 2 but leaves the frame base alone,
        // which is why the next step is numbered 3.
        journal.clear();
        c.switchOff(tool);
        FixedSteps(1);
        if (c.switchOn) {
            c.switchOn(tool);
            FixedSteps(1);
        }
        EXPECT_EQ(journal, c.expected);
        world->DestroyImmediate(zone);
        world->DestroyImmediate(tool);
        journal.clear();
    }
}

TEST_F(TriggerTest, DestroyedCollidersEndContactsWithoutAnExit) {
    GameObject* zone = Zone();
    Tool({0.5f, 0, 0});
    FixedSteps(1);
    // Without a contact to begin with, the empty journal and zero count below would prove nothing.
    ASSERT_EQ(Contacts(), 1);
    world->Destroy(zone);
    Tick();
    // Cleared after the Tick, so the journal checked below holds only what the two following steps
    // write.
    journal.clear();
    FixedSteps(2);
    EXPECT_EQ(Contacts(), 0);
    EXPECT_TRUE(journal.empty()) << testing::PrintToString(journal);
}

// The arm has a body and a listener but no collider; the head has the collider and no body of its
// own. One contact is therefore told three times: to the zone, to the head and to the arm. The
// zone hears the head's name, as that is the collider it touches.
TEST_F(TriggerTest, TheBodysObjectHearsOfItsChildCollidersContacts) {
    Zone();
    GameObject* arm = At("arm", {5, 0, 0});
    arm->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(arm);
    GameObject* head = Make("head", arm->transform());
    head->AddComponent<SphereCollider>()->radius = 0.2f;
    Listen(head);
    // Brings the head in from out of reach: with radius 0.2 around 0.9 it starts at 0.7, inside
    // the zone's radius of 1.
    arm->transform()->SetPosition({0.9f, 0, 0});
    FixedSteps(1);
    const std::vector<std::string> expected = {"1 zone enter head", "1 head enter zone", "1 arm enter zone"};
    EXPECT_EQ(journal, expected);
}

TEST_F(TriggerTest, MeshCollidersTouchThroughTheBoxOfTheirMesh) {
    Zone();
    GameObject* hair = At("hair", {0, 0, 1.3f}, {0, 0, 0}, {4, 4, 1});
    hair->AddComponent<MeshCollider>()->SetSharedMesh(MakeQuad());
    // The zone brings the trigger and this the body, so the missing contact in the first step can
    // only come from the distance.
    hair->AddComponent<Rigidbody>()->isKinematic = true;
    FixedSteps(1);
    EXPECT_EQ(Contacts(), 0) << "the flat quad is 0.3 beyond the sphere";
    // The sphere reaches z = 1, so the plane of the quad at 0.9 now cuts through it.
    hair->transform()->SetPosition({0, 0, 0.9f});
    FixedSteps(1);
    EXPECT_EQ(Contacts(), 1);
}

TEST_F(TriggerTest, ACrowdOfBlobsMakesTheContactsOfEveryOverlappingPairWhateverItsSpread) {
    // Foam-like blobs: kinematic trigger spheres of a few sizes, crowded along one axis at a
    // time, plus boxes and capsules in among them; the sweep picks its axis from the spread.
    struct Layout {
        const char* what;
        Vector3 along;  // the direction the crowd spreads in
    };
    const Layout layouts[] = {{"spread along x", {1, 0, 0}},
                              {"spread along y", {0, 1, 0}},
                              {"spread along z", {0, 0, 1}},
                              {"spread on a diagonal", {0.3f, 1, 0.6f}}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        std::vector<GameObject*> made;
        std::vector<Collider*> colliders;
        uint32_t seed = 12345;
        // A small repeatable generator: the 32-bit state wraps on overflow, and its upper 24 bits
        // over 2^24 give a value from 0 up to but not including 1, which a float holds exactly.
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int k = 0; k < 60; ++k) {
            // Up to 4 times the layout's direction, with at most 0.15 of scatter on each axis, so
            // the crowd is long one way and thin across.
            const Vector3 at =
                layout.along * (next() * 4.0f) + Vector3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 0.3f;
            GameObject* g = At("blob" + std::to_string(k), at, {next() * 90.0f, 0, next() * 90.0f});
            Collider* c = nullptr;
            if (k % 7 == 3) {
                auto* box = g->AddComponent<BoxCollider>();
                box->size = {0.2f, 0.1f, 0.3f};
                c = box;
            } else if (k % 7 == 5) {
                auto* capsule = g->AddComponent<CapsuleCollider>();
                capsule->radius = 0.05f;
                capsule->height = 0.4f;
                c = capsule;
            } else {
                auto* sphere = g->AddComponent<SphereCollider>();
                sphere->radius = 0.04f + 0.03f * static_cast<float>(k % 3);
                c = sphere;
            }
            // The remainders by 7, 4 and 5 share no factor, so shape, trigger and body vary
            // independently. Blobs 1 and 5 are both solid and blobs 2 and 7 both lack a body, so
            // such pairs must be refused even where they overlap.
            c->isTrigger = k % 4 != 1;
            if (k % 5 != 2) g->AddComponent<Rigidbody>()->isKinematic = true;
            made.push_back(g);
            colliders.push_back(c);
        }
        FixedSteps(1);
        // Every pair the contact rule accepts, tried one by one.
        int expected = 0;
        PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider& a = *colliders[i];
                const Collider& b = *colliders[j];
                // No check for a shared body is needed here, as no blob is parented to another and
                // each has at most its own body.
                const bool rule =
                    (a.isTrigger || b.isTrigger) && (a.attachedRigidbody() || b.attachedRigidbody()) &&
                    a.bounds().Intersects(b.bounds()) && geometry::Overlap(a.WorldShape(), b.WorldShape());
                expected += rule ? 1 : 0;
                // Asked pair by pair, so that a missed contact and a false one cannot cancel out
                // in the total compared below.
                EXPECT_EQ(physics.InContact(a, b), rule) << made[i]->name << " and " << made[j]->name;
            }
        }
        EXPECT_GT(expected, 20) << "the crowd should touch a lot";
        EXPECT_EQ(Contacts(), expected);
        // Clears the crowd away before the next layout, whose total must count its own contacts
        // alone.
        for (GameObject* g : made) world->DestroyImmediate(g);
        FixedSteps(1);
    }
}

TEST_F(TriggerTest, AListenerAddedToAQuietContactHearsItsStayAndExit) {
    // Two pairs of blobs touching, nobody listening: the contacts are kept but told to no one.
    auto blob = [&](const std::string& name, const Vector3& at, bool body) {
        GameObject* g = At(name, at);
        g->AddComponent<SphereCollider>()->isTrigger = true;
        if (body) g->AddComponent<Rigidbody>()->isKinematic = true;
        return g;
    };
    blob("a", {0, 0, 0}, true);
    GameObject* b = blob("b", {0.5f, 0, 0}, false);
    blob("c", {0, 10, 0}, true);
    GameObject* d = blob("d", {0.5f, 10, 0}, false);
    FixedSteps(1);
    EXPECT_EQ(Contacts(), 2);
    Restart();
    // Listeners that come after the contacts were found: b's pair goes on, d's pair ends.
    Listen(b);
    Listen(d);
    d->transform()->SetPosition({5, 10, 0});
    FixedSteps(1);
    // Neither listener gets an enter, because both contacts began before it was added. The exit
    // comes before the stay although b was given its listener first.
    const std::vector<std::string> expected = {"1 d exit c", "1 b stay a"};
    EXPECT_EQ(journal, expected);
}

// The collider answers with the body on its own object if there is one, else with that of its
// parent. The checks between the changes run no step, so the answer must follow parenting, adding
// and destroying at once.
TEST_F(TriggerTest, AColliderFollowsItsRigidbodyThroughParentingAndDestruction) {
    GameObject* body = At("body", {0, 0, 0});
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    GameObject* part = At("part", {3, 0, 0});
    auto* c = part->AddComponent<SphereCollider>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    part->transform()->SetParent(body->transform());
    EXPECT_EQ(c->attachedRigidbody(), rb);
    Rigidbody* own = part->AddComponent<Rigidbody>();
    EXPECT_EQ(c->attachedRigidbody(), own);
    world->Destroy(own);
    EXPECT_EQ(c->attachedRigidbody(), rb) << "a body marked for destruction no longer counts";
    part->transform()->SetParent(nullptr);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    FixedSteps(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
}

TEST(ShapeOverlapTest, ExactTestsBetweenEveryPairOfShapes) {
    using namespace geometry;
    // Unit scale and no local offset, so the centre, turn and size given are those of the finished
    // box.
    auto box = [](Vector3 c, Vector3 euler, Vector3 size = {1, 1, 1}) -> Shape {
        return BoxFromLocal(math::TRS(c, math::Euler(euler), {1, 1, 1}), {0, 0, 0}, size);
    };
    struct Case {
        const char* what;
        Shape a, b;
        bool overlap;
    };
    // Many rows sit close to the limit. Spheres of radius 1 and 0.5 at distance 1.5 just touch,
    // and touching counts as overlap. Boxes turned by 45 degrees reach 0.707 to an edge, so the
    // crossed edges meet at 1.414, between 1.40 and 1.424. The corner at 0.5 lies 0.4 * sqrt(3) =
    // 0.693 from the sphere's centre, between radii 0.69 and 0.7. The long capsules run 0.3 above
    // the box's top, between 0.25 and 0.35, with both ends far outside it, so testing the ends
    // alone would miss the contact.
    const Case cases[] = {
        {"spheres touching", SphereShape{{0, 0, 0}, 1}, SphereShape{{1.5f, 0, 0}, 0.5f}, true},
        {"spheres just apart", SphereShape{{0, 0, 0}, 1}, SphereShape{{1.51f, 0, 0}, 0.5f}, false},
        // The boxes' world boxes overlap, the turned box itself does not reach.
        {"box beside a turned box", box({0, 0, 0}, {0, 0, 0}), box({1.2f, 1.2f, 0}, {0, 0, 45}), false},
        {"box into a turned box", box({0, 0, 0}, {0, 0, 0}), box({0.8f, 0.8f, 0}, {0, 0, 45}), true},
        // Crossed edges: only an edge-by-edge axis separates these.
        {"crossed edges apart", box({0, 0, 0}, {45, 0, 0}), box({0, 1.424f, 0}, {0, 0, 45}), false},
        {"crossed edges touching", box({0, 0, 0}, {45, 0, 0}), box({0, 1.40f, 0}, {0, 0, 45}), true},
        {"sphere short of a corner", box({0, 0, 0}, {0, 0, 0}), SphereShape{{0.9f, 0.9f, 0.9f}, 0.69f},
         false},
        {"sphere on a corner", SphereShape{{0.9f, 0.9f, 0.9f}, 0.7f}, box({0, 0, 0}, {0, 0, 0}), true},
        {"capsule above a box", CapsuleShape{{-2, 1, 0}, {2, 1, 0}, 0.45f}, box({0, 0, 0}, {0, 0, 0}), false},
        {"capsule on a box", box({0, 0, 0}, {0, 0, 0}), CapsuleShape{{-2, 1, 0}, {2, 1, 0}, 0.55f}, true},
        {"long capsule grazing the middle", CapsuleShape{{-3, 0.8f, -3}, {3, 0.8f, 3}, 0.35f},
         box({0, 0, 0}, {0, 0, 0}), true},
        {"long capsule over the middle", CapsuleShape{{-3, 0.8f, -3}, {3, 0.8f, 3}, 0.25f},
         box({0, 0, 0}, {0, 0, 0}), false},
        {"crossed capsules apart", CapsuleShape{{-1, 0, 0}, {1, 0, 0}, 0.2f},
         CapsuleShape{{0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f}, false},
        {"crossed capsules touching", CapsuleShape{{-1, 0, 0}, {1, 0, 0}, 0.3f},
         CapsuleShape{{0, 0.5f, -1}, {0, 0.5f, 1}, 0.3f}, true},
        {"sphere beyond a capsule's end", CapsuleShape{{0, 0, 0}, {0, 1, 0}, 0.5f},
         SphereShape{{0, 2.1f, 0}, 0.5f}, false},
        {"sphere at a capsule's side", SphereShape{{0.7f, 0.5f, 0.7f}, 0.5f},
         CapsuleShape{{0, 0, 0}, {0, 1, 0}, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << "the order of the pair does not matter";
    }
}

}  // namespace
}  // namespace snip::test
