/*
 * Turns a surface function over u and v into a triangle grid with an exact number of vertices.
 * PlanDenseGrid picks columns and rows from the count and an aspect, which MeasureSheetAspect can
 * supply by walking the same surface. AddDenseSheet then samples the surface on that plan, lifts
 * the points along their normals and joins the rows with triangles. Vertices go in row by row and
 * the triangle indices are computed from that order, so the two must change together.
 */
#include "content/meshes/dense_sheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/meshes/primitives.h"
#include "engine/core/log.h"

namespace snipwell::content {

using snip::Vector3;

DenseGridPlan PlanDenseGrid(int vertexCount, float aspect) {
    const int n = CheckedCount(vertexCount, kMinSheetVertices, kMaxSheetVertices, "sheet vertex count");
    // std::clamp would let a NaN through, so a non-finite aspect counts as square instead.
    const float a = std::isfinite(aspect) ? std::clamp(aspect, 0.05f, 20.0f) : 1.0f;
    const float ideal = std::sqrt(static_cast<float>(n) * a);
    // With n at least 4 this is at least 2, which keeps the clamp of the fallback valid and the
    // step divisions in AddDenseSheet away from zero.
    const int maxColumns = n / 2;  // at least two rows
    DenseGridPlan plan;
    // An exact factor pair near the ideal shape wins: no short row at all.
    const int lo = std::max(2, static_cast<int>(std::ceil(ideal / 1.25f)));
    // For 3,000 vertices at aspect 1 the ideal is 54.8 and the range 44 to 68; 50 and 60 divide
    // evenly, and 50 is nearer, giving 50 columns by 60 rows.
    const int hi = std::min(maxColumns, static_cast<int>(std::floor(ideal * 1.25f)));
    int best = -1;
    float bestDistance = 0.0f;
    for (int c = lo; c <= hi; ++c) {
        if (n % c != 0) continue;
        const float d = std::fabs(static_cast<float>(c) - ideal);
        if (best < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    if (best > 0) {
        plan.columns = best;
        plan.rows = n / best;
        plan.lastRowCount = 0;
        return plan;
    }
    // No factor pair fits: 101 vertices at aspect 1 become 10 columns, 10 full rows and a last row
    // of 1.
    plan.columns = std::clamp(static_cast<int>(std::lround(ideal)), 2, maxColumns);
    plan.rows = n / plan.columns;
    plan.lastRowCount = n % plan.columns;
    return plan;
}

// Adds up 24 chords along each middle line, so bends in the surface count towards its size. A
// sheet with no height reports 1.
float MeasureSheetAspect(const SheetSurface& surface) {
    constexpr int kSteps = 24;
    float width = 0.0f, height = 0.0f;
    Vector3 pu = surface(0.0f, 0.5f), pv = surface(0.5f, 0.0f);
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const Vector3 qu = surface(t, 0.5f), qv = surface(0.5f, t);
        width += glm::length(qu - pu);
        height += glm::length(qv - pv);
        pu = qu;
        pv = qv;
    }
    return height > 1e-6f ? width / height : 1.0f;
}

namespace {

Vector3 Oriented(Vector3 n, const Vector3& outward) {
    const float len = glm::length(n);
    // Neighbouring points that coincide give no cross product, so the hint stands in, or straight
    // up if that is zero too.
    if (len < 1e-12f) return glm::length(outward) > 1e-12f ? glm::normalize(outward) : Vector3(0, 1, 0);
    n /= len;
    return glm::dot(n, outward) < 0.0f ? -n : n;
}

}  // namespace

int AddDenseSheet(MeshBuilder& b, const DenseGridPlan& plan, const SheetSurface& surface,
                  const OutwardHint& outward, const SheetLift& lift, const snip::Color& color) {
    const int columns = plan.columns, rows = plan.rows, last = plan.lastRowCount;
    const int totalRows = plan.totalRows();
    // The short row counts here: with 10 full rows and a short one the step is 0.1, and the full
    // rows end at v = 0.9.
    const float rowStep = 1.0f / static_cast<float>(totalRows - 1);
    const float columnStep = 1.0f / static_cast<float>(columns - 1);
    const int first = b.vertexCount();
    b.Reserve(plan.vertexCount(), 2 * plan.vertexCount());

    // Base points of the full rows first: their normals come from neighbouring grid points, so each
    // point of the surface is evaluated once (a 50,000-vertex cap stays a few milliseconds).
    std::vector<Vector3> base(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            base[static_cast<size_t>(r) * columns + c] = surface(c * columnStep, r * rowStep);
    auto lifted = [&](const Vector3& p, const Vector3& n, int r, int c) {
        const float checker = ((r + c) & 1) ? 1.0f : 0.0f;
        const float noise = Hash01(c, r, lift.seed);
        // The normal comes from the unlifted surface, so the tufts move the vertices without
        // disturbing the shading normals.
        return p + n * (lift.lift * (1.0f - lift.jitter * noise - lift.spikes * checker));
    };
    for (int r = 0; r < rows; ++r) {
        // At the borders the missing neighbour is replaced by the point itself, which leaves a
        // one-sided difference.
        const int r0 = std::max(r - 1, 0), r1 = std::min(r + 1, rows - 1);
        for (int c = 0; c < columns; ++c) {
            const int c0 = std::max(c - 1, 0), c1 = std::min(c + 1, columns - 1);
            const Vector3& p = base[static_cast<size_t>(r) * columns + c];
            Vector3 du =
                base[static_cast<size_t>(r) * columns + c1] - base[static_cast<size_t>(r) * columns + c0];
            Vector3 dv =
                base[static_cast<size_t>(r1) * columns + c] - base[static_cast<size_t>(r0) * columns + c];
            const Vector3 n = Oriented(glm::cross(du, dv), outward(p));
            // The uv is the exact sheet coordinate; BuildBeard feeds it back into its surface to
            // find the mouth.
            b.AddVertex(lifted(p, n, r, c), n, color, {c * columnStep, r * rowStep});
        }
    }
    // The shorter last row lies at v = 1, spread over the full width.
    std::vector<float> lastU(static_cast<size_t>(last));
    for (int j = 0; j < last; ++j) {
        // A single leftover vertex sits in the middle, which also avoids dividing by zero.
        const float u = last > 1 ? static_cast<float>(j) / static_cast<float>(last - 1) : 0.5f;
        lastU[j] = u;
        // Half a column to either side, cut off at the sheet's edges so that the surface is not
        // asked for u outside 0..1.
        const float e = 0.5f * columnStep;
        const Vector3 p = surface(u, 1.0f);
        const Vector3 du = surface(std::min(u + e, 1.0f), 1.0f) - surface(std::max(u - e, 0.0f), 1.0f);
        const Vector3 dv = p - surface(u, 1.0f - rowStep);
        const Vector3 n = Oriented(glm::cross(du, dv), outward(p));
        b.AddVertex(lifted(p, n, rows, j), n, color, {u, 1.0f});
    }

    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const int i = first + r * columns + c;
            b.AddTriangleFacing(i, i + 1, i + 1 + columns);
            b.AddTriangleFacing(i, i + 1 + columns, i + columns);
        }
    if (last > 0) {
        // Zip the last full row (columns points) to the short row (last points) along u.
        const int top = first + (rows - 1) * columns, bottom = first + rows * columns;
        int i = 0, j = 0;
        while (i < columns - 1 || j < last - 1) {
            // Steps along whichever row has its next point further left, and along the other once
            // one row is used up. The first test also guards lastU[j + 1]. With 4 columns and 3
            // last points this makes 3 + 2 = 5 triangles.
            const bool advanceTop =
                j >= last - 1 || (i < columns - 1 && static_cast<float>(i + 1) * columnStep <= lastU[j + 1]);
            if (advanceTop) {
                b.AddTriangleFacing(top + i, top + i + 1, bottom + j);
                ++i;
            } else {
                b.AddTriangleFacing(top + i, bottom + j + 1, bottom + j);
                ++j;
            }
        }
    }
    return first;
}

}  // namespace snipwell::content
