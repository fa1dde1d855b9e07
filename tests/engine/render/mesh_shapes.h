#pragma once
// Small procedural meshes for tests. Front faces wind clockwise seen from outside (the engine's
// convention), so face normals point out.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace snip::test {

/// A w x h quad in the xy plane at z = 0, facing -z (towards a camera looking along +z).
inline std::shared_ptr<Mesh> MakeQuad(float w = 1.0f, float h = 1.0f) {
    auto m = Mesh::Create("quad");
    const float x = w * 0.5f, y = h * 0.5f;
    const std::vector<Vector3> v = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    const std::vector<int> t = {0, 1, 2, 0, 2, 3};
    m->SetVertices(v);
    m->SetTriangles(t);
    m->SetUVs(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    return m;
}

/// An n x n grid of vertices over the unit square in the xy plane, facing -z.
inline std::shared_ptr<Mesh> MakeGrid(int n) {
    auto m = Mesh::Create("grid");
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            v.push_back({static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f,
                         static_cast<float>(j) / static_cast<float>(n - 1) - 0.5f, 0.0f});
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i, b = a + n, c = b + 1, d = a + 1;
            t.insert(t.end(), {a, b, c, a, c, d});
        }
    m->SetVertices(v);
    m->SetTriangles(t);
    return m;
}

/// A sphere of `radius` around the origin from `rings` x `segments` quads, facing out.
inline std::shared_ptr<Mesh> MakeSphere(float radius, int rings, int segments) {
    auto m = Mesh::Create("sphere");
    std::vector<Vector3> v;
    std::vector<int> t;
    const float pi = 3.14159265358979f;
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * static_cast<float>(r) / static_cast<float>(rings);  // from the top
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                         radius * std::sin(theta) * std::sin(phi)});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            t.insert(t.end(), {a, b, d, a, d, c});
        }
    m->SetVertices(v);
    m->SetTriangles(t);
    return m;
}

}  // namespace snip::test
