/*
 * Appends boxes, flat shapes and round shapes to a MeshBuilder, and wraps several of them as
 * finished meshes. Sizes and counts pass through checks that log and substitute a usable value,
 * while a lathe or tube with too few points adds nothing. Shapes laid out as a grid give
 * AddParametricGrid a function from u and v in 0..1 to a position and an outward normal, and it
 * makes the vertices and triangles. A shape is built around its own origin and then carried
 * through the caller's matrix, starting at the vertex count noted at the outset, so what the
 * builder already held stays put. Round shapes repeat their first column at the seam, because the
 * two edges need different uvs.
 */
#include "content/meshes/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace snipwell::content {

using snip::Color;
using snip::Matrix4x4;
using snip::Vector2;
using snip::Vector3;
using snip::math::kPi;

int CheckedCount(int value, int lo, int hi, const char* what) {
    // Needs lo to be no greater than hi. A value of 2 with limits 3..1024 is logged and comes back
    // as 3.
    const int clamped = std::clamp(value, lo, hi);
    if (clamped != value)
        snip::Log::Warning(std::string("Mesh builder: ") + what + " " + std::to_string(value) +
                           " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                           std::to_string(clamped));
    return clamped;
}

float CheckedSize(float value, float fallback, const char* what) {
    // NaN fails the first comparison and infinity the second test. The fallback is returned
    // without a check of its own.
    if (value > 0.0f && std::isfinite(value)) return value;
    snip::Log::Warning(std::string("Mesh builder: ") + what + " " + std::to_string(value) +
                       " is not a positive size; using " + std::to_string(fallback));
    return fallback;
}

float CheckedRange(float value, float lo, float hi, float fallback, const char* what) {
    // NaN would pass through clamp unchanged, so finiteness is tested first. An infinite value
    // takes the fallback, not the nearer limit.
    const float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    // NaN equals nothing, so it is reported as well.
    if (!(fixed == value))
        snip::Log::Warning(std::string("Mesh builder: ") + what + " " + std::to_string(value) +
                           " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                           std::to_string(fixed));
    return fixed;
}

int CheckedPieces(float length, float piece, int lo, int hi, const char* what) {
    // Clamped as a float first: a huge length must not overflow the integer.
    const float pieces = std::ceil(length / piece);
    // The bounds lie one step past the useful range on purpose. With hi 64, a huge length becomes
    // 65, which CheckedCount still sees as too large and reports before it returns 64. A quotient
    // that is not finite becomes 0.
    const float bounded =
        std::isfinite(pieces) ? std::clamp(pieces, -1.0f, static_cast<float>(hi) + 1.0f) : 0.0f;
    return CheckedCount(static_cast<int>(bounded), lo, hi, what);
}

namespace {

// A sliver whose corners are (nearly) in a line: the cells at poles and tips, where rounding
// leaves a ring of almost equal points. Relative to the edge lengths, so any size qualifies.
bool Degenerate(const MeshBuilder& b, int i0, int i1, int i2) {
    // The cross product's length is twice the triangle's area. Comparing with "at most" also
    // catches three equal corners, where both sides are 0.
    const Vector3 e1 = b.positions[i1] - b.positions[i0], e2 = b.positions[i2] - b.positions[i0];
    const float scale = std::max(glm::dot(e1, e1), glm::dot(e2, e2));
    return glm::length(glm::cross(e1, e2)) <= 1e-5f * scale;
}

// The two triangles of a grid cell, leaving out any that collapsed (poles, cone tips).
void AddCell(MeshBuilder& b, int a, int c, int d, int e) {
    // The corners a, c, d, e go round the cell and a-d is the diagonal. Where a and c meet at a
    // pole, the first triangle is dropped and the second still closes the surface. The test comes
    // first because a collapsed triangle has no reliable direction for AddTriangleFacing to judge.
    if (!Degenerate(b, a, c, d)) b.AddTriangleFacing(a, c, d);
    if (!Degenerate(b, a, d, e)) b.AddTriangleFacing(a, d, e);
}

}  // namespace

int AddParametricGrid(MeshBuilder& b, int columns, int rows, const SurfaceFunction& surface,
                      const Color& color) {
    // With fewer than two columns or rows, the divisions by columns - 1 and rows - 1 below would
    // divide by zero.
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    const int first = b.vertexCount();
    // Five columns and three rows need 15 vertices and at most 16 triangles; collapsed ones are
    // left out later.
    b.Reserve(columns * rows, (columns - 1) * (rows - 1) * 2);
    for (int r = 0; r < rows; ++r) {
        // Runs from exactly 0 to exactly 1, so the last row lies on the far edge of the surface.
        // The same holds for u across the columns.
        const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns - 1);
            const SurfaceSample s = surface(u, v);
            b.AddVertex(s.position, s.normal, color, {u, v});
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // Vertices lie row after row. With five columns, row 1 and column 2 give first + 7,
            // and the cell's other corners are first + 8, first + 13 and first + 12.
            const int i = first + r * columns + c;
            AddCell(b, i, i + 1, i + 1 + columns, i + columns);
        }
    return first;
}

// ---------------------------------------------------------------- boxes

void AddBox(MeshBuilder& b, const Vector3& size, const Color& color, const Matrix4x4& m) {
    AddBox(b, size, BoxFaceColors::All(color), m);
}

void AddBox(MeshBuilder& b, const Vector3& size, const BoxFaceColors& colors, const Matrix4x4& m) {
    // Half sizes, since the box is centred on its origin.
    const Vector3 h(CheckedSize(size.x, 0.01f, "box width") * 0.5f,
                    CheckedSize(size.y, 0.01f, "box height") * 0.5f,
                    CheckedSize(size.z, 0.01f, "box depth") * 0.5f);
    // A face is described by its outward normal and two axes lying in it. Faces share no corners,
    // because a corner needs a different normal, and perhaps colour, on each of its three faces;
    // that makes 24 vertices.
    struct Face {
        Vector3 normal, u, v;
        Color color;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, colors.right}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, colors.left},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, colors.top},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, colors.bottom},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, colors.front}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, colors.back},
    };
    const int first = b.vertexCount();
    for (const Face& f : faces) {
        // The product is taken per component, so it picks out the half size along the normal. For
        // size (2,4,6), the right face has its centre at (1,0,0), du (0,0,3) and dv (0,2,0).
        const Vector3 centre = f.normal * h;
        const Vector3 du = f.u * h, dv = f.v * h;
        // The four corners are added in order around the face, as AddQuadFacing needs. The winding
        // this gives differs from face to face, and AddQuadFacing settles it from the normals.
        const int i = b.AddVertex(centre - du - dv, f.normal, f.color, {0, 0});
        b.AddVertex(centre + du - dv, f.normal, f.color, {1, 0});
        b.AddVertex(centre + du + dv, f.normal, f.color, {1, 1});
        b.AddVertex(centre - du + dv, f.normal, f.color, {0, 1});
        b.AddQuadFacing(i, i + 1, i + 2, i + 3);
    }
    b.Transform(m, first);
}

