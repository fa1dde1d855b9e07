#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/triangle_bvh.h"

namespace snip::test {
namespace {

using geometry::TriangleBvh;

// Every triangle in turn, the same triangle test and the same rule for ties (lower index wins):
// what the tree must find whatever order it walks its boxes in.
bool BruteForce(const std::vector<Vector3>& pos, const std::vector<int>& tris, const Vector3& origin,
                const Vector3& dir, float maxT, bool backfaces, TriangleBvh::Hit& hit) {
    bool found = false;
    float best = maxT;
    for (int t = 0; 3 * t + 2 < static_cast<int>(tris.size()); ++t) {
        const Vector3& a = pos[tris[3 * t]];
        const Vector3 e1 = pos[tris[3 * t + 1]] - a;
        const Vector3 e2 = pos[tris[3 * t + 2]] - a;
        const Vector3 p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-20f || (det < 0.0f && !backfaces)) continue;
        const float invDet = 1.0f / det;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, p) * invDet;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) * invDet;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float dist = glm::dot(e2, q) * invDet;
        if (dist < 0.0f || dist > best) continue;
        if (found && dist == best) continue;  // ascending index: the earlier one keeps a tie
        best = dist;
        found = true;
        hit = {dist, t, u, v};
    }
    return found;
}

// A cloud of random triangles, and copies of some of them under other indices (exact ties at the
// same distance), plus a stack of parallel layers a ray crosses several times.
struct Soup {
    std::vector<Vector3> pos;
    std::vector<int> tris;
};

Soup MakeSoup(uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f), small(-0.8f, 0.8f);
    Soup soup;
    for (int t = 0; t < 600; ++t) {
        const Vector3 c(coord(gen), coord(gen), coord(gen));
        for (int k = 0; k < 3; ++k) {
            soup.pos.push_back(c + Vector3(small(gen), small(gen), small(gen)));
            soup.tris.push_back(static_cast<int>(soup.pos.size()) - 1);
        }
    }
    // Duplicates: the same corners again, some wound the same way, some reversed.
    for (int t = 0; t < 600; t += 7) {
        const int a = soup.tris[3 * t], b = soup.tris[3 * t + 1], c = soup.tris[3 * t + 2];
        if (t % 2 == 0)
            soup.tris.insert(soup.tris.end(), {a, b, c});
        else
            soup.tris.insert(soup.tris.end(), {a, c, b});
    }
    // Layers of a grid at z = -2, 0, 2, two triangles a cell, sharing edges (rays through an
    // edge or a corner meet two or more triangles at the same distance).
    for (float z : {2.0f, -2.0f, 0.0f}) {
        const int base = static_cast<int>(soup.pos.size());
        for (int y = 0; y <= 8; ++y)
            for (int x = 0; x <= 8; ++x) soup.pos.emplace_back(-4.0f + x, -4.0f + y, z);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int i = base + y * 9 + x;
                soup.tris.insert(soup.tris.end(), {i, i + 1, i + 10, i, i + 10, i + 9});
            }
    }
    return soup;
}

TEST(TriangleBvh, FindsTheSameNearestTriangleAsATestOfEveryTriangle) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        const Soup soup = MakeSoup(seed);
        TriangleBvh bvh;
        bvh.Build(soup.pos, soup.tris);
        std::mt19937 gen(seed * 7919u);
        std::uniform_real_distribution<float> coord(-7.0f, 7.0f), unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> whole(-4, 4);
        int hits = 0, ties = 0;
        for (int r = 0; r < 4000; ++r) {
            Vector3 origin(coord(gen), coord(gen), coord(gen));
            Vector3 dir(unit(gen), unit(gen), unit(gen));
            if (r % 4 == 1) {
                // Straight down the grid layers through grid lines and corners.
                origin = Vector3(static_cast<float>(whole(gen)) + (r % 8 == 1 ? 0.5f : 0.0f),
                                 static_cast<float>(whole(gen)), 6.0f);
                dir = Vector3(0.0f, 0.0f, -1.0f);
            } else if (r % 4 == 2) {
                // Aimed at a duplicated triangle's centre.
                const int t = 7 * (r % 85);
                const Vector3 c = (soup.pos[soup.tris[3 * t]] + soup.pos[soup.tris[3 * t + 1]] +
                                   soup.pos[soup.tris[3 * t + 2]]) /
                                  3.0f;
                dir = c - origin;
            }
            const float maxT = r % 5 == 0 ? 0.5f : 1e6f;
            const bool backfaces = r % 3 != 0;
            TriangleBvh::Hit want, got;
            const bool wantFound = BruteForce(soup.pos, soup.tris, origin, dir, maxT, backfaces, want);
            const bool gotFound = bvh.Raycast(origin, dir, maxT, backfaces, got);
            const std::string what = "seed " + std::to_string(seed) + " ray " + std::to_string(r);
            ASSERT_EQ(wantFound, gotFound) << what;
            if (!wantFound) continue;
            ++hits;
            EXPECT_EQ(want.triangle, got.triangle) << what;
            EXPECT_EQ(want.t, got.t) << what;
            EXPECT_EQ(want.u, got.u) << what;
            EXPECT_EQ(want.v, got.v) << what;
            // Count rays where another triangle lies at exactly the same distance.
            for (int t = 0; 3 * t + 2 < static_cast<int>(soup.tris.size()); ++t) {
                if (t == want.triangle) continue;
                const std::vector<int> just(soup.tris.begin() + 3 * t, soup.tris.begin() + 3 * t + 3);
                TriangleBvh::Hit other;
                if (BruteForce(soup.pos, just, origin, dir, maxT, backfaces, other) && other.t == want.t) {
                    ++ties;
                    break;
                }
            }
        }
        EXPECT_GT(hits, 1000) << "seed " << seed;
        EXPECT_GT(ties, 200) << "seed " << seed;  // the tie rule is really exercised
    }
}

}  // namespace
}  // namespace snip::test
