#pragma once
// GPU copies of meshes, one vertex array with a buffer per array (positions, normals, colours,
// UVs) plus an index buffer, refreshed array by array as the mesh's versions move. Internal to
// the renderer.

#include "app/desktop/gl_api.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/gl_renderer.h"

namespace snip::desktop {

class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0;
        GLuint buffers[4] = {0, 0, 0, 0};  // positions, normals, colours, UVs
        GLsizeiptr capacity[4] = {0, 0, 0, 0};
        GLuint indexBuffer = 0;
        GLsizeiptr indexCapacity = 0;
        int vertexCount = -1;
        int indexCount = 0;
        MeshVersions seen{0, 0, 0, 0, 0};
        bool normalsComputed = false;
        bool colorsDefaulted = false;
        bool hasUv = false;
        /// The grid the vertices lie on, read from their UVs (see GridOfUvs); none: 0 columns.
        UvGrid grid;
        /// A texture-buffer view of the colour buffer, made on first request, and the size of
        /// the buffer's storage it was attached to.
        GLuint colorTexture = 0;
        GLsizeiptr colorTextureBytes = -1;
        /// False while the triangles refer past the vertices (the draw is skipped).
        bool valid = false;
        /// The triangles, in their order, that can show a fragment under the rule they were
        /// picked by (see ShownTriangles), and what they were picked for.
        GLuint shownIndexBuffer = 0;
        GLsizeiptr shownIndexCapacity = 0;
        int shownIndexCount = -1;
        uint64_t shownColors = 0, shownTriangles = 0;
        float shownScale = 0.0f, shownBelow = 0.0f;
        bool shownOrEqual = false, shownOnGrid = false;
        uint64_t lastUsedFrame = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// Brings the GPU copy of `mesh` up to date (once per frame per key) and returns it; null
    /// when the mesh cannot be drawn (logged once per cause).
    const Entry* Prepare(const MeshView& mesh, uint64_t frame, RenderStats& stats);
    /// Frees meshes not drawn in the last `idleFrames` frames.
    void Collect(uint64_t frame, int idleFrames);
    void Release(uint64_t key);
    /// A texture buffer (RGBA32F) over the colour buffer of a mesh prepared this frame; 0 for
    /// an unknown key.
    GLuint ColorTexture(uint64_t key);
    int Count() const { return static_cast<int>(entries.size()); }
    /// Which triangles of a whole-mesh draw can show: a vertex is hidden when its colour alpha
    /// times `scale` is below `below` (or equal to it, with `orEqual`), and a triangle whose
    /// fragments can only see hidden vertices is left out. `onGrid`: the fragments read the
    /// alpha of the 3 x 3 grid vertices round the nearest one (the hair program's smoothing),
    /// so a grid triangle goes only when every vertex within one step of its cell is hidden.
    /// Returns an index buffer of the kept triangles in their order, picked again when the
    /// colours, the triangles or the rule change, and its index count; buffer 0 when the mesh
    /// has no own colours or `mesh` is not what was prepared under its key this frame.
    std::pair<GLuint, int> ShownTriangles(const MeshView& mesh, float scale, float below, bool orEqual, bool onGrid);

private:
    void Upload(Entry& e, int slot, const void* data, GLsizeiptr bytes, bool isColor, RenderStats& stats);
    void Destroy(Entry& e);

    std::unordered_map<uint64_t, Entry> entries;
    std::vector<Vector3> normalScratch;
    std::vector<Color> colorScratch;
    std::vector<uint32_t> indexScratch;
    std::vector<uint8_t> shownScratch, nearScratch;
};

/// Smooth vertex normals: the area-weighted sum of the faces around each vertex, normalised;
/// vertices on no triangle get (0, 1, 0). Triangles must already be in range.
void ComputeSmoothNormals(std::span<const Vector3> positions, std::span<const int> triangles, std::vector<Vector3>& out);

}  // namespace snip::desktop
