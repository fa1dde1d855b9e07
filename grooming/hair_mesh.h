#pragma once
// What the three hair tasks (haircut, hair colour, shampoo) keep of the hair mesh they work on,
// and the binding they share: the mesh found on the task's own object (its skinned renderer's
// shared mesh, else its mesh filter's), the rest positions shared with it, the working copy of
// its colours, and the sweep over its vertices one slice per painted frame (hair_sweep.h).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/shared_list.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "grooming/hair_sweep.h"

namespace snip {
class GameObject;
}

namespace snipwell {

class GameManager;

class HairMesh {
  public:
    snip::Handle<snip::SkinnedMeshRenderer> meshF;
    snip::Handle<snip::MeshFilter> meshFil;
    std::shared_ptr<snip::Mesh> hairMesh;
    /// Working copy of the vertex colours, written back as a whole after every change.
    std::vector<snip::Color> vColors;
    int32_t vertCount = 0;
    bool IsMeshFilter = false;
    /// Rest-pose vertex positions, mesh space.
    snip::SharedList<snip::Vector3> vert;
    /// The mesh holder's transform: maps vert to world space.
    snip::Handle<snip::Transform> mT;
    /// Index of the last slice.
    int32_t PaintVerticesLoops = 0;
    /// Index of the slice examined next.
    int32_t CurrentPaintVerticesLoop = 0;
    /// Slice size in vertices.
    int32_t loopThreshold = 200;

  protected:
    /// Binds the mesh of `object`, its vertex count and its positions of this moment (the hair's
    /// shape does not change while it is worked). Without a mesh: false, with an error line
    /// naming `task` and what it would `verb`.
    bool BindHairMesh(snip::GameObject& object, const char* task, const char* verb);
    /// Re-reads vColors from the mesh, sized to the vertex count: a mesh without colours (or with
    /// a short list) gets opaque white, so every index is valid.
    void ReadHairColors();
    /// Gives every vertex `color`, in vColors and on the mesh.
    void PaintAll(snip::Color color);
    /// Sizes the slices from the game manager's loop lengths (500, 800 and 1100 without one);
    /// `restart` starts the sweep again at the first slice, else the index stays.
    void SizeSlices(const GameManager* manager, bool restart);
    /// The share of vColors whose red is `red`, 0..1.
    float ShareOfRed(float red) const;

    /// The vertices [begin, end) of the slice examined next, cut off at the colours and
    /// positions held.
    HairSlice SliceNow() const {
        HairSlice s = HairSliceAt(CurrentPaintVerticesLoop, loopThreshold, vertCount);
        s.end = std::min({s.end, static_cast<int32_t>(vColors.size()), static_cast<int32_t>(vert.size())});
        return s;
    }
    /// Visits every vertex of the slice examined now that lies inside `box` (the tool's working
    /// volume) and moves the sweep on; `visit(i)` says whether it changed vertex i. True when
    /// some visit did. Nothing is visited without a box or a holder.
    template <typename Visit>
    bool SweepInside(const snip::Renderer* box, Visit&& visit) {
        const HairSlice slice = SliceNow();
        CurrentPaintVerticesLoop = NextHairSlice(CurrentPaintVerticesLoop, PaintVerticesLoops);
        const snip::Transform* holder = mT.Get();
        if (!box || !holder) return false;
        const HairInsideTest inside(holder->localToWorldMatrix(), box->bounds());
        bool changed = false;
        for (int32_t i = slice.begin; i < slice.end; ++i)
            if (inside(vert[static_cast<size_t>(i)]) && visit(static_cast<size_t>(i))) changed = true;
        return changed;
    }
};

}  // namespace snipwell
