/*
 * Keeps GPU copies of meshes between frames, one entry per mesh key, and uploads again only what
 * changed. Prepare comes first: it checks the mesh, compares its change counters with those last
 * seen and refills the buffers that are out of date. ColorTexture and ShownTriangles then work on
 * the prepared entry, exposing its colours as a texture and building a shorter index list without
 * the hidden triangles. Collect drops entries that have gone unused, and Release drops one by key.
 * The scratch arrays are shared by all meshes, so their contents last only until the next use.
 */
#include "app/desktop/gl_mesh_cache.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/log_once.h"

namespace snip::desktop {

// Adds each triangle's normal to its three corners, then normalises the sums. Indices are not
// checked here: they must lie within positions, which Prepare ensures by passing only the range it
// has validated.
void ComputeSmoothNormals(std::span<const Vector3> positions, std::span<const int> triangles, std::vector<Vector3>& out) {
    out.assign(positions.size(), Vector3(0.0f));
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
                   c = static_cast<size_t>(triangles[t + 2]);
        // Faces wind clockwise seen from the front, so (b - a) x (c - a) points out of the front;
        // its length is twice the area, so large faces weigh more.
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        out[a] += n;
        out[b] += n;
        out[c] += n;
    }
    for (Vector3& n : out) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose face normals cancel out, has a sum near zero.
        // It gets straight up instead of a division that would give NaN.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

// Deletes GL objects, so the context that made them must still be current when the cache goes
// away.
GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries) Destroy(e);
}

// Frees the GL objects but leaves the entry in the map, so a caller that goes on using the cache
// must erase it at once.
void GlMeshCache::Destroy(Entry& e) {
    if (e.colorTexture) glDeleteTextures(1, &e.colorTexture);
    glDeleteBuffers(4, e.buffers);
    glDeleteBuffers(1, &e.indexBuffer);
    if (e.shownIndexBuffer) glDeleteBuffers(1, &e.shownIndexBuffer);
    glDeleteVertexArrays(1, &e.vao);
}

void GlMeshCache::Release(uint64_t key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    Destroy(it->second);
    entries.erase(it);
}

// Returns 0 unless Prepare has left a valid entry for the key. The texture is made on first
// request and stays owned by the cache, so callers must not delete it.
GLuint GlMeshCache::ColorTexture(uint64_t key) {
    auto it = entries.find(key);
    if (it == entries.end() || !it->second.valid) return 0;
    Entry& e = it->second;
    if (!e.colorTexture) glGenTextures(1, &e.colorTexture);
    // Attached again only when the buffer's storage was made anew (in-place updates keep it); a
    // copy (GL ES) is made again every time.
    if (e.colorTextureBytes != e.capacity[2] || !kBufferTextureFollowsBuffer) {
        AttachBufferTexture(e.colorTexture, e.buffers[2], e.capacity[2]);
        e.colorTextureBytes = e.capacity[2];
    }
    return e.colorTexture;
}

