/*
 * Keeps a weight per blend shape beside a shared mesh and turns the two into posed vertices on
 * request. SetSharedMesh and SetBlendShapeWeight change that state and raise the counter behind
 * weightsVersion(), while the two bake methods only read it. The weight list may be shorter than
 * the mesh's shape count, so a missing entry reads as 0.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace snip {

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> m) {
    meshSlot = std::move(m);
    // Only ever shrinks: 5 weights on a mesh with 3 shapes keep the first 3. A null mesh leaves
    // the list alone for the next mesh.
    if (meshSlot && weights.size() > static_cast<size_t>(meshSlot->blendShapeCount()))
        weights.resize(meshSlot->blendShapeCount());
    ++weightChanges;
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    // Without a mesh the count is 0 and no index passes, so callers may use meshSlot freely after
    // a true result.
    const int count = meshSlot ? meshSlot->blendShapeCount() : 0;
    if (index >= 0 && index < count) return true;
    Log::Error(std::string(what) + ": blend shape index " + std::to_string(index) + " is out of range (" +
               std::to_string(count) + " shapes) on '" +
               (gameObject() ? gameObject()->name : std::string("?")) + "'");
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight")) return 0.0f;
    return static_cast<size_t>(index) < weights.size() ? weights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight")) return;
    // NaN never equals itself, so it would get past the unchanged test below and raise the version
    // on every call.
    if (!std::isfinite(weight)) {
        Log::Error("SetBlendShapeWeight: weight of shape " + std::to_string(index) +
                   " is not a number; ignored");
        return;
    }
    // Grows to the full shape count at once: setting shape 4 of 6 makes 6 entries, the new ones 0.
    if (static_cast<size_t>(index) >= weights.size()) weights.resize(meshSlot->blendShapeCount(), 0.0f);
    if (weights[index] == weight) return;
    weights[index] = weight;
    ++weightChanges;
}

void SkinnedMeshRenderer::BakeVertices(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
    if (!meshSlot) {
        positions.clear();
        normals.clear();
        return;
    }
    meshSlot->ApplyBlendShapes(weights, positions, normals);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!meshSlot) {
        Log::Warning("BakeMesh on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "' has no mesh to bake; the output is cleared");
        out.Clear();
        return;
    }
    // Clearing or filling `out` would change the source while it is still being read.
    if (&out == meshSlot.get()) {
        Log::Error("BakeMesh cannot bake a mesh into itself; pass another mesh");
        return;
    }
    const Mesh& source = *meshSlot;
    meshSlot->ApplyBlendShapes(weights, bakedPositions, bakedNormals);
    // Old vertices of another count, or leftover shapes, do not belong with the new pose, so `out`
    // then starts over.
    if (out.vertexCount() != source.vertexCount() || out.blendShapeCount() > 0) out.Clear();
    out.SetVertices(bakedPositions);
    out.SetNormals(bakedNormals);
    out.SetColors(source.colors());
    out.SetUVs(source.uv());
    // The index list rarely changes between bakes; leaving it alone keeps its version still.
    if (out.triangles() != source.triangles()) out.SetTriangles(source.triangles());
}

}  // namespace snip
