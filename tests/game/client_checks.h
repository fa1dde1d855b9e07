/*
 * Compares poses, reads back blend-shape weights and recorded animator calls, and shortens the
 * making of client recipes.
 */
#pragma once
// Small checks and recipes the client's suites share (test_client.cpp, test_client_skin.cpp).

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/game/client_fixture.h"

namespace snipwell::test {

inline constexpr int kFramesPerSecond = 60;

inline void ExpectNear(const snip::Vector3& actual, const snip::Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the two rotations instead of comparing Euler components, so triples
// naming the same rotation, such as yaw 350 and yaw -10, both pass.
inline void ExpectRotation(const snip::Quaternion& actual, const snip::Vector3& euler) {
    EXPECT_LT(snip::math::Angle(actual, snip::math::Euler(euler)), 0.05f)
        << "expected Euler (" << euler.x << ", " << euler.y << ", " << euler.z << ")";
}

inline float Weight(const snip::Handle<snip::SkinnedMeshRenderer>& r, int shape) {
    return r->GetBlendShapeWeight(shape);
}

// Gives -1 when the float was never set, so a recorded value of -1 looks the same.
inline float LastFloat(const snip::Animator* a, const std::string& name) {
    const auto calls = a->CallsOf(snip::AnimatorCall::Kind::SetFloat, name);
    return calls.empty() ? -1.0f : calls.back().value;
}

// Fields not passed here keep the ClientRecipe defaults, such as one HairCut task and no pimples.
inline ClientRecipe Recipe(std::string name, Gender gender = Gender::Boy, CutType cut = CutType::Face) {
    ClientRecipe recipe;
    recipe.name = std::move(name);
    recipe.gender = gender;
    recipe.cutType = cut;
    return recipe;
}

}  // namespace snipwell::test
