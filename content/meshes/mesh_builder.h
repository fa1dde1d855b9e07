#pragma once
// The workbench of every procedural mesh: a growing list of vertices (position, normal, colour,
// uv) and triangles that builders append parts to, then turn into one snip::Mesh.
//
// Builders give each vertex its intended outward normal and add triangles through
// AddTriangleFacing, which orders the corners so that the front face (clockwise, face normal
// cross(b - a, c - a)) agrees with those normals; nobody has to work out a winding by hand.
// Transforms carry normals by the inverse transpose and keep the winding when they mirror.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace snipwell::content {

/// A matrix that scales, then turns by Euler angles in degrees, then moves.
snip::Matrix4x4 Place(const snip::Vector3& position, const snip::Vector3& eulerDegrees = {0, 0, 0},
                      const snip::Vector3& scale = {1, 1, 1});

/// Vertex lists and a triangle list under construction.
class MeshBuilder {
  public:
    std::vector<snip::Vector3> positions;
    std::vector<snip::Vector3> normals;
    std::vector<snip::Color> colors;
    std::vector<snip::Vector2> uvs;
    std::vector<int> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Makes room for `vertices` more vertices and `triangles` more triangles.
    void Reserve(int vertices, int triangles);

    /// Appends a vertex and returns its index; the normal is normalised (a zero normal becomes +y).
    int AddVertex(const snip::Vector3& position, const snip::Vector3& normal, const snip::Color& color,
                  const snip::Vector2& uv = {0, 0});
    /// Appends a triangle exactly as given (a, b, c clockwise seen from its front).
    void AddTriangle(int a, int b, int c);
    /// Appends a triangle turned so that its front faces the way its corners' normals point.
    void AddTriangleFacing(int a, int b, int c);
    /// Two facing triangles over the quad a-b-c-d (corners in order around it).
    void AddQuadFacing(int a, int b, int c, int d);

    /// Carries the vertices from `firstVertex` on (positions and normals) through `m`; a mirroring
    /// matrix also reverses the triangles that use only those vertices, so their fronts stay out.
    void Transform(const snip::Matrix4x4& m, int firstVertex = 0);
    /// Multiplies the colours of the vertices from `firstVertex` on by `tint`.
    void Tint(const snip::Color& tint, int firstVertex = 0);
    /// Sets the colours of the vertices from `firstVertex` on.
    void Paint(const snip::Color& color, int firstVertex = 0);
    /// Copies the vertices and triangles from `firstVertex` on, facing the other way (normals
    /// flipped, triangles reversed), so a thin sheet shows from both sides.
    void AddBackFaces(int firstVertex = 0);

    /// Appends another builder's vertices and triangles, carried through `m` and tinted.
    void Append(const MeshBuilder& other, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f),
                const snip::Color& tint = snip::Color::White());
    /// Appends a mesh's vertices and triangles (a mesh without normals gets them recalculated
    /// for this copy, one without colours gets white, one without uv gets zeros).
    void Append(const snip::Mesh& mesh, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f),
                const snip::Color& tint = snip::Color::White());

    /// Drops the vertices no triangle uses (indices are renumbered, order kept).
    void RemoveUnusedVertices();

    /// A new mesh named `meshName` holding this builder's data (the builder is left as it is).
    std::shared_ptr<snip::Mesh> Build(const std::string& meshName) const;

    void Clear();
};

/// One input of MergeMeshes: a mesh, where it goes and how its colours are tinted.
struct MeshPart {
    std::shared_ptr<snip::Mesh> mesh;
    snip::Matrix4x4 transform{1.0f};
    snip::Color tint = snip::Color::White();
};

/// One mesh made of several: vertices carried through each part's transform, colours multiplied
/// by its tint. Blend shapes are joined by name in order of first appearance; a part without a
/// shape contributes zero offsets to it, and a shape's frame weights are those of the first part
/// that has it (a later part with other weights gets a warning line and its frames are matched
/// by position). Null parts are skipped with a warning line.
std::shared_ptr<snip::Mesh> MergeMeshes(std::span<const MeshPart> parts, const std::string& meshName);

/// Adds a blend shape frame whose offsets take `rest`'s vertices to `posed`'s (same vertex count
/// and order), normals included. False with an error line when the counts differ.
bool AddShapeFromPose(snip::Mesh& mesh, const std::string& shapeName, float frameWeight,
                      const MeshBuilder& rest, const MeshBuilder& posed);

/// A colour's red, green and blue scaled by `factor` (alpha kept).
snip::Color Shade(const snip::Color& c, float factor);
/// A colour with another alpha.
snip::Color WithAlpha(const snip::Color& c, float alpha);
/// The colour given as 0..255 channels.
snip::Color Rgb255(int r, int g, int b, int a = 255);

/// Deterministic noise: a float in [0, 1) from integer coordinates and a seed.
float Hash01(int x, int y = 0, int seed = 0);

}  // namespace snipwell::content
