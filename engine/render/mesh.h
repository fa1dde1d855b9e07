#pragma once
// Geometry and per-vertex data of one drawable: positions, normals, RGBA colours, texture
// coordinates, a triangle list and blend shapes. Meshes are shared, not owned by a scene: every
// holder (filters, renderers, colliders, game code) keeps a std::shared_ptr and the mesh lives as
// long as the last of them. A mesh is also an Object, so a Handle<Mesh> can name it without
// keeping it alive.
//
// Vertex colours carry the hair state and are rewritten every frame on meshes of up to 50,000
// vertices, so whole-list reads and writes copy into storage that already exists: in steady
// state no call here allocates. Each kind of data has a version number that rises with every
// change, so the desktop renderer re-uploads only what changed.
//
// Recalculated normals are worked out when they are first read, not at the call: a soft body
// reshapes its mesh every frame, and headless nothing ever reads those normals. What a reader
// sees is the same as if they had been computed at the call (a change of the positions first
// computes the normals still owed for the old ones).
//
// Copies (Clone, CopyFrom, a filter's own instance) share the positions, the uv, the triangle list
// and the blend-shape offsets with their source until either side changes them (a change while shared
// gives the changing side a list of its own): a work-area shell or an instance is recoloured,
// seldom reshaped or re-triangulated, and the offsets are never edited in place.
//
// Winding: a triangle's front face is the side from which its corners run clockwise, as in the
// engine's left-handed space; its face normal is cross(b - a, c - a).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace snip {

class Mesh final : public Object {
  public:
    /// A new empty mesh. Use this rather than the constructor so that holders can share it.
    static std::shared_ptr<Mesh> Create(const std::string& meshName = "");
    Mesh() = default;
    ~Mesh() override;

    /// An independent copy (all data and blend shapes), named after this one; the positions,
    /// triangles and blend-shape offsets are shared until one side changes them.
    std::shared_ptr<Mesh> Clone() const;
    /// Makes this mesh an exact copy of `source`, reusing this mesh's storage where it can.
    void CopyFrom(const Mesh& source);
    /// Removes every vertex, triangle and blend shape.
    void Clear();

    // ---- vertices ----
    int vertexCount() const { return static_cast<int>(positions->size()); }
    /// Positions in mesh space; the reference is valid until the next change of the positions.
    const std::vector<Vector3>& vertices() const { return *positions; }
    /// The positions of this moment as a read-only list shared with the mesh: a later change of
    /// the mesh's positions gives the mesh a list of its own, so the holder keeps these values.
    /// For readers that keep a rest pose or a baked shape without a copy of their own.
    std::shared_ptr<const std::vector<Vector3>> SharedVertices() const { return positions; }
    /// Copies the positions into `out`, reusing its capacity.
    void GetVertices(std::vector<Vector3>& out) const { out.assign(positions->begin(), positions->end()); }
    /// Replaces the positions. With the same count it copies in place. A new count resizes the
    /// other per-vertex lists that exist (new normals zero, colours white, uv zero); it is refused
    /// with an error line while blend shapes exist or triangles use vertices beyond the new count.
    bool SetVertices(std::span<const Vector3> values);
    /// Direct write access to the positions for hot loops; marks them changed (and the bounds
    /// stale) at the call, so edit right after calling and do not keep the span across frames.
    std::span<Vector3> EditVertices();

    // ---- normals ----
    /// Normals, empty or one per vertex.
    const std::vector<Vector3>& normals() const {
        SettleNormals();
        return normalList;
    }
    void GetNormals(std::vector<Vector3>& out) const {
        SettleNormals();
        out.assign(normalList.begin(), normalList.end());
    }
    /// Replaces the normals; `values` must be empty or hold one per vertex (else an error line
    /// and no change).
    bool SetNormals(std::span<const Vector3> values);
    /// Direct write access, as EditVertices; makes zero normals first when there are none.
    std::span<Vector3> EditNormals();
    /// Smooth normals from the triangles: each vertex gets the area-weighted mean of the face
    /// normals of its triangles (vertices are not merged by position); unused vertices get zero.
    /// The version rises at the call; the normals are computed when next read.
    void RecalculateNormals();
    /// SetVertices with the same count, then RecalculateNormals, without computing the normals
    /// owed for the old positions (nothing can read them any more). False, and nothing changes,
    /// when the count differs.
    bool SetVerticesAndRecalculateNormals(std::span<const Vector3> values);

