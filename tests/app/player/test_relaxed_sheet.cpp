// Hair sheets as drawn: the tufted lift of every other vertex evens out along the normals, the
// sheet stays where it is, and a list that is no grid is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/player/scene_draw.h"

namespace snipwell::player {
namespace {

struct Sheet {
    std::vector<snip::Vector3> positions, normals;
    std::vector<snip::Vector2> uv;
};

// A flat n x n sheet facing +z whose vertices stand 2 mm or 1 mm off it, in a checker.
Sheet Checkered(int n) {
    Sheet s;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(n - 1),
                        v = static_cast<float>(r) / static_cast<float>(n - 1);
            s.positions.push_back({u * 0.1f, v * 0.1f, (r + c) % 2 == 0 ? 0.002f : 0.001f});
            s.normals.push_back({0, 0, 1});
            s.uv.push_back({u, v});
        }
    return s;
}

TEST(RelaxedSheetTest, TheCheckerOfLiftsEvensOutAlongTheNormals) {
    const Sheet s = Checkered(6);
    const std::vector<snip::Vector3> drawn = RelaxedSheet(s.positions, s.normals, s.uv);
    ASSERT_EQ(drawn.size(), s.positions.size());
    // Inside the sheet each vertex has four neighbours of the other lift: all meet half way.
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 5; ++c) {
            const size_t i = static_cast<size_t>(r) * 6 + c;
            EXPECT_NEAR(drawn[i].z, 0.0015f, 1e-6f) << r << ", " << c;
            EXPECT_EQ(drawn[i].x, s.positions[i].x) << "only along the normal";
            EXPECT_EQ(drawn[i].y, s.positions[i].y) << "only along the normal";
        }
}

TEST(RelaxedSheetTest, WhatIsNoGridIsNotMoved) {
    Sheet s = Checkered(4);
    std::swap(s.uv[1], s.uv[5]);
    EXPECT_TRUE(RelaxedSheet(s.positions, s.normals, s.uv).empty()) << "uv off the grid";
    Sheet fewer = Checkered(4);
    fewer.normals.pop_back();
    EXPECT_TRUE(RelaxedSheet(fewer.positions, fewer.normals, fewer.uv).empty()) << "a normal short";
}

}  // namespace
}  // namespace snipwell::player