void AddRoundedBox(MeshBuilder& b, const Vector3& size, float radius, int cornerSegments, const Color& color,
                   const Matrix4x4& m) {
    const Vector3 h(CheckedSize(size.x, 0.01f, "rounded box width") * 0.5f,
                    CheckedSize(size.y, 0.01f, "rounded box height") * 0.5f,
                    CheckedSize(size.z, 0.01f, "rounded box depth") * 0.5f);
    // A radius beyond the smallest half size would turn the inner box inside out. At that limit
    // the box is round across its thinnest side, and with three equal sizes it is a sphere.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const int k = CheckedCount(cornerSegments, 1, 16, "rounded box corner segments");
    // The rounded surface is the set of points at distance r from this inner box.
    const Vector3 inner = h - Vector3(r);
    // Grid coordinates across a face: k + 1 steps round each edge, nothing in the flat middle.
    auto coordinate = [&](int j, float half, float innerHalf) {
        // Steps 0 to k cover the low edge, from -half to -innerHalf, and steps k + 1 to 2k + 1
        // mirror them on the high side. With k = 1 the four coordinates are -half, -innerHalf,
        // innerHalf, half. The cosine places the steps closer together near the outer end.
        if (j <= k) {
            const float angle = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(k);
            return -innerHalf - (half - innerHalf) * std::cos(angle);
        }
        const float angle = 0.5f * kPi * static_cast<float>(2 * k + 1 - j) / static_cast<float>(k);
        return innerHalf + (half - innerHalf) * std::cos(angle);
    };
    // Two rounded edges of k + 1 coordinates; the single cell between them spans the flat middle.
    const int n = 2 * k + 2;
    const int first = b.vertexCount();
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            // The two axes across the face, found by going round x, y, z: for axis 1 they are z
            // and x.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            AddParametricGrid(
                b, n, n,
                [&](float u, float v) {
                    // Recovers the whole step number from u. Rounding matters, as u * (n - 1) can
                    // land just below the integer and truncation would then pick the wrong step.
                    const int ju = static_cast<int>(std::lround(u * static_cast<float>(n - 1)));
                    const int jv = static_cast<int>(std::lround(v * static_cast<float>(n - 1)));
                    Vector3 p(0.0f);
                    p[axis] = static_cast<float>(side) * h[axis];
                    p[ua] = coordinate(ju, h[ua], inner[ua]);
                    p[va] = coordinate(jv, h[va], inner[va]);
                    // The nearest point of the inner box. Over the flat middle it lies straight
                    // below p, so the direction is the face normal; at edges and corners it stays
                    // fixed while the direction swings round.
                    const Vector3 core = glm::clamp(p, -inner, inner);
                    Vector3 dir = p - core;
                    const float len = glm::length(dir);
                    // With a radius of 0 the inner box is the box itself and p lies on it, which
                    // leaves no direction to normalise. The face normal takes its place and keeps
                    // the edges sharp.
                    if (len < 1e-9f) {
                        dir = Vector3(0.0f);
                        dir[axis] = static_cast<float>(side);
                    } else {
                        dir /= len;
                    }
                    return SurfaceSample{core + dir * r, dir};
                },
                color);
        }
    }
    b.Transform(m, first);
}

