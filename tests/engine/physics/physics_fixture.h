#pragma once
// A headless world for physics tests: process-wide physics settings and layer names start from
// their defaults, and frames are one fixed step (0.02 s) long.

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace snip::test {

class PhysicsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Physics::ResetSettings();
        LayerMask::ResetNames();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Physics::ResetSettings();
        LayerMask::ResetNames();
    }
    /// Runs n frames of exactly one physics step each.
    void FixedSteps(int n = 1) { world->StepFrames(n, 0.02f); }

    GameObject* At(const std::string& name, const Vector3& position, const Vector3& euler = {0, 0, 0},
                   const Vector3& scale = {1, 1, 1}) {
        GameObject* g = Make(name);
        g->transform()->SetPosition(position);
        g->transform()->SetEulerAngles(euler);
        g->transform()->SetLocalScale(scale);
        return g;
    }
};

inline void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace snip::test
