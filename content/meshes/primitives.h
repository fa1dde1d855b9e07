#pragma once
// Primitive shapes, each in two forms: Add* appends the shape to a MeshBuilder through a matrix
// (how props are assembled), Build* returns it as a mesh of its own. Every primitive is centred
// on its local origin; round ones use y as their axis. Sizes are in metres, segment counts are
// clamped to a sane range with a warning line, and sizes at or below zero are replaced by a small
// positive size with a warning line, so bad values never give broken lists.

#include <functional>
#include <memory>
#include <span>

#include "content/meshes/mesh_builder.h"

namespace snipwell::content {

/// Colours of a box's six faces.
struct BoxFaceColors {
    snip::Color right = snip::Color::White();   // +x
    snip::Color left = snip::Color::White();    // -x
    snip::Color top = snip::Color::White();     // +y
    snip::Color bottom = snip::Color::White();  // -y
    snip::Color front = snip::Color::White();   // +z
    snip::Color back = snip::Color::White();    // -z
    static BoxFaceColors All(const snip::Color& c) { return {c, c, c, c, c, c}; }
};

/// Position and normal of a surface point, as parametric surfaces report them.
struct SurfaceSample {
    snip::Vector3 position;
    snip::Vector3 normal;
};
/// A surface over u, v in 0..1.
using SurfaceFunction = std::function<SurfaceSample(float u, float v)>;

/// A grid of `columns` × `rows` vertices over a parametric surface (uv = u, v), triangulated
/// cell by cell with fronts along the sampled normals; zero-area triangles are left out.
/// Returns the index of the first vertex; vertex (c, r) is first + r × columns + c.
int AddParametricGrid(MeshBuilder& b, int columns, int rows, const SurfaceFunction& surface,
                      const snip::Color& color);

void AddBox(MeshBuilder& b, const snip::Vector3& size, const snip::Color& color,
            const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
void AddBox(MeshBuilder& b, const snip::Vector3& size, const BoxFaceColors& colors,
            const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A box with edges rounded by `radius` (at most half the smallest side), `cornerSegments` steps
/// per quarter round.
void AddRoundedBox(MeshBuilder& b, const snip::Vector3& size, float radius, int cornerSegments,
                   const snip::Color& color, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A flat rectangle in the x-z plane facing +y, split into cellsX × cellsZ quads.
void AddPlane(MeshBuilder& b, float width, float depth, int cellsX, int cellsZ, const snip::Color& color,
              const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A flat rectangle in the x-y plane facing +z (the way a client looks).
void AddQuad(MeshBuilder& b, float width, float height, const snip::Color& color,
             const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A disc in the x-z plane facing +y; with `innerRadius` above 0 a flat ring.
void AddDisc(MeshBuilder& b, float radius, int segments, const snip::Color& color,
             const snip::Matrix4x4& m = snip::Matrix4x4(1.0f), float innerRadius = 0.0f);
/// A cylinder (a frustum when the radii differ) along y from -height/2 to +height/2.
void AddCylinder(MeshBuilder& b, float radiusBottom, float radiusTop, float height, int segments,
                 const snip::Color& color, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f),
                 bool caps = true);
/// A cone with its base at -height/2 and its apex at +height/2.
void AddCone(MeshBuilder& b, float radius, float height, int segments, const snip::Color& color,
             const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A capsule along y, `height` from end to end (at least 2 × radius).
void AddCapsule(MeshBuilder& b, float radius, float height, int segments, int rings, const snip::Color& color,
                const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A UV sphere: `segments` around, `rings` from pole to pole.
void AddSphere(MeshBuilder& b, float radius, int segments, int rings, const snip::Color& color,
               const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A torus lying in the x-z plane around the y axis.
void AddTorus(MeshBuilder& b, float majorRadius, float minorRadius, int majorSegments, int minorSegments,
              const snip::Color& color, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A surface of revolution about y; `profile` holds (radius, height) points from bottom to top.
/// A point given twice makes a hard edge there.
void AddLathe(MeshBuilder& b, std::span<const snip::Vector2> profile, int segments, const snip::Color& color,
              const snip::Matrix4x4& m = snip::Matrix4x4(1.0f));
/// A tube along a polyline with one radius per point (or one `radii` entry for all), `sides`
/// around; `caps` closes both ends.
void AddTube(MeshBuilder& b, std::span<const snip::Vector3> path, std::span<const float> radii, int sides,
             const snip::Color& color, const snip::Matrix4x4& m = snip::Matrix4x4(1.0f), bool caps = true);

std::shared_ptr<snip::Mesh> BuildBox(const snip::Vector3& size,
                                     const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildBox(const snip::Vector3& size, const BoxFaceColors& colors);
std::shared_ptr<snip::Mesh> BuildRoundedBox(const snip::Vector3& size, float radius, int cornerSegments = 3,
                                            const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildPlane(float width, float depth, int cellsX = 1, int cellsZ = 1,
                                       const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildQuad(float width, float height,
                                      const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildDisc(float radius, int segments = 24,
                                      const snip::Color& color = snip::Color::White(),
                                      float innerRadius = 0.0f);
std::shared_ptr<snip::Mesh> BuildCylinder(float radius, float height, int segments = 24,
                                          const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildCone(float radius, float height, int segments = 24,
                                      const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildCapsule(float radius, float height, int segments = 16, int rings = 8,
                                         const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildSphere(float radius, int segments = 24, int rings = 16,
                                        const snip::Color& color = snip::Color::White());
std::shared_ptr<snip::Mesh> BuildTorus(float majorRadius, float minorRadius, int majorSegments = 32,
                                       int minorSegments = 12,
                                       const snip::Color& color = snip::Color::White());

/// `value` clamped to lo..hi; a warning line names `what` when it had to be changed.
int CheckedCount(int value, int lo, int hi, const char* what);
/// `value` when above zero, else `fallback` with a warning line naming `what`.
float CheckedSize(float value, float fallback, const char* what);
/// `value` clamped to lo..hi (`fallback` when it is not a number); a warning line names `what`
/// when it had to be changed.
float CheckedRange(float value, float lo, float hi, float fallback, const char* what);
/// How many pieces of `piece` fit `length` (rounded up), clamped to lo..hi with a warning line.
int CheckedPieces(float length, float piece, int lo, int hi, const char* what);

}  // namespace snipwell::content