// ---------------------------------------------------------------- flat shapes

void AddPlane(MeshBuilder& b, float width, float depth, int cellsX, int cellsZ, const Color& color,
              const Matrix4x4& m) {
    const float w = CheckedSize(width, 0.01f, "plane width"), d = CheckedSize(depth, 0.01f, "plane depth");
    const int cx = CheckedCount(cellsX, 1, 1024, "plane cells"),
              cz = CheckedCount(cellsZ, 1, 1024, "plane cells");
    // Noted before the grid is added, so that the final Transform moves the plane alone.
    const int first = b.vertexCount();
    AddParametricGrid(
        b, cx + 1, cz + 1,
        [&](float u, float v) {
            // Subtracting 0.5 centres the plane: a width of 4 runs from x = -2 to 2. It lies in
            // the xz plane and faces +y.
            return SurfaceSample{{(u - 0.5f) * w, 0.0f, (v - 0.5f) * d}, {0, 1, 0}};
        },
        color);
    b.Transform(m, first);
}

void AddQuad(MeshBuilder& b, float width, float height, const Color& color, const Matrix4x4& m) {
    const float w = CheckedSize(width, 0.01f, "quad width") * 0.5f;
    const float h = CheckedSize(height, 0.01f, "quad height") * 0.5f;
    const int first = b.vertexCount();
    // The quad stands in the xy plane with its front towards +z; it has no back unless the caller
    // adds one.
    const Vector3 n(0, 0, 1);
    b.AddVertex({-w, -h, 0}, n, color, {0, 0});
    b.AddVertex({w, -h, 0}, n, color, {1, 0});
    b.AddVertex({w, h, 0}, n, color, {1, 1});
    b.AddVertex({-w, h, 0}, n, color, {0, 1});
    b.AddQuadFacing(first, first + 1, first + 2, first + 3);
    b.Transform(m, first);
}

