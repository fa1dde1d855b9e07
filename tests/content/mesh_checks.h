#pragma once
// Checks the mesh suites share (test_meshes.cpp, test_client_meshes.cpp): a mesh's lists agree, two
// builds are the same, posed shapes, and a ray's hit with the colour there.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/meshes/mesh_description.h"
#include "engine/render/mesh.h"

namespace snipwell::content::mesh_checks {

using snip::Color;
using snip::Mesh;
using snip::Vector3;
using MeshPtr = std::shared_ptr<Mesh>;

inline std::vector<std::string> ShapeNames(const Mesh& mesh) {
    std::vector<std::string> names;
    for (int i = 0; i < mesh.blendShapeCount(); ++i) names.push_back(mesh.GetBlendShapeName(i));
    return names;
}

// The posed positions of a mesh at some blend shape weights.
inline std::vector<Vector3> Posed(const Mesh& mesh, std::vector<float> weights) {
    std::vector<Vector3> positions, normals;
    mesh.ApplyBlendShapes(weights, positions, normals);
    return positions;
}

struct RayHit {
    float distance;
    Color color;
};

// The nearest triangle a ray meets (either side), with the colour there.
inline std::optional<RayHit> CastRay(const Mesh& mesh, const std::vector<Vector3>& positions, Vector3 origin,
                                     Vector3 direction) {
    std::optional<RayHit> best;
    const auto& tris = mesh.triangles();
    const auto& colors = mesh.colors();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 a = positions[tris[t]], b = positions[tris[t + 1]], c = positions[tris[t + 2]];
        const Vector3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-14f) continue;
        const Vector3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        const float d = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || d <= 0) continue;
        if (best && best->distance <= d) continue;
        const Color ca = colors[tris[t]], cb = colors[tris[t + 1]], cc = colors[tris[t + 2]];
        const float w = 1 - u - v;
        best = RayHit{d, Color(w * ca.r + u * cb.r + v * cc.r, w * ca.g + u * cb.g + v * cc.g,
                               w * ca.b + u * cb.b + v * cc.b, w * ca.a + u * cb.a + v * cc.a)};
    }
    return best;
}

inline bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

// Every list has one entry per vertex, indices are in range, normals are unit length, nothing is
// turned inside out, and the bounds are finite.
inline void ExpectWellFormed(const Mesh& mesh, const std::string& what) {
    const MeshCheck check = CheckMesh(mesh);
    EXPECT_TRUE(check.ok()) << what << ": " << check.Text();
    EXPECT_GT(mesh.vertexCount(), 0) << what;
    EXPECT_GT(mesh.triangleCount(), 0) << what;
    EXPECT_EQ(mesh.normals().size(), mesh.vertices().size()) << what;
    EXPECT_EQ(mesh.colors().size(), mesh.vertices().size()) << what;
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size()) << what;
}

inline void ExpectSameData(const Mesh& a, const Mesh& b, const std::string& what) {
    EXPECT_EQ(a.vertices(), b.vertices()) << what;
    EXPECT_EQ(a.normals(), b.normals()) << what;
    EXPECT_EQ(a.colors(), b.colors()) << what;
    EXPECT_EQ(a.uv(), b.uv()) << what;
    EXPECT_EQ(a.triangles(), b.triangles()) << what;
    ASSERT_EQ(a.blendShapeCount(), b.blendShapeCount()) << what;
    std::vector<Vector3> da, na, db, nb;
    for (int s = 0; s < a.blendShapeCount(); ++s)
        for (int f = 0; f < a.GetBlendShapeFrameCount(s); ++f) {
            a.GetBlendShapeFrameVertices(s, f, da, na);
            b.GetBlendShapeFrameVertices(s, f, db, nb);
            EXPECT_EQ(da, db) << what << " shape " << s;
        }
}

}  // namespace snipwell::content::mesh_checks