// Lists the triangles that can show at this alpha threshold and keeps the list for as long as its
// inputs stay the same. Buffer 0 means that no list could be made; a real buffer with count 0
// means that every triangle is hidden.
std::pair<GLuint, int> GlMeshCache::ShownTriangles(const MeshView& mesh, float scale, float below, bool orEqual,
                                                   bool onGrid) {
    auto it = entries.find(mesh.key);
    if (it == entries.end() || !it->second.valid || it->second.colorsDefaulted) return {0, 0};
    Entry& e = it->second;
    const auto n = static_cast<size_t>(e.vertexCount);
    // The scan reads the caller's arrays while the draw uses the uploaded ones, so both must be at
    // the same version. Otherwise triangles could be dropped by colours that are not on the GPU.
    if (mesh.colors.size() != n || e.seen.colors != mesh.versions.colors || e.seen.triangles != mesh.versions.triangles)
        return {0, 0};
    const UvGrid grid = onGrid ? e.grid : UvGrid{};
    // From here the flag says whether the grid test is really used, and that is also the value
    // remembered with the list.
    onGrid = grid.columns >= 2 && grid.allRows >= 2;
    // A count of 0 is a finished result too, so a fully hidden mesh is not scanned again every
    // frame.
    if (e.shownIndexCount >= 0 && e.shownColors == mesh.versions.colors && e.shownTriangles == mesh.versions.triangles &&
        e.shownScale == scale && e.shownBelow == below && e.shownOrEqual == orEqual && e.shownOnGrid == onGrid)
        return {e.shownIndexBuffer, e.shownIndexCount};

    // Per vertex, 1 where it can show. A NaN alpha is never hidden (the shader's tests fail on it too).
    shownScratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float a = mesh.colors[i].a * scale;
        // With scale 1 and below 0.5, an alpha of 0.5 is hidden only when orEqual is set, while
        // 0.4 is hidden either way.
        shownScratch[i] = (a < below || (orEqual && a == below)) ? 0 : 1;
    }
    // On a grid: whether any vertex within one step (3 x 3) of each full-row vertex can show.
    const auto columns = static_cast<size_t>(grid.columns), rows = static_cast<size_t>(grid.fullRows);
    if (onGrid) {
        nearScratch.assign(columns * rows, 0);
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < columns; ++c) {
                uint8_t any = 0;
                // The window is clamped at the borders, and the test on r comes before the
                // subtraction because an unsigned 0 - 1 would wrap. Row 0 looks at rows 0 and 1
                // only.
                for (size_t rr = r > 0 ? r - 1 : 0; rr <= std::min(r + 1, rows - 1); ++rr)
                    for (size_t cc = c > 0 ? c - 1 : 0; cc <= std::min(c + 1, columns - 1); ++cc)
                        any |= shownScratch[rr * columns + cc];
                nearScratch[r * columns + c] = any;
            }
    }
    const size_t gridVertices = columns * rows;
    auto gridTriangleShows = [&](uint32_t a, uint32_t b, uint32_t c) {
        // Off the full rows (the shorter last row) the shader falls back: kept.
        if (a >= gridVertices || b >= gridVertices || c >= gridVertices) return true;
        const size_t r0 = std::min({a / columns, b / columns, c / columns}),
                     r1 = std::max({a / columns, b / columns, c / columns});
        const size_t c0 = std::min({a % columns, b % columns, c % columns}),
                     c1 = std::max({a % columns, b % columns, c % columns});
        // Its fragments' nearest vertices lie on the corners of its cell; wider triangles are kept.
        if (r1 - r0 > 1 || c1 - c0 > 1) return true;
        // All four cell corners count, not just the triangle's own three. With 4 columns, triangle
        // 1, 5, 2 covers rows 0 to 1 and columns 1 to 2, so vertex 6 is looked at as well.
        return (nearScratch[r0 * columns + c0] | nearScratch[r0 * columns + c1] | nearScratch[r1 * columns + c0] |
                nearScratch[r1 * columns + c1]) != 0;
    };

    // The triangles were checked against the vertex count when the index buffer was made.
    const auto count = static_cast<size_t>(e.indexCount);
    indexScratch.clear();
    for (size_t i = 0; i + 2 < count; i += 3) {
        const auto a = static_cast<uint32_t>(mesh.triangles[i]), b = static_cast<uint32_t>(mesh.triangles[i + 1]),
                   c = static_cast<uint32_t>(mesh.triangles[i + 2]);
        const bool shows = onGrid ? gridTriangleShows(a, b, c) : (shownScratch[a] | shownScratch[b] | shownScratch[c]) != 0;
        if (shows) {
            indexScratch.push_back(a);
            indexScratch.push_back(b);
            indexScratch.push_back(c);
        }
    }
    if (!e.shownIndexBuffer) glGenBuffers(1, &e.shownIndexBuffer);
    // The element buffer binding is part of the vertex array's state. Binding this mesh's own
    // array first keeps the lines below from changing another one.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.shownIndexBuffer);
    const auto bytes = static_cast<GLsizeiptr>(indexScratch.size() * sizeof(uint32_t));
    // The buffer grows but does not shrink. After a list of 600 indices (2400 bytes), one of 300
    // is written into the same storage, and the returned count keeps draws away from the stale
    // tail.
    if (bytes > 0 && bytes <= e.shownIndexCapacity) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indexScratch.data());
    } else if (bytes > 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indexScratch.data(), GL_DYNAMIC_DRAW);
        e.shownIndexCapacity = bytes;
    }
    // The vertex array keeps the full index buffer bound; the shown one is bound per draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    glBindVertexArray(0);
    e.shownIndexCount = static_cast<int>(indexScratch.size());
    e.shownColors = mesh.versions.colors;
    e.shownTriangles = mesh.versions.triangles;
    e.shownScale = scale;
    e.shownBelow = below;
    e.shownOrEqual = orEqual;
    e.shownOnGrid = onGrid;
    return {e.shownIndexBuffer, e.shownIndexCount};
}