void AddDisc(MeshBuilder& b, float radius, int segments, const Color& color, const Matrix4x4& m,
             float innerRadius) {
    const float r = CheckedSize(radius, 0.01f, "disc radius");
    const int s = CheckedCount(segments, 3, 1024, "disc segments");
    // Keeps the hole a little smaller than the disc, so a ring has some width and its triangles do
    // not collapse.
    const float ri = std::clamp(innerRadius, 0.0f, r * 0.999f);
    const int first = b.vertexCount();
    const Vector3 n(0, 1, 0);
    // Lays the texture flat over the disc: the centre maps to (0.5, 0.5) and the rim point at +x
    // to (1, 0.5).
    auto uvOf = [&](float x, float z) { return Vector2(0.5f + 0.5f * x / r, 0.5f + 0.5f * z / r); };
    if (ri <= 0.0f) {
        const int centre = b.AddVertex({0, 0, 0}, n, color, {0.5f, 0.5f});
        // Includes i = s, which repeats the first rim point. The fan below can then use centre + 2
        // + i for the last segment without wrapping round.
        for (int i = 0; i <= s; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(s);
            b.AddVertex({r * std::cos(a), 0, r * std::sin(a)}, n, color,
                        uvOf(r * std::cos(a), r * std::sin(a)));
        }
        for (int i = 0; i < s; ++i) b.AddTriangleFacing(centre, centre + 1 + i, centre + 2 + i);
    } else {
        // Adds an outer and an inner vertex per step, so even offsets from first lie on the rim
        // and odd ones on the hole.
        for (int i = 0; i <= s; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(s);
            const float c = std::cos(a), sn = std::sin(a);
            b.AddVertex({r * c, 0, r * sn}, n, color, uvOf(r * c, r * sn));
            b.AddVertex({ri * c, 0, ri * sn}, n, color, uvOf(ri * c, ri * sn));
        }
        for (int i = 0; i < s; ++i) {
            const int o = first + 2 * i;
            // Goes outer, next outer, next inner, inner: an order around the cell, not across it.
            b.AddQuadFacing(o, o + 2, o + 3, o + 1);
        }
    }
    b.Transform(m, first);
}

// ---------------------------------------------------------------- round shapes

void AddCylinder(MeshBuilder& b, float radiusBottom, float radiusTop, float height, int segments,
                 const Color& color, const Matrix4x4& m, bool caps) {
    // Negative radii count as 0, which is allowed at one end and gives a cone.
    const float rb = std::max(radiusBottom, 0.0f), rt = std::max(radiusTop, 0.0f);
    // With both radii at 0 there would be no surface. The call with 0 is there to log the warning
    // and return the fallback for the bottom; the top stays a point.
    const float rbFixed = (rb <= 0.0f && rt <= 0.0f) ? CheckedSize(0.0f, 0.01f, "cylinder radius") : rb;
    const float h = CheckedSize(height, 0.01f, "cylinder height");
    const int s = CheckedCount(segments, 3, 1024, "cylinder segments");
    const int first = b.vertexCount();
    AddParametricGrid(
        b, s + 1, 2,
        [&](float u, float v) {
            const float a = 2.0f * kPi * u;
            const float r = rbFixed + (rt - rbFixed) * v;
            // At right angles to the sloping side, whose profile moves by rt - rbFixed outwards
            // and h upwards. Radii 2 and 1 with height 2 give 2 outwards and 1 up. Its length does
            // not matter, since AddVertex normalises it.
            const Vector3 n(h * std::cos(a), rbFixed - rt, h * std::sin(a));
            return SurfaceSample{{r * std::cos(a), -0.5f * h + h * v, r * std::sin(a)}, n};
        },
        color);
    if (caps) {
        // Caps bring their own rim vertices, as their normals point along the axis and not
        // outwards. An end that is a point needs none. The discs are placed in the cylinder's own
        // space, and the Transform at the end then carries side and caps together.
        if (rt > 0.0f) AddDisc(b, rt, s, color, Place({0, 0.5f * h, 0}));
        // Half a turn about x makes the disc, which faces +y, face down.
        if (rbFixed > 0.0f) AddDisc(b, rbFixed, s, color, Place({0, -0.5f * h, 0}, {180, 0, 0}));
    }
    b.Transform(m, first);
}

void AddCone(MeshBuilder& b, float radius, float height, int segments, const Color& color,
             const Matrix4x4& m) {
    // The radius is checked here because AddCylinder would quietly take a negative one as 0. The
    // cone's height is checked there.
    AddCylinder(b, CheckedSize(radius, 0.01f, "cone radius"), 0.0f, height, segments, color, m, true);
}