    // ---- colours ----
    /// Vertex colours, empty or one per vertex.
    const std::vector<Color>& colors() const { return colorList; }
    /// Copies the colours into `out`, reusing its capacity (no allocation once it is big enough).
    void GetColors(std::vector<Color>& out) const { out.assign(colorList.begin(), colorList.end()); }
    /// Replaces the colours, copying into the existing storage; `values` must be empty or hold
    /// one per vertex (else an error line and no change).
    bool SetColors(std::span<const Color> values);
    /// Replaces the colours of vertices [first, first + values.size()) and leaves the others;
    /// the mesh must already hold one colour per vertex and the run must lie within them (else an
    /// error line and no change). For a working copy of which one slice changed since it was last
    /// written whole.
    bool SetColorRange(int first, std::span<const Color> values);
    /// Direct write access, as EditVertices; makes white colours first when there are none.
    std::span<Color> EditColors();

    // ---- texture coordinates ----
    /// First texture coordinates, empty or one per vertex.
    const std::vector<Vector2>& uv() const { return *uvList; }
    void GetUVs(std::vector<Vector2>& out) const { out.assign(uvList->begin(), uvList->end()); }
    /// The uv list of this moment, shared as SharedVertices shares the positions.
    std::shared_ptr<const std::vector<Vector2>> SharedUVs() const { return uvList; }
    /// Replaces the uv list; empty or one per vertex (else an error line and no change).
    bool SetUVs(std::span<const Vector2> values);

    // ---- triangles ----
    /// Vertex indices, three per triangle; triangle i is entries 3i, 3i + 1, 3i + 2.
    const std::vector<int>& triangles() const { return *triangleList; }
    void GetTriangles(std::vector<int>& out) const { out.assign(triangleList->begin(), triangleList->end()); }
    /// Replaces the triangle list. A length that is not a multiple of three or an index outside
    /// the vertices is refused with an error line and changes nothing.
    bool SetTriangles(std::span<const int> values);
    int triangleCount() const { return static_cast<int>(triangleList->size() / 3); }
    /// The triangle list of this moment, shared as SharedVertices shares the positions.
    std::shared_ptr<const std::vector<int>> SharedTriangles() const { return triangleList; }
    /// Takes `other`'s triangle list, shared, when it holds the same triangles as this mesh (meshes
    /// built on the same grid, such as a hair layer and the layers made over it); true then. Nothing
    /// a reader sees changes, so no version rises. False, and nothing changes, when they differ.
    bool ShareTrianglesOf(const Mesh& other);
    /// The same for the uv list (layers on one grid have the same uv even where the triangles
    /// differ).
    bool ShareUVsOf(const Mesh& other);

    // ---- bounds ----
    /// Box around the vertices in mesh space; follows vertex changes (computed when read after
    /// a change) until SetBounds fixes it by hand.
    const Bounds& bounds() const;
    /// Sets the box by hand; it stays until the vertices change again or RecalculateBounds.
    void SetBounds(const Bounds& b);
    void RecalculateBounds();

