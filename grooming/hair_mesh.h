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
    /// Working copy of the vertex colours; the mesh holds it after every painted frame (the task's
    /// own changes are tracked, so code outside the task only reads it).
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
    /// Hands vColors to the mesh: only the run changed since the last write while the mesh still
    /// holds the rest (hair_sweep.h), the whole list otherwise.
    void WriteHairColors() {
        if (hairMesh && !vColors.empty()) colourWriter.Write(*hairMesh, vColors);
    }
    /// vColors changed outside the slice passes (every vertex repainted): the next write is whole.
    void HairColorsChangedAll() {
        colourWriter.ChangedAll();
        redCount.Forget();
    }
    /// Gives every vertex `color`, in vColors and on the mesh.
    void PaintAll(snip::Color color);
    /// Sizes the slices from the game manager's loop lengths (500, 800 and 1100 without one);
    /// `restart` starts the sweep again at the first slice, else the index stays.
    void SizeSlices(const GameManager* manager, bool restart);
    /// The share of vColors whose red is `red`, 0..1, counted over the whole list.
    float ShareOfRed(float red);
    /// The same from the count kept in step with PaintSliceInside (counted afresh when there is
    /// none for `red`).
    float KeptShareOfRed(float red);

    /// The vertices [begin, end) of the slice examined next, cut off at the colours and
    /// positions held.
    HairSlice SliceNow() const {
        HairSlice s = HairSliceAt(CurrentPaintVerticesLoop, loopThreshold, vertCount);
        s.end = std::min({s.end, static_cast<int32_t>(vColors.size()), static_cast<int32_t>(vert.size())});
        return s;
    }
    /// Runs `pass(inside, begin, end)` over the slice examined now, `inside` testing against
    /// `box` (the tool's working volume), and moves the sweep on; the pass says whether it
    /// changed vertices, and then the slice is marked for the write-back. Nothing runs without a
    /// box or a holder.
    template <typename Pass>
    bool SweepSlice(const snip::Renderer* box, Pass&& pass) {
        const HairSlice slice = SliceNow();
        CurrentPaintVerticesLoop = NextHairSlice(CurrentPaintVerticesLoop, PaintVerticesLoops);
        const snip::Transform* holder = mT.Get();
        if (!box || !holder) return false;
        const HairInsideTest inside(holder->localToWorldMatrix(), box->bounds());
        const bool changed = pass(inside, slice.begin, slice.end);
        if (changed) colourWriter.Changed(slice.begin, slice.end);
        return changed;
    }
    /// Visits every vertex of the slice examined now that lies inside `box`, in order, and moves
    /// the sweep on; `visit(i)` says whether it changed vertex i. True when some visit did.
    template <typename Visit>
    bool SweepInside(const snip::Renderer* box, Visit&& visit) {
        return SweepSlice(box, [&](const HairInsideTest& inside, int32_t begin, int32_t end) {
            bool changed = false;
            inside.ForEachInside(vert.data(), begin, end, [&](int32_t i) {
                if (visit(static_cast<size_t>(i))) changed = true;
            });
            return changed;
        });
    }
    /// Gives every vertex of the slice examined now inside `box` the colour `paint` (keeping its
    /// own alpha when `keepAlpha`) and moves the sweep on; the kept count of `paint`'s red
    /// follows. True when some vertex was inside.
    bool PaintSliceInside(const snip::Renderer* box, const snip::Color& paint, bool keepAlpha) {
        return SweepSlice(box, [&](const HairInsideTest& inside, int32_t begin, int32_t end) {
            const HairPaintPass pass =
                PaintInside(inside, vert.data(), vColors.data(), begin, end, paint, keepAlpha, paint.r);
            redCount.Add(paint.r, pass.redDelta);
            return pass.any;
        });
    }

  private:
    HairColourWriter colourWriter;
    HairRedCount redCount;
};

}  // namespace snipwell