void AddLathe(MeshBuilder& b, std::span<const Vector2> profile, int segments, const Color& color,
              const Matrix4x4& m) {
    if (profile.size() < 2) {
        snip::Log::Warning("Mesh builder: a lathe needs at least two profile points; nothing added");
        return;
    }
    const int s = CheckedCount(segments, 3, 1024, "lathe segments");
    const int rows = static_cast<int>(profile.size());
    // Profile normals from the neighbouring points; a repeated point looks only one way, which
    // makes the hard edge.
    std::vector<Vector2> profileNormals(profile.size());
    for (int i = 0; i < rows; ++i) {
        const Vector2 p = profile[i];
        // A neighbour equal to p is replaced by p itself, so the tangent comes from the other side
        // alone. In the profile (1,0), (1,1), (1,1), (0,1) the second point gets the normal (1,0)
        // and the third (0,1), which gives a sharp rim.
        const Vector2 a = (i > 0 && profile[i - 1] != p) ? profile[i - 1] : p;
        const Vector2 c = (i + 1 < rows && profile[i + 1] != p) ? profile[i + 1] : p;
        Vector2 t = c - a;
        // With no usable neighbour, or with both neighbours at the same place, there is no
        // tangent; upwards is assumed, which gives an outward normal.
        if (glm::length(t) < 1e-9f) t = Vector2(0, 1);
        // A quarter turn of the tangent. A profile that runs upwards, with tangent (0,1), gets
        // (1,0), away from the axis, so profiles must be listed from bottom to top for the outside
        // to be the front.
        profileNormals[i] = glm::normalize(Vector2(t.y, -t.x));
    }
    const int first = b.vertexCount();
    AddParametricGrid(
        b, s + 1, rows,
        [&](float u, float v) {
            // Grid rows match profile points one to one, so v is turned back into the row number,
            // rounded against float error.
            const int i = static_cast<int>(std::lround(v * static_cast<float>(rows - 1)));
            const float a = 2.0f * kPi * u;
            const float ca = std::cos(a), sa = std::sin(a);
            const Vector2 p = profile[i], n = profileNormals[i];
            // A negative x is held at the axis; otherwise the surface would cross to the other
            // side. The profile normal is turned about y together with the point.
            return SurfaceSample{{std::max(p.x, 0.0f) * ca, p.y, std::max(p.x, 0.0f) * sa},
                                 {n.x * ca, n.y, n.x * sa}};
        },
        color);
    b.Transform(m, first);
}

void AddCapsule(MeshBuilder& b, float radius, float height, int segments, int rings, const Color& color,
                const Matrix4x4& m) {
    const float r = CheckedSize(radius, 0.01f, "capsule radius");
    // The height includes both round ends, so it cannot be less than the diameter. A smaller
    // positive height is raised without a warning.
    const float h = std::max(CheckedSize(height, 2.0f * r, "capsule height"), 2.0f * r);
    // The rings are shared between the two ends, and an odd number loses one: 7 gives 3 for each.
    const int half = std::max(CheckedCount(rings, 2, 256, "capsule rings") / 2, 1);
    std::vector<Vector2> profile;
    // Height above the middle at which the round ends begin. Radius 1 and height 4 give 1, and the
    // profile then runs from y = -2 to 2.
    const float straight = 0.5f * h - r;
    for (int i = 0; i <= half; ++i) {
        // The lower end goes from -90 to 0 degrees and the upper one from 0 to 90, so the profile
        // runs from bottom to top as AddLathe needs. The last point of the first and the first
        // point of the second are the ends of the straight side.
        const float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({r * std::cos(a), -straight + r * std::sin(a)});
    }
    for (int i = 0; i <= half; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({r * std::cos(a), straight + r * std::sin(a)});
    }
    // The cosine of a quarter turn is not exactly 0 in floats. Putting both tips right on the axis
    // makes their rings collapse to a point, and the grid then leaves out the empty triangles.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    AddLathe(b, profile, segments, color, m);
}

