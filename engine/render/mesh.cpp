/*
 * Keeps a mesh's per-vertex lists, triangles, bounds and blend shapes consistent with each other
 * while sharing storage between copies. Setters check their input before changing any data, then
 * write in place when this mesh is the sole holder of a list, or swap in a fresh list when others
 * hold it too, and finally raise the version of what changed. Normals and bounds are lazy: a
 * change sets a flag, and the next reader does the work through mutable members. Owed normals
 * depend on both positions and triangles, so code that replaces either settles them first, unless
 * the new normals make the old ones irrelevant.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace snip {
namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(const std::string& meshName) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = meshName;
    return mesh;
}

Mesh::~Mesh() = default;

// CopyFrom leaves the name alone, so it is set here separately.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->CopyFrom(*this);
    copy->name = name;
    return copy;
}

void Mesh::CopyFrom(const Mesh& source) {
    // Assigning a vector from its own range is not allowed, so a self-copy must stop before the
    // assign calls below.
    if (&source == this) return;
    // The source pays its owed normals first, so the list copied below is current. This works on a
    // const source because the normals and their flag are mutable.
    source.SettleNormals();
    // Any debt of this mesh is dropped too; left set, the next read would overwrite the copied
    // normals with recomputed ones.
    normalsOwed = false;
    positions = source.positions;
    normalList.assign(source.normalList.begin(), source.normalList.end());
    colorList.assign(source.colorList.begin(), source.colorList.end());
    uvList = source.uvList;
    // The triangles and the offsets are shared, not copied; a repeated copy into the same mesh
    // reuses the storage of its shape list.
    triangleList = source.triangleList;
    shapes = source.shapes;
    // Reading through bounds() refreshes a stale box in the source, and a box set there by hand is
    // carried over as it is.
    cachedBounds = source.bounds();
    boundsStale = false;
    // The counters continue from this mesh's own values instead of taking the source's, so someone
    // who remembered an earlier version of this mesh always sees a rise.
    ++versionOf.vertices;
    ++versionOf.normals;
    ++versionOf.colors;
    ++versionOf.uv;
    ++versionOf.triangles;
    ++versionOf.blendShapes;
}

// Lists held by this mesh alone are emptied and keep their capacity; a shared one is swapped for a
// new empty list, so copies and holders of SharedVertices and the like keep their data.
void Mesh::Clear() {
    normalsOwed = false;
    if (positions.use_count() == 1)
        positions->clear();
    else
        positions = std::make_shared<std::vector<Vector3>>();
    normalList.clear();
    colorList.clear();
    if (uvList.use_count() == 1)
        uvList->clear();
    else
        uvList = std::make_shared<std::vector<Vector2>>();
    if (triangleList.use_count() == 1)
        triangleList->clear();
    else
        triangleList = std::make_shared<std::vector<int>>();
    shapes.clear();
    // The default box is what bounds() would give for an empty mesh, so nothing is left to
    // compute.
    cachedBounds = Bounds();
    boundsStale = false;
    ++versionOf.vertices;
    ++versionOf.normals;
    ++versionOf.colors;
    ++versionOf.uv;
    ++versionOf.triangles;
    ++versionOf.blendShapes;
}

// Zero entries pass as well as one per vertex, because an empty list is how a caller removes that
// kind of data.
bool Mesh::CheckPerVertexCount(size_t count, const char* what) const {
    if (count == 0 || count == positions->size()) return true;
    Log::Error("Mesh " + Quoted(name) + ": " + what + " got " + std::to_string(count) + " entries for " +
               std::to_string(positions->size()) + " vertices; left unchanged");
    return false;
}

// ---------------------------------------------------------------- vertices

std::vector<Vector3>& Mesh::OwnPositions() {
    // Copy on write: the other holders keep the old list, and this mesh goes on with a duplicate
    // it may edit.
    if (positions.use_count() > 1) positions = std::make_shared<std::vector<Vector3>>(*positions);
    return *positions;
}

// Unlike OwnPositions, this never copies the old values of a shared list, since all of them are
// about to be replaced. Callers look after the bounds, versions and normals.
void Mesh::ReplacePositions(std::span<const Vector3> values) {
    if (positions.use_count() == 1)
        positions->assign(values.begin(), values.end());
    else
        positions = std::make_shared<std::vector<Vector3>>(values.begin(), values.end());
}

bool Mesh::SetVertices(std::span<const Vector3> values) {
    // Normals owed for the old positions are theirs: work them out before the positions go.
    SettleNormals();
    // Only a new count can break the match with the other lists, so the checks and resizes are
    // skipped for a plain reshape. All refusals come before the first resize, so a refused call
    // leaves every list at its old size.
    if (values.size() != positions->size()) {
        if (!shapes.empty()) {
            Log::Error("Mesh " + Quoted(name) +
                       ": the vertex count cannot change while the mesh has blend shapes; "
                       "Clear() it first. Vertices left unchanged");
            return false;
        }
        // vertexCount() and the triangle indices are int, so a larger count could not be
        // expressed.
        if (values.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            Log::Error("Mesh " + Quoted(name) + ": too many vertices; left unchanged");
            return false;
        }
        const int newCount = static_cast<int>(values.size());
        // Growing always passes, as the stored indices are already below the old count. Shrinking
        // from 10 to 8 vertices is refused if any triangle uses vertex 8 or 9.
        for (int index : *triangleList) {
            if (index >= newCount) {
                Log::Error("Mesh " + Quoted(name) + ": " + std::to_string(newCount) +
                           " vertices are fewer than the triangles use; vertices left unchanged");
                return false;
            }
        }
        // Lists that are empty stay empty, which keeps the rule of none or one entry per vertex.
        // Shrinking cuts entries off the end.
        if (!normalList.empty()) {
            normalList.resize(values.size(), Vector3(0, 0, 0));
            ++versionOf.normals;
        }
        if (!colorList.empty()) {
            colorList.resize(values.size(), Color::White());
            ++versionOf.colors;
        }
        if (!uvList->empty()) {
            // resize writes in place, so a shared uv list must be duplicated first or the copies
            // would change length along with this mesh.
            if (uvList.use_count() > 1) uvList = std::make_shared<std::vector<Vector2>>(*uvList);
            uvList->resize(values.size(), Vector2(0, 0));
            ++versionOf.uv;
        }
        // The triangle list is unchanged, but a renderer must rebuild its buffers for the new count.
        ++versionOf.triangles;
    }
    ReplacePositions(values);
    boundsStale = true;
    ++versionOf.vertices;
    return true;
}

// Skips SettleNormals on purpose: the normals are recomputed from the new positions anyway.
// Requiring the same count also keeps the colours, uv, triangles and blend shapes valid without
// further checks.
bool Mesh::SetVerticesAndRecalculateNormals(std::span<const Vector3> values) {
    if (values.size() != positions->size()) {
        Log::Error("Mesh " + Quoted(name) + ": SetVerticesAndRecalculateNormals got " +
                   std::to_string(values.size()) + " positions for " + std::to_string(positions->size()) +
                   " vertices; left unchanged");
        return false;
    }
    ReplacePositions(values);
    boundsStale = true;
    ++versionOf.vertices;
    normalsOwed = true;
    ++versionOf.normals;
    return true;
}

std::span<Vector3> Mesh::EditVertices() {
    // Must come before the caller gets the span, as owed normals belong to the positions as they
    // are now.
    SettleNormals();
    boundsStale = true;
    ++versionOf.vertices;
    // The span points into a list that is unshared at this moment. A copy made later shares that
    // same list, so writing through an old span would reach the copy as well; call again after
    // copying.
    std::vector<Vector3>& own = OwnPositions();
    return {own.data(), own.size()};
}

// ---------------------------------------------------------------- normals

bool Mesh::SetNormals(std::span<const Vector3> values) {
    if (!CheckPerVertexCount(values.size(), "SetNormals")) return false;
    // Given normals win over an earlier RecalculateNormals. Without this the next read would
    // replace them.
    normalsOwed = false;
    normalList.assign(values.begin(), values.end());
    ++versionOf.normals;
    return true;
}

std::span<Vector3> Mesh::EditNormals() {
    SettleNormals();
    // Once settled, the list is either empty or full size, so this fills in zeros just when the
    // mesh has vertices but no normals.
    if (normalList.size() != positions->size()) normalList.assign(positions->size(), Vector3(0, 0, 0));
    ++versionOf.normals;
    return {normalList.data(), normalList.size()};
}

// Repeated calls before a read cost one computation. The version has to rise here because
// ComputeNormals is const work done on behalf of a reader and raises none.
void Mesh::RecalculateNormals() {
    normalsOwed = true;
    ++versionOf.normals;
}

// Reached through SettleNormals. It indexes the positions without range checks, relying on
// SetTriangles and SetVertices to keep every index below the vertex count.
void Mesh::ComputeNormals() const {
    normalsOwed = false;
    normalList.assign(positions->size(), Vector3(0, 0, 0));
    // Each face adds its unnormalised normal, whose length is twice its area, to its corners.
    const std::vector<int>& tris = *triangleList;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int ia = tris[t], ib = tris[t + 1], ic = tris[t + 2];
        const Vector3 a = (*positions)[ia];
        // For a = (0,0,0), b = (0,1,0), c = (1,0,0) this gives (0,0,-1): length 1 for an area of
        // 0.5. Larger faces therefore weigh more in the sum without a separate factor.
        const Vector3 faceNormal = glm::cross((*positions)[ib] - a, (*positions)[ic] - a);
        normalList[ia] += faceNormal;
        normalList[ib] += faceNormal;
        normalList[ic] += faceNormal;
    }
    for (Vector3& n : normalList) {
        const float len = glm::length(n);
        // Vertices without triangles, or with only degenerate ones, have a zero sum and stay zero
        // instead of being divided by zero.
        n = len > 0.0f ? n / len : Vector3(0, 0, 0);
    }
}

// ---------------------------------------------------------------- colours, uv

bool Mesh::SetColors(std::span<const Color> values) {
    if (!CheckPerVertexCount(values.size(), "SetColors")) return false;
    colorList.assign(values.begin(), values.end());
    ++versionOf.colors;
    return true;
}

bool Mesh::SetColorRange(int first, std::span<const Color> values) {
    const size_t count = colorList.size();
    // The order matters: first is known to lie in 0..count before it is subtracted, so the
    // unsigned difference cannot wrap. With 10 colours, a run of 3 from vertex 8 is refused (3 >
    // 2), while an empty run at 10 is accepted.
    if (count != positions->size() || first < 0 || static_cast<size_t>(first) > count ||
        values.size() > count - static_cast<size_t>(first)) {
        Log::Error("Mesh " + Quoted(name) + ": SetColorRange got " + std::to_string(values.size()) +
                   " colours from vertex " + std::to_string(first) + " for " + std::to_string(count) +
                   " colours of " + std::to_string(positions->size()) + " vertices; left unchanged");
        return false;
    }
    std::copy(values.begin(), values.end(), colorList.begin() + first);
    ++versionOf.colors;
    return true;
}

std::span<Color> Mesh::EditColors() {
    // A mesh without colours starts out white, so entries the caller does not write still hold a
    // defined colour.
    if (colorList.size() != positions->size()) colorList.assign(positions->size(), Color::White());
    ++versionOf.colors;
    return {colorList.data(), colorList.size()};
}

bool Mesh::SetUVs(std::span<const Vector2> values) {
    if (!CheckPerVertexCount(values.size(), "SetUVs")) return false;
    if (uvList.use_count() == 1)
        uvList->assign(values.begin(), values.end());
    else
        uvList = std::make_shared<std::vector<Vector2>>(values.begin(), values.end());
    ++versionOf.uv;
    return true;
}

// ---------------------------------------------------------------- triangles

bool Mesh::SetTriangles(std::span<const int> values) {
    if (values.size() % 3 != 0) {
        Log::Error("Mesh " + Quoted(name) + ": SetTriangles got " + std::to_string(values.size()) +
                   " indices, not a multiple of 3; left unchanged");
        return false;
    }
    // Indices are checked against the current vertices, so on a new mesh SetVertices has to come
    // before SetTriangles.
    const int count = vertexCount();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0 || values[i] >= count) {
            Log::Error("Mesh " + Quoted(name) + ": triangle index " + std::to_string(values[i]) + " at " +
                       std::to_string(i) + " is outside the " + std::to_string(count) +
                       " vertices; triangles left unchanged");
            return false;
        }
    }
    // Normals still owed were asked for with the old triangles, so they are computed before the
    // list goes. Normals already present are not updated for the new triangles; call
    // RecalculateNormals for that.
    SettleNormals();
    if (triangleList.use_count() == 1)
        triangleList->assign(values.begin(), values.end());
    else
        triangleList = std::make_shared<std::vector<int>>(values.begin(), values.end());
    ++versionOf.triangles;
    return true;
}

bool Mesh::ShareUVsOf(const Mesh& other) {
    // The pointer test makes repeated calls cheap; only lists not yet shared are compared element
    // by element. On a match this mesh lets go of its own list and holds the other's, which later
    // writes treat as shared.
    if (uvList == other.uvList) return true;
    if (*uvList != *other.uvList) return false;
    uvList = other.uvList;
    return true;
}

bool Mesh::ShareTrianglesOf(const Mesh& other) {
    if (triangleList == other.triangleList) return true;
    if (*triangleList != *other.triangleList) return false;
    triangleList = other.triangleList;
    return true;
}

// ---------------------------------------------------------------- bounds

const Bounds& Mesh::bounds() const {
    // Starting both corners at the first vertex avoids needing extreme start values, and is why
    // the empty mesh is handled apart.
    if (boundsStale) {
        if (positions->empty()) {
            cachedBounds = Bounds();
        } else {
            Vector3 lo = (*positions)[0], hi = (*positions)[0];
            for (const Vector3& p : *positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            cachedBounds.SetMinMax(lo, hi);
        }
        boundsStale = false;
    }
    return cachedBounds;
}

void Mesh::SetBounds(const Bounds& b) {
    cachedBounds = b;
    boundsStale = false;
}

// Marking the box stale first discards one set by hand; the call then computes the new one at once
// instead of at the next read.
void Mesh::RecalculateBounds() {
    boundsStale = true;
    bounds();
}

// ---------------------------------------------------------------- blend shapes

bool Mesh::AddBlendShapeFrame(const std::string& shapeName, float frameWeight,
                              std::span<const Vector3> deltaVertices, std::span<const Vector3> deltaNormals) {
    const std::string where = "Mesh " + Quoted(name) + ": blend shape " + Quoted(shapeName);
    if (deltaVertices.size() != positions->size()) {
        Log::Error(where + " got " + std::to_string(deltaVertices.size()) + " vertex offsets for " +
                   std::to_string(positions->size()) + " vertices; frame not added");
        return false;
    }
    if (!deltaNormals.empty() && deltaNormals.size() != positions->size()) {
        Log::Error(where + " got " + std::to_string(deltaNormals.size()) + " normal offsets for " +
                   std::to_string(positions->size()) + " vertices; frame not added");
        return false;
    }
    auto it =
        std::find_if(shapes.begin(), shapes.end(), [&](const BlendShape& s) { return s.name == shapeName; });
    // A new shape starts from weight 0, the rest pose, so its first frame must lie above 0. After
    // a frame at 50, the next must exceed 50.
    const float lastWeight = (it == shapes.end() || it->frames.empty()) ? 0.0f : it->frames.back().weight;
    // Written as a negated comparison so that NaN is refused as well. Strictly rising weights keep
    // the divisor in ApplyBlendShapes above zero.
    if (!(frameWeight > lastWeight)) {
        Log::Error(where + ": frame weight " + std::to_string(frameWeight) + " must be above " +
                   std::to_string(lastWeight) + "; frame not added");
        return false;
    }
    // The shape is created only after every check has passed, so a refused frame leaves no empty
    // shape behind. push_back may move the storage, hence the iterator is taken anew.
    if (it == shapes.end()) {
        shapes.push_back({shapeName, {}});
        it = shapes.end() - 1;
    }
    BlendShapeFrame frame;
    frame.weight = frameWeight;
    frame.deltaVertices =
        std::make_shared<const std::vector<Vector3>>(deltaVertices.begin(), deltaVertices.end());
    // Without normal offsets the pointer stays null, which the readers test for.
    if (!deltaNormals.empty())
        frame.deltaNormals =
            std::make_shared<const std::vector<Vector3>>(deltaNormals.begin(), deltaNormals.end());
    it->frames.push_back(std::move(frame));
    ++versionOf.blendShapes;
    return true;
}

std::string Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Error("Mesh " + Quoted(name) + ": no blend shape " + std::to_string(index));
        return "";
    }
    return shapes[index].name;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (int i = 0; i < blendShapeCount(); ++i)
        if (shapes[i].name == shapeName) return i;
    return -1;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0;
    return static_cast<int>(shapes[index].frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int index, int frame) const {
    // A bad shape index gives a frame count of 0, so this one test catches both a bad shape and a
    // bad frame.
    if (frame < 0 || frame >= GetBlendShapeFrameCount(index)) {
        Log::Error("Mesh " + Quoted(name) + ": no frame " + std::to_string(frame) + " of blend shape " +
                   std::to_string(index));
        return 0.0f;
    }
    return shapes[index].frames[frame].weight;
}

bool Mesh::GetBlendShapeFrameVertices(int index, int frame, std::vector<Vector3>& deltaVertices,
                                      std::vector<Vector3>& deltaNormals) const {
    if (frame < 0 || frame >= GetBlendShapeFrameCount(index)) {
        Log::Error("Mesh " + Quoted(name) + ": no frame " + std::to_string(frame) + " of blend shape " +
                   std::to_string(index));
        return false;
    }
    const BlendShapeFrame& f = shapes[index].frames[frame];
    deltaVertices.assign(f.deltaVertices->begin(), f.deltaVertices->end());
    if (f.deltaNormals)
        deltaNormals.assign(f.deltaNormals->begin(), f.deltaNormals->end());
    else
        deltaNormals.clear();
    return true;
}

// With the shapes gone, SetVertices accepts a different vertex count again.
void Mesh::ClearBlendShapes() {
    shapes.clear();
    ++versionOf.blendShapes;
}

// Starts from the rest pose and adds each shape's blended offsets in turn, so shapes accumulate.
// Offset lists can be indexed up to the vertex count because SetVertices refuses a new count while
// shapes exist.
void Mesh::ApplyBlendShapes(std::span<const float> weights, std::vector<Vector3>& outPositions,
                            std::vector<Vector3>& outNormals) const {
    SettleNormals();
    outPositions.assign(positions->begin(), positions->end());
    outNormals.assign(normalList.begin(), normalList.end());
    const size_t n = positions->size();
    // False when the mesh has vertices but no normals; normal offsets are then ignored and
    // outNormals stays empty.
    const bool withNormals = outNormals.size() == n;
    for (size_t s = 0; s < shapes.size() && s < weights.size(); ++s) {
        const std::vector<BlendShapeFrame>& frames = shapes[s].frames;
        if (frames.empty()) continue;
        // Clamping to the last frame means the search below always ends on a frame at or above w,
        // so shapes are never extrapolated.
        const float w = math::Clamp(weights[s], 0.0f, frames.back().weight);
        if (w <= 0.0f) continue;
        // The pair of frames around w: below the first frame the lower one is the rest pose.
        size_t hi = 0;
        while (hi + 1 < frames.size() && frames[hi].weight < w) ++hi;
        const BlendShapeFrame* upper = &frames[hi];
        const BlendShapeFrame* lower = hi > 0 ? &frames[hi - 1] : nullptr;
        const float w0 = lower ? lower->weight : 0.0f;
        // With frames at 50 and 100, w = 75 picks the second as upper and gives t = (75 - 50) / 50
        // = 0.5, half of each frame. With w = 25 there is no lower frame, and t = 25 / 50 = 0.5
        // scales the first frame alone.
        const float t = (w - w0) / (upper->weight - w0);
        const float lowerShare = lower ? 1.0f - t : 0.0f;
        const std::vector<Vector3>& upperDelta = *upper->deltaVertices;
        const std::vector<Vector3>* lowerDelta = lower ? lower->deltaVertices.get() : nullptr;
        for (size_t i = 0; i < n; ++i) {
            Vector3 d = upperDelta[i] * t;
            if (lowerDelta) d += (*lowerDelta)[i] * lowerShare;
            outPositions[i] += d;
        }
        if (!withNormals) continue;
        // Each frame may lack normal offsets on its own, so upper and lower are tested separately;
        // a missing one adds nothing.
        if (upper->deltaNormals)
            for (size_t i = 0; i < n; ++i) outNormals[i] += (*upper->deltaNormals)[i] * t;
        if (lower && lower->deltaNormals)
            for (size_t i = 0; i < n; ++i) outNormals[i] += (*lower->deltaNormals)[i] * lowerShare;
    }
}

}  // namespace snip