void GlMeshCache::Collect(uint64_t frame, int idleFrames) {
    // At least one idle frame is allowed, so a mesh used in the previous frame survives. With idle
    // 1 at frame 10, an entry last used in frame 9 stays and one from frame 8 goes.
    const uint64_t idle = static_cast<uint64_t>(std::max(idleFrames, 1));
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastUsedFrame + idle < frame) {
            Destroy(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills one vertex buffer: slot 0 is positions, 1 normals, 2 colours and 3 UVs. It leaves that
// buffer bound to GL_ARRAY_BUFFER, and the glVertexAttribPointer call after it in Prepare relies
// on this to tie the attribute to the buffer.
void GlMeshCache::Upload(Entry& e, int slot, const void* data, GLsizeiptr bytes, bool isColor, RenderStats& stats) {
    glBindBuffer(GL_ARRAY_BUFFER, e.buffers[slot]);
    // Storage is reused only for an exact match, so a smaller array is also allocated anew and the
    // capacity remains the true data size.
    if (bytes == e.capacity[slot]) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
        ++stats.bufferUpdates;
        if (isColor) ++stats.colorUpdates;
    } else {
        // Colours and positions change while playing; the driver is told so.
        glBufferData(GL_ARRAY_BUFFER, bytes, data, slot == 1 || slot == 3 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
        e.capacity[slot] = bytes;
        ++stats.bufferAllocations;
    }
}

// Brings the mesh's GPU copy up to date and returns its entry, or null when the mesh cannot be
// drawn. The entry belongs to the cache and is gone once Release or Collect removes the key.
const GlMeshCache::Entry* GlMeshCache::Prepare(const MeshView& mesh, uint64_t frame, RenderStats& stats) {
    // Only built when something is wrong: this runs for every mesh every frame.
    const auto name = [&mesh] { return "mesh " + std::to_string(mesh.key); };
    if (mesh.key == 0) {
        LogOnce("mesh-key-0", LogLevel::Warning, "Renderer: a mesh without a key (0) is not drawn");
        return nullptr;
    }
    const size_t vertexCount = mesh.positions.size();
    if (vertexCount == 0 || mesh.triangles.empty()) return nullptr;
    // At 16 bytes per vertex the largest accepted mesh takes 134217727 x 16 = 2147483632 bytes,
    // which still fits a signed 32-bit integer, as does the vertex count cast to int below.
    if (vertexCount > static_cast<size_t>(INT32_MAX / 16)) {
        LogOnce("mesh-huge:" + name(), LogLevel::Warning, "Renderer: " + name() + " has too many vertices to draw");
        return nullptr;
    }

    auto [it, inserted] = entries.try_emplace(mesh.key);
    Entry& e = it->second;
    if (inserted) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(4, e.buffers);
        glGenBuffers(1, &e.indexBuffer);
    }
    // A mesh drawn several times in one frame is compared and uploaded once. Changes made between
    // those draws are picked up in a later frame, so the frame number must move on from frame to
    // frame.
    if (e.lastUsedFrame == frame && !inserted) return e.valid ? &e : nullptr;
    e.lastUsedFrame = frame;

    const int n = static_cast<int>(vertexCount);
    const bool resized = n != e.vertexCount;
    const bool positionsChanged = resized || e.seen.positions != mesh.versions.positions;
    // A new vertex count forces the triangles through the range check again even if their counter
    // stood still, because indices that fitted the old count may not fit the new one.
    const bool trianglesChanged = resized || e.seen.triangles != mesh.versions.triangles;
    glBindVertexArray(e.vao);

    if (positionsChanged) {
        Upload(e, 0, mesh.positions.data(), static_cast<GLsizeiptr>(vertexCount * sizeof(Vector3)), false, stats);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        e.seen.positions = mesh.versions.positions;
    }

    if (trianglesChanged) {
        // Noted before the check, so a bad list is examined once and not every frame.
        e.seen.triangles = mesh.versions.triangles;
        // Rounds down to whole triangles: 8 indices give 6, and 2 give 0, which makes the mesh
        // invalid.
        size_t count = mesh.triangles.size() - mesh.triangles.size() % 3;
        if (count != mesh.triangles.size()) {
            LogOnce("mesh-tri3:" + name(), LogLevel::Warning,
                    "Renderer: " + name() + " has " + std::to_string(mesh.triangles.size()) +
                        " triangle indices, not a multiple of 3; the last ones are ignored");
        }
        indexScratch.resize(count);
        e.valid = count > 0;
        for (size_t i = 0; i < count; ++i) {
            const int v = mesh.triangles[i];
            if (v < 0 || v >= n) {
                LogOnce("mesh-range:" + name(), LogLevel::Warning,
                        "Renderer: " + name() + " has triangle index " + std::to_string(v) + " outside its " +
                            std::to_string(n) + " vertices; it is not drawn");
                e.valid = false;
                break;
            }
            indexScratch[i] = static_cast<uint32_t>(v);
        }
        if (e.valid) {
            // The mesh's vertex array is bound here, so it records this index buffer.
            // ShownTriangles binds it back after filling its own.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
            const auto bytes = static_cast<GLsizeiptr>(count * sizeof(uint32_t));
            if (bytes == e.indexCapacity) {
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indexScratch.data());
                ++stats.bufferUpdates;
            } else {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indexScratch.data(), GL_STATIC_DRAW);
                e.indexCapacity = bytes;
                ++stats.bufferAllocations;
            }
            e.indexCount = static_cast<int>(count);
        }
    }
    e.vertexCount = n;
    if (!e.valid) {
        glBindVertexArray(0);
        return nullptr;
    }

    // Normals: the mesh's own when it has one per vertex, else computed from the shape.
    const bool ownNormals = mesh.normals.size() == vertexCount;
    if (!ownNormals && !mesh.normals.empty()) {
        LogOnce("mesh-normals:" + name(), LogLevel::Warning,
                "Renderer: " + name() + " has " + std::to_string(mesh.normals.size()) + " normals for " +
                    std::to_string(n) + " vertices; computing them instead");
    }
    // The mesh's own normals follow their counter, and also replace computed ones left in the
    // buffer. Computed normals depend on the shape, so a change of positions or triangles makes
    // them stale.
    if (ownNormals ? (resized || e.normalsComputed || e.seen.normals != mesh.versions.normals)
                   : (positionsChanged || trianglesChanged || !e.normalsComputed)) {
        const Vector3* data = mesh.normals.data();
        if (!ownNormals) {
            // Passes only the first indexCount indices, the part that was range-checked above.
            ComputeSmoothNormals(mesh.positions, std::span<const int>(mesh.triangles.data(), static_cast<size_t>(e.indexCount)), normalScratch);
            data = normalScratch.data();
        }
        Upload(e, 1, data, static_cast<GLsizeiptr>(vertexCount * sizeof(Vector3)), false, stats);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        e.normalsComputed = !ownNormals;
        e.seen.normals = mesh.versions.normals;
    }

    // Colours: the mesh's own, else white (a shorter array is padded with white).
    const bool ownColors = mesh.colors.size() == vertexCount;
    if (!ownColors && !mesh.colors.empty()) {
        LogOnce("mesh-colors:" + name(), LogLevel::Warning,
                "Renderer: " + name() + " has " + std::to_string(mesh.colors.size()) + " colours for " +
                    std::to_string(n) + " vertices; the rest are white");
    }
    if (ownColors ? (resized || e.colorsDefaulted || e.seen.colors != mesh.versions.colors)
                  : (resized || !e.colorsDefaulted || e.seen.colors != mesh.versions.colors)) {
        const Color* data = mesh.colors.data();
        if (!ownColors) {
            colorScratch.assign(vertexCount, Color::White());
            // Three colours for five vertices leave the last two white, and an array that is too
            // long is cut at the vertex count.
            std::copy_n(mesh.colors.begin(), std::min(mesh.colors.size(), vertexCount), colorScratch.begin());
            data = colorScratch.data();
        }
        Upload(e, 2, data, static_cast<GLsizeiptr>(vertexCount * sizeof(Color)), true, stats);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
        e.colorsDefaulted = !ownColors;
        // Counted for padded colours too, so that a change in a short array is still uploaded.
        e.seen.colors = mesh.versions.colors;
    }

    const bool ownUv = mesh.uv.size() == vertexCount;
    if (ownUv && (resized || !e.hasUv || e.seen.uv != mesh.versions.uv)) {
        Upload(e, 3, mesh.uv.data(), static_cast<GLsizeiptr>(vertexCount * sizeof(Vector2)), false, stats);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
        e.seen.uv = mesh.versions.uv;
        // The grid search walks the whole UV array, so it runs only when new UVs are uploaded.
        e.grid = GridOfUvs(mesh.uv);
    } else if (!ownUv && e.hasUv) {
        // With the array disabled, the shader reads one constant value for every vertex and no
        // longer the old UVs in the buffer.
        glDisableVertexAttribArray(3);
        e.grid = {};
    }
    // Set after the branches above, which need to know whether UVs were in use before this call.
    e.hasUv = ownUv;
    // Unbound so that a later index buffer binding elsewhere does not end up in this mesh's vertex
    // array.
    glBindVertexArray(0);
    return &e;
}

}  // namespace snip::desktop
