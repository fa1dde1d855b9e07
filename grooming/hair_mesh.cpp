/*
 * Ties a hair task to its mesh and looks after the working copy of its colours. BindHairMesh comes
 * first, since the other methods rely on its mesh and vertex count; after it colours are read or
 * painted, slices are sized and coverage is read as a share. The kept red count is dropped
 * whenever the whole colour list is replaced here.
 */
#include "grooming/hair_mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/game_manager.h"

namespace snipwell {

bool HairMesh::BindHairMesh(snip::GameObject& object, const char* task, const char* verb) {
    // The skinned renderer wins when the object carries both; the mesh filter is not looked at
    // then.
    if (auto* skinned = object.GetComponent<snip::SkinnedMeshRenderer>()) {
        meshF = skinned;
        IsMeshFilter = false;
        hairMesh = skinned->sharedMesh();
        mT = skinned->transform();
    } else if (auto* filter = object.GetComponent<snip::MeshFilter>()) {
        meshFil = filter;
        IsMeshFilter = true;
        hairMesh = filter->mesh();
        mT = filter->transform();
    }
    if (!hairMesh) {
        snip::Log::Error(std::string(task) + " on '" + object.name + "' has no mesh to " + verb + "; it does nothing");
        return false;
    }
    vertCount = hairMesh->vertexCount();
    vert.Share(hairMesh->SharedVertices());
    return true;
}

void HairMesh::ReadHairColors() {
    if (!hairMesh) return;
    hairMesh->GetColors(vColors);
    // Resizing keeps the colours already read and fills only the missing tail.
    if (vColors.size() != static_cast<size_t>(vertCount)) vColors.resize(static_cast<size_t>(vertCount), snip::Color::White());
    redCount.Forget();
}

void HairMesh::PaintAll(snip::Color color) {
    if (!hairMesh) return;
    vColors.assign(static_cast<size_t>(vertCount), color);
    redCount.Forget();
    hairMesh->SetColors(vColors);
}

void HairMesh::SizeSlices(const GameManager* m, bool restart) {
    const int32_t size = m ? HairSliceSize(vertCount, m->ToolLoop1, m->ToolLoop2, m->ToolLoop3)
                           : HairSliceSize(vertCount, 500, 800, 1100);
    // With a size of 500, 2300 vertices give 4, the slice that starts at vertex 2000.
    PaintVerticesLoops = vertCount / size;
    if (restart) CurrentPaintVerticesLoop = 0;
    loopThreshold = size;
}

namespace {

float Share(int32_t count, int32_t of) {
    return of > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(of), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

float HairMesh::ShareOfRed(float red) { return Share(redCount.Recount(vColors, red), vertCount); }

float HairMesh::KeptShareOfRed(float red) { return Share(redCount.Get(vColors, red), vertCount); }

}  // namespace snipwell
