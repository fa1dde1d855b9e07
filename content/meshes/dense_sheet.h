#pragma once
// Dense vertex sheets for hair, beards and body hair. In these meshes every vertex is one hair
// state (its colour alpha is how much hair is left there), so the vertex count is a design value:
// the haircut sizes its per-frame slices by it (below 3,000, below 6,000, else). A sheet therefore
// has exactly the vertex count asked for.
//
// Layout: `rows` full rows of `columns` vertices, row by row (vertex i is in row i / columns,
// column i % columns), then, when the count is not a product, one last shorter row of the
// remaining vertices spread over the full width. Rows run along the sheet's v (front to back for
// a hair cap), columns along u (left to right). The planner takes columns ≈ √(count × aspect),
// aspect = sheet width / sheet height, and prefers an exact factor pair whose column count lies
// within 25 % of that, so the usual counts give whole grids.

#include <functional>

#include "content/meshes/mesh_builder.h"

namespace snipwell::content {

/// How a vertex count is laid out as a grid.
struct DenseGridPlan {
    int columns = 2;
    int rows = 2;          // full rows
    int lastRowCount = 0;  // vertices of the shorter last row (0: none)
    int vertexCount() const { return columns * rows + lastRowCount; }
    int totalRows() const { return rows + (lastRowCount > 0 ? 1 : 0); }
};

inline constexpr int kMinSheetVertices = 4;
inline constexpr int kMaxSheetVertices = 250000;

/// The grid for exactly `vertexCount` vertices (clamped to kMinSheetVertices..kMaxSheetVertices
/// with a warning line) on a sheet `aspect` times as wide as it is high.
DenseGridPlan PlanDenseGrid(int vertexCount, float aspect);

/// How the sheet stands off its base surface: each vertex is lifted along the surface normal by
/// `lift` × (1 - jitter × noise - spikes × checker), where the checker alternates between
/// neighbouring vertices; that gives the sheet a tufted look while each vertex stays one state.
struct SheetLift {
    float lift = 0.01f;
    float jitter = 0.3f;
    float spikes = 0.25f;
    int seed = 1;
};

/// A base surface over u, v in 0..1 (positions only; normals come from neighbouring points).
using SheetSurface = std::function<snip::Vector3(float u, float v)>;
/// A direction that points away from the body at a surface point, to orient the normals.
using OutwardHint = std::function<snip::Vector3(const snip::Vector3& p)>;

/// Appends a sheet laid out by `plan`, coloured `color`, uv = (u, v); returns its first vertex.
int AddDenseSheet(MeshBuilder& b, const DenseGridPlan& plan, const SheetSurface& surface,
                  const OutwardHint& outward, const SheetLift& lift, const snip::Color& color);

/// The sheet's width over height measured along its middle lines (for PlanDenseGrid).
float MeasureSheetAspect(const SheetSurface& surface);

}  // namespace snipwell::content
