/*
 * Checks how bodies move under gravity, pushes, drag and direct moves, and that colliders follow
 * them. Each test sets up bodies, advances the world with FixedSteps and compares the result with
 * values worked out for a step of 0.02 s. Forces and moves are requested first and take effect in
 * the next step, so the order of request, step and check matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace snip::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, KinematicBodiesStayAndDynamicOnesFall) {
    GameObject* pus = At("pus", {0, 1, 0});
    auto* body = pus->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* floating = At("floating", {0, 1, 0});
    floating->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* hidden = At("hidden", {0, 1, 0});
    hidden->AddComponent<Rigidbody>();
    hidden->SetActive(false);

    // A full second passes while the body is kinematic, to show that it gathers no speed which
    // would be released later.
    FixedSteps(50);
    ExpectVec(pus->transform()->position(), {0, 1, 0});
    ExpectVec(body->velocity, {0, 0, 0});

    // Popping the pimple lets the pus fall: semi-implicit steps of 0.02 s, v = -g n dt and
    // y = 1 - g dt^2 n (n + 1) / 2 after n steps.
    body->isKinematic = false;
    // With 50 steps the speed is -9.81 and the height 1 - 9.81 * 0.0004 * 1275 = -4.003.
    const int n = 50;
    FixedSteps(n);
    const float dt = 0.02f;
    EXPECT_NEAR(body->velocity.y, -9.81f * dt * n, 1e-3f);
    EXPECT_NEAR(pus->transform()->position().y, 1.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
    ExpectVec(floating->transform()->position(), {0, 1, 0});
    ExpectVec(hidden->transform()->position(), {0, 1, 0});
}

TEST_F(RigidbodyTest, ForcesDragAndVelocity) {
    struct Case {
        const char* what;
        ForceMode mode;
        bool kinematic;
        float drag;
        Vector3 startVelocity;
        Vector3 expectedVelocity;  // after one step, mass 2, no gravity, push of 10 along x
    };
    // The push of 10 gives 10 / 2 * 0.02 = 0.1 as a force, 10 * 0.02 = 0.2 as an acceleration and
    // 10 / 2 = 5 as an impulse. Drag comes after the push and takes 5 * 0.02 = 0.1 of the speed:
    // (10 + 0.1) * 0.9 = 9.09.
    const Case cases[] = {
        {"force, over the step and the mass", ForceMode::Force, false, 0, {0, 0, 0}, {0.1f, 0, 0}},
        {"acceleration, over the step", ForceMode::Acceleration, false, 0, {0, 0, 0}, {0.2f, 0, 0}},
        {"impulse, at once over the mass", ForceMode::Impulse, false, 0, {0, 0, 0}, {5, 0, 0}},
        {"velocity change, at once", ForceMode::VelocityChange, false, 0, {0, 0, 0}, {10, 0, 0}},
        {"kinematic bodies ignore forces", ForceMode::VelocityChange, true, 0, {0, 0, 0}, {0, 0, 0}},
        {"drag takes a share per second", ForceMode::Force, false, 5, {10, 0, 0}, {(10 + 0.1f) * 0.9f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = At("body", {0, 0, 0});
        auto* body = g->AddComponent<Rigidbody>();
        body->SetMass(2);
        body->useGravity = false;
        body->isKinematic = c.kinematic;
        body->drag = c.drag;
        body->velocity = c.startVelocity;
        body->AddForce({10, 0, 0}, c.mode);
        FixedSteps(1);
        ExpectVec(body->velocity, c.expectedVelocity);
        // The position moves by the new velocity, not by the one the step began with.
        ExpectVec(g->transform()->position(), c.kinematic ? Vector3(0, 0, 0) : c.expectedVelocity * 0.02f);
        FixedSteps(1);
        // With drag the second step slows the body further, so only rows without it can expect the
        // same speed again.
        if (c.drag == 0) {
            SCOPED_TRACE("a push lasts one step");
            ExpectVec(body->velocity, c.expectedVelocity);
        }
        world->DestroyImmediate(g);
    }
}

TEST_F(RigidbodyTest, CollidersRideOnTheirBody) {
    GameObject* drop = At("drop", {0, 2, 0});
    drop->AddComponent<Rigidbody>();
    // The shell has no body of its own, so the hit must find the one on its parent.
    GameObject* shell = Make("shell", drop->transform());
    shell->AddComponent<SphereCollider>()->radius = 0.1f;
    const Ray down({0, 10, 0}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), drop->GetComponent<Rigidbody>());
    // Ten steps drop the body by 9.81 * 0.0004 * 55 = 0.216, to about 1.78.
    FixedSteps(10);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, drop->transform()->position().y + 0.1f, 1e-4f);
    EXPECT_LT(drop->transform()->position().y, 1.9f);
}

TEST_F(RigidbodyTest, MovePositionAndBadMass) {
    GameObject* g = At("lid", {0, 0, 0});
    auto* body = g->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->MovePosition({1, 2, 3});
    {
        SCOPED_TRACE("the move waits for the physics step");
        ExpectVec(body->position(), {0, 0, 0});
    }
    FixedSteps(1);
    ExpectVec(body->position(), {1, 2, 3});
    body->SetMass(0);
    // Both bad values are refused with a log entry each, and the mass keeps its default of 1.
    body->SetMass(-3);
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_EQ(log.Count("must be above 0"), 2);
}

}  // namespace
}  // namespace snip::test