void AddSphere(MeshBuilder& b, float radius, int segments, int rings, const Color& color,
               const Matrix4x4& m) {
    const float r = CheckedSize(radius, 0.01f, "sphere radius");
    const int s = CheckedCount(segments, 3, 1024, "sphere segments");
    // Counts bands from pole to pole, so the grid has one more row than this; two rings put a
    // single row on the equator.
    const int g = CheckedCount(rings, 2, 1024, "sphere rings");
    const int first = b.vertexCount();
    AddParametricGrid(
        b, s + 1, g + 1,
        [&](float u, float v) {
            // Latitude runs from the south pole at v = 0 to the north pole at v = 1. The pole rows
            // keep one vertex per column, in nearly the same place but with different u values.
            const float lon = 2.0f * kPi * u, lat = -0.5f * kPi + kPi * v;
            // A unit vector, so it serves as the normal and, times r, as the position.
            const Vector3 d(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            return SurfaceSample{d * r, d};
        },
        color);
    b.Transform(m, first);
}

void AddTorus(MeshBuilder& b, float majorRadius, float minorRadius, int majorSegments, int minorSegments,
              const Color& color, const Matrix4x4& m) {
    const float big = CheckedSize(majorRadius, 0.05f, "torus radius");
    const float small = CheckedSize(minorRadius, 0.01f, "torus tube radius");
    const int sm = CheckedCount(majorSegments, 3, 1024, "torus segments");
    const int sn = CheckedCount(minorSegments, 3, 1024, "torus tube segments");
    const int first = b.vertexCount();
    AddParametricGrid(
        b, sm + 1, sn + 1,
        [&](float u, float v) {
            const float a = 2.0f * kPi * u, t = 2.0f * kPi * v;
            // Points from the torus axis to the centre of the tube at angle a.
            const Vector3 ring(std::cos(a), 0, std::sin(a));
            // Turns round the tube from outwards at t = 0, through up, to inwards at half a turn.
            // With radii 1 and 0.25, those two extremes lie 1.25 and 0.75 from the axis. The
            // surface closes in both directions, so both grid counts have one extra.
            const Vector3 n = ring * std::cos(t) + Vector3(0, std::sin(t), 0);
            return SurfaceSample{ring * big + n * small, n};
        },
        color);
    b.Transform(m, first);
}

void AddTube(MeshBuilder& b, std::span<const Vector3> path, std::span<const float> radii, int sides,
             const Color& color, const Matrix4x4& m, bool caps) {
    const int n = static_cast<int>(path.size());
    if (n < 2 || radii.empty()) {
        snip::Log::Warning("Mesh builder: a tube needs two path points and a radius; nothing added");
        return;
    }
    const int s = CheckedCount(sides, 3, 256, "tube sides");
    auto radiusAt = [&](int i) {
        // A single radius serves the whole path. With several, point i takes radius i, and the
        // points past the end of the list reuse the last one.
        return radii.size() == 1 ? radii[0] : radii[std::min<size_t>(i, radii.size() - 1)];
    };
    // Frames carried along the path (parallel transport), so the tube does not twist.
    std::vector<Vector3> tangents(n), sideA(n), sideB(n);
    for (int i = 0; i < n; ++i) {
        // Points from the previous path point to the next, so a ring at a bend stands midway
        // between the two directions. The clamped indices make the ends use their one neighbour.
        Vector3 t = path[std::min(i + 1, n - 1)] - path[std::max(i - 1, 0)];
        const float len = glm::length(t);
        // Where the neighbours coincide there is no direction, so the previous one is kept; the
        // first point falls back to +y.
        tangents[i] = len > 1e-9f ? t / len : (i > 0 ? tangents[i - 1] : Vector3(0, 1, 0));
    }
    {
        const Vector3 t = tangents[0];
        // The helper must not be close to parallel with the tangent, or the cross product would be
        // near zero. A path that starts out vertical therefore uses x.
        const Vector3 helper = std::fabs(t.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        sideA[0] = glm::normalize(glm::cross(helper, t));
    }
    for (int i = 1; i < n; ++i) {
        // Takes the previous side vector and removes its part along the new tangent, which changes
        // it as little as possible. Choosing a new helper at every point could make the sides jump
        // round and twist the tube.
        Vector3 a = sideA[i - 1] - tangents[i] * glm::dot(sideA[i - 1], tangents[i]);
        const float len = glm::length(a);
        // If the previous side vector runs along the new tangent, nothing is left to normalise,
        // and the old one is kept.
        sideA[i] = len > 1e-9f ? a / len : sideA[i - 1];
    }
    // The third axis of the frame; sideA and sideB span the plane of the ring.
    for (int i = 0; i < n; ++i) sideB[i] = glm::cross(tangents[i], sideA[i]);
    const int first = b.vertexCount();
    AddParametricGrid(
        b, s + 1, n,
        [&](float u, float v) {
            // Rows stand for path points, so v is turned back into a point index.
            const int i = static_cast<int>(std::lround(v * static_cast<float>(n - 1)));
            const float a = 2.0f * kPi * u;
            const Vector3 dir = sideA[i] * std::cos(a) + sideB[i] * std::sin(a);
            return SurfaceSample{path[i] + dir * radiusAt(i), dir};
        },
        color);
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const int i = end == 0 ? 0 : n - 1;
            // The caps look away from the tube: against the direction of travel at the start and
            // along it at the end.
            const Vector3 normal = end == 0 ? -tangents[0] : tangents[n - 1];
            const float r = radiusAt(i);
            // A tube that tapers to a point is already closed there.
            if (r <= 0.0f) continue;
            const int centre = b.AddVertex(path[i], normal, color, {0.5f, 0.5f});
            // Uses the same frame and angles as the side, so the cap's rim falls on the tube's
            // last ring. It still needs vertices of its own for the flat normal, and the repeated
            // last one spares the fan from wrapping.
            for (int k = 0; k <= s; ++k) {
                const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(s);
                b.AddVertex(path[i] + (sideA[i] * std::cos(a) + sideB[i] * std::sin(a)) * r, normal, color,
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (int k = 0; k < s; ++k) b.AddTriangleFacing(centre, centre + 1 + k, centre + 2 + k);
        }
    }
    b.Transform(m, first);
}

// ---------------------------------------------------------------- meshes of their own

std::shared_ptr<snip::Mesh> BuildBox(const Vector3& size, const Color& color) {
    MeshBuilder b;
    AddBox(b, size, color);
    return b.Build("Box");
}

std::shared_ptr<snip::Mesh> BuildBox(const Vector3& size, const BoxFaceColors& colors) {
    MeshBuilder b;
    AddBox(b, size, colors);
    return b.Build("Box");
}

std::shared_ptr<snip::Mesh> BuildRoundedBox(const Vector3& size, float radius, int cornerSegments,
                                            const Color& color) {
    MeshBuilder b;
    AddRoundedBox(b, size, radius, cornerSegments, color);
    return b.Build("RoundedBox");
}

std::shared_ptr<snip::Mesh> BuildPlane(float width, float depth, int cellsX, int cellsZ, const Color& color) {
    MeshBuilder b;
    AddPlane(b, width, depth, cellsX, cellsZ, color);
    return b.Build("Plane");
}

std::shared_ptr<snip::Mesh> BuildQuad(float width, float height, const Color& color) {
    MeshBuilder b;
    AddQuad(b, width, height, color);
    return b.Build("Quad");
}

std::shared_ptr<snip::Mesh> BuildDisc(float radius, int segments, const Color& color, float innerRadius) {
    MeshBuilder b;
    // The matrix is spelled out as the identity because innerRadius comes after it in the
    // parameter list.
    AddDisc(b, radius, segments, color, Matrix4x4(1.0f), innerRadius);
    // Agrees with AddDisc, where any inner radius above 0 takes the ring branch.
    return b.Build(innerRadius > 0.0f ? "Ring" : "Disc");
}

std::shared_ptr<snip::Mesh> BuildCylinder(float radius, float height, int segments, const Color& color) {
    MeshBuilder b;
    // Equal radii make the upward part of the side normals 0, so they point straight outwards.
    AddCylinder(b, radius, radius, height, segments, color);
    return b.Build("Cylinder");
}

std::shared_ptr<snip::Mesh> BuildCone(float radius, float height, int segments, const Color& color) {
    MeshBuilder b;
    AddCone(b, radius, height, segments, color);
    return b.Build("Cone");
}

std::shared_ptr<snip::Mesh> BuildCapsule(float radius, float height, int segments, int rings,
                                         const Color& color) {
    MeshBuilder b;
    AddCapsule(b, radius, height, segments, rings, color);
    return b.Build("Capsule");
}

std::shared_ptr<snip::Mesh> BuildSphere(float radius, int segments, int rings, const Color& color) {
    MeshBuilder b;
    // Out-of-range counts are adjusted inside AddSphere, so they still give a mesh.
    AddSphere(b, radius, segments, rings, color);
    return b.Build("Sphere");
}

std::shared_ptr<snip::Mesh> BuildTorus(float majorRadius, float minorRadius, int majorSegments,
                                       int minorSegments, const Color& color) {
    MeshBuilder b;
    // The two radii and the two counts go in the same order, large circle before tube; swapped
    // ones would still pass the checks.
    AddTorus(b, majorRadius, minorRadius, majorSegments, minorSegments, color);
    return b.Build("Torus");
}

}  // namespace snipwell::content
