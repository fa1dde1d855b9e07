/*
 * Checks the pose arithmetic of Transform: Euler angles, axis directions, parenting and the
 * refusal of cycles. The tests create objects in the fixture's world, change a transform and
 * compare world or local values with results worked out by hand. Several of them run as a sequence
 * in which each step starts from the pose the last one left, so steps cannot be reordered without
 * working out the expected values again.
 */
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using TransformTest = WorldTest;

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 set, expected;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},   {{-10, 0, 0}, {350, 0, 0}},       {{0, 0, -45}, {0, 0, 315}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 720, 0}, {0, 0, 0}},         {{10, 370, -5}, {10, 10, 355}},
        {{0, 180, 0}, {0, 180, 0}},   {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    Transform* t = Make("t")->transform();
    for (const auto& c : cases) {
        t->SetLocalEulerAngles(c.set);
        Vector3 e = t->localEulerAngles();
        SCOPED_TRACE(testing::Message() << "set " << c.set.x << "," << c.set.y << "," << c.set.z);
        ExpectVec(e, c.expected, 2e-3f);
        // The comparison above would accept -0.001 where 0 is expected, so the half-open range is
        // checked separately for each angle.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(e[k], 0.0f);
            EXPECT_LT(e[k], 360.0f);
        }
    }
}

TEST_F(TransformTest, LeftHandedAxesAndRotationOrder) {
    Transform* t = Make("t")->transform();
    t->SetEulerAngles({0, 90, 0});
    ExpectVec(t->forward(), {1, 0, 0});  // yaw right turns forward to +x
    t->SetEulerAngles({90, 0, 0});
    ExpectVec(t->forward(), {0, -1, 0});  // pitch down
    // z is applied first, then x, then y.
    Quaternion q = math::Euler(10, 20, 30);
    // Quaternion products act from right to left, so the rightmost factor turns a vector first.
    Quaternion manual = math::AngleAxis(20, math::Up()) * math::AngleAxis(10, math::Right()) *
                        math::AngleAxis(30, math::Forward());
    EXPECT_NEAR(math::Angle(q, manual), 0.0f, 1e-3f);
}

TEST_F(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
    Transform* parent = Make("p")->transform();
    parent->SetPosition({1, 2, 3});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = Make("c")->transform();
    child->SetPosition({1, 2, 5});
    child->SetParent(parent, true);
    ExpectVec(child->position(), {1, 2, 5});
    // The child lies 2 ahead of the parent along world z. The parent's quarter turn points its own
    // x axis along world -z, which makes that -2 on local x, and the scale of 2 halves it to -1.
    ExpectVec(child->localPosition(), {-1, 0, 0});
    ExpectVec(child->lossyScale(), {1, 1, 1});
    Transform* other = Make("o")->transform();
    other->SetLocalPosition({0, 0, 1});
    other->SetParent(parent, false);
    ExpectVec(other->localPosition(), {0, 0, 1});
    // Local (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves by (1, 2, 3) to give (3,
    // 2, 3).
    ExpectVec(other->position(), {3, 2, 3});
    ExpectVec(parent->InverseTransformPoint(parent->TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
}

TEST_F(TransformTest, KeptWorldRotationFollowsEveryChangeUpTheChain) {
    // World rotations and matrices are kept between changes; each change anywhere must show at once.
    Transform* grand = Make("g")->transform();
    Transform* parent = Make("p", grand)->transform();
    Transform* child = Make("c", parent)->transform();
    ExpectVec(child->forward(), {0, 0, 1});
    grand->SetEulerAngles({0, 90, 0});
    ExpectVec(child->forward(), {1, 0, 0});
    ExpectVec(child->TransformDirection({0, 0, 1}), {1, 0, 0});
    // The parent's 90 degrees add to the grandparent's 90, so the child faces backwards.
    parent->Rotate({0, 90, 0});
    ExpectVec(child->forward(), {0, 0, -1});
    child->SetParent(grand, false);
    ExpectVec(child->forward(), {1, 0, 0});
    child->SetParent(nullptr, false);
    ExpectVec(child->forward(), {0, 0, 1});
    // The parent stands at 180 degrees in the world, so keeping the child's world rotation gives
    // it a local half turn. When the grandparent goes back to 0 the parent drops to 90, and the
    // child ends at 90 - 180 = -90, facing -x.
    child->SetParent(parent, true);
    ExpectVec(child->forward(), {0, 0, 1});
    grand->SetEulerAngles({0, 0, 0});
    ExpectVec(child->forward(), {-1, 0, 0});
}

TEST_F(TransformTest, LookAtRotateAndCycleRefusal) {
    Transform* t = Make("t")->transform();
    t->LookAt(Vector3{0, 0, -5});
    ExpectVec(t->forward(), {0, 0, -1});
    ExpectVec(t->up(), {0, 1, 0});
    t->SetRotation(math::Identity());
    t->Rotate({0, 30, 0});
    // Both turns are about the same y axis, so local and world space agree and the angles add up
    // to 60.
    t->Rotate({0, 30, 0}, Space::World);
    EXPECT_NEAR(t->eulerAngles().y, 60.0f, 1e-3f);
    Transform* child = Make("child", t)->transform();
    t->SetParent(child);  // would make a cycle
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "own child"));
}

}  // namespace
}  // namespace snip::test