    // ---- blend shapes ----
    /// A named morph: frames of per-vertex position and normal offsets, each at a weight; a
    /// renderer weight between two frames blends them, below the first it scales from zero.
    int blendShapeCount() const { return static_cast<int>(shapes.size()); }
    /// Adds a frame to the shape `shapeName` (new shapes go at the end). Offsets hold one entry per
    /// vertex (normal offsets may be empty); frame weights must be above 0 and rise from frame to
    /// frame. Refused with an error line otherwise.
    bool AddBlendShapeFrame(const std::string& shapeName, float frameWeight,
                            std::span<const Vector3> deltaVertices,
                            std::span<const Vector3> deltaNormals = {});
    /// Name of shape `index`, or "" (with an error line) when out of range.
    std::string GetBlendShapeName(int index) const;
    /// Index of the shape named `shapeName`, or -1.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    /// Number of frames of shape `index` (0 when out of range).
    int GetBlendShapeFrameCount(int index) const;
    /// Weight of one frame (0 with an error line when out of range).
    float GetBlendShapeFrameWeight(int index, int frame) const;
    /// Copies the offsets of one frame; false (and an error line) when out of range.
    bool GetBlendShapeFrameVertices(int index, int frame, std::vector<Vector3>& deltaVertices,
                                    std::vector<Vector3>& deltaNormals) const;
    void ClearBlendShapes();
    /// Positions and normals with the shapes applied at `weights` (one per shape, 0..100 as a
    /// renderer holds them; missing entries count as 0; each weight is clamped to 0..the shape's
    /// last frame weight). Output lists are resized to the vertex count, reusing their capacity.
    /// Normals are the sums of the offsets, not renormalised.
    void ApplyBlendShapes(std::span<const float> weights, std::vector<Vector3>& outPositions,
                          std::vector<Vector3>& outNormals) const;

    // ---- change tracking ----
    /// Each rises by at least one with every change of its data (starting at 1).
    uint64_t verticesVersion() const { return versionOf.vertices; }
    uint64_t normalsVersion() const { return versionOf.normals; }
    uint64_t colorsVersion() const { return versionOf.colors; }
    uint64_t uvVersion() const { return versionOf.uv; }
    uint64_t trianglesVersion() const { return versionOf.triangles; }
    uint64_t blendShapesVersion() const { return versionOf.blendShapes; }
    /// Rises with any change at all.
    uint64_t version() const {
        return versionOf.vertices + versionOf.normals + versionOf.colors + versionOf.uv +
               versionOf.triangles + versionOf.blendShapes;
    }

  private:
    // A frame's offsets never change once added, so copies of the mesh share them.
    struct BlendShapeFrame {
        float weight = 100.0f;
        std::shared_ptr<const std::vector<Vector3>> deltaVertices;  // one per vertex
        std::shared_ptr<const std::vector<Vector3>> deltaNormals;   // null or one per vertex
    };
    struct BlendShape {
        std::string name;
        std::vector<BlendShapeFrame> frames;
    };
    struct Versions {
        uint64_t vertices = 1, normals = 1, colors = 1, uv = 1, triangles = 1, blendShapes = 1;
    };

    bool CheckPerVertexCount(size_t count, const char* what) const;
    /// Computes the normals a RecalculateNormals still owes, from the current positions.
    void SettleNormals() const {
        if (normalsOwed) ComputeNormals();
    }
    void ComputeNormals() const;

    /// The positions to write: a list of this mesh's own (copied first while shared).
    std::vector<Vector3>& OwnPositions();
    /// Puts `values` in as the positions, in place unless the list is shared.
    void ReplacePositions(std::span<const Vector3> values);

    // Shared with copies of this mesh and with SharedVertices readers; never written while shared.
    std::shared_ptr<std::vector<Vector3>> positions = std::make_shared<std::vector<Vector3>>();
    mutable std::vector<Vector3> normalList;
    mutable bool normalsOwed = false;  // RecalculateNormals was called and nothing read them yet
    std::vector<Color> colorList;
    // Shared with copies, as the triangles are.
    std::shared_ptr<std::vector<Vector2>> uvList = std::make_shared<std::vector<Vector2>>();
    // Shared with copies of this mesh; replaced rather than written while shared.
    std::shared_ptr<std::vector<int>> triangleList = std::make_shared<std::vector<int>>();
    std::vector<BlendShape> shapes;
    mutable Bounds cachedBounds;
    mutable bool boundsStale = false;
    Versions versionOf;
};

}  // namespace snip
