#pragma once
// Mesh summaries for logs and a structural check for content builders: a mesh can be looked at
// without a viewer, and a builder's output can be proved well formed.

#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace snipwell::content {

/// One line: name, vertex and triangle counts, which lists it has, its blend shapes by index and
/// its bounds, e.g. "Mesh 'Head': 1802 vertices, 3410 triangles, normals colours uv; blend shapes
/// 0 Happy, 1 Sad; bounds centre (0, -0.02, 0.01) size (0.16, 0.33, 0.2)".
std::string DescribeMesh(const snip::Mesh& mesh);

/// What CheckMesh found.
struct MeshCheck {
    std::vector<std::string> problems;
    /// Triangles whose front faces away from their corners' normals.
    int inwardTriangles = 0;
    /// Vertices no triangle uses.
    int unusedVertices = 0;
    bool ok() const { return problems.empty(); }
    std::string Text() const;
};

/// Checks that every per-vertex list has one entry per vertex (or none), triangle indices are in
/// range, positions and blend-shape offsets are finite, normals have unit length, no triangle is
/// turned inside out against its normals, and blend-shape frames match the vertex count. Unused
/// vertices are counted but are not a problem.
MeshCheck CheckMesh(const snip::Mesh& mesh);

}  // namespace snipwell::content
