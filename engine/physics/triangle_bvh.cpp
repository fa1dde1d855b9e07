#include "engine/physics/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snip::geometry {
namespace {

constexpr int kLeafSize = 4;
constexpr int kMaxDepth = 64;

// Where the ray enters the box (0 when it starts inside), or a negative value when it misses it
// or enters beyond maxT. No early exit: the entry only grows and the exit only shrinks, so testing
// after the last axis rejects the same boxes, without a branch per axis.
inline float RayBox(const Vector3& origin, const Vector3& invDir, const Vector3& lo, const Vector3& hi,
                    float maxT) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float tNear = 0.0f, tFar = maxT;
    for (int axis = 0; axis < 3; ++axis) {
        float t0 = (lo[axis] - origin[axis]) * invDir[axis];
        float t1 = (hi[axis] - origin[axis]) * invDir[axis];
        // 0 * inf gives NaN when the ray lies in a face plane; count that as inside the slab.
        t0 = std::isnan(t0) ? -kInf : t0;
        t1 = std::isnan(t1) ? kInf : t1;
        const float enter = t0 > t1 ? t1 : t0;
        const float leave = t0 > t1 ? t0 : t1;
        tNear = std::max(tNear, enter);
        tFar = std::min(tFar, leave);
    }
    return tNear > tFar ? -1.0f : tNear;
}

std::shared_ptr<const std::vector<Vector3>> NoPositions() {
    static const auto none = std::make_shared<const std::vector<Vector3>>();
    return none;
}

std::shared_ptr<const std::vector<int>> NoTriangles() {
    static const auto none = std::make_shared<const std::vector<int>>();
    return none;
}

// Nodes a tree of `count` triangles has at most: the median split halves it down to leaves.
size_t NodeCount(int count) {
    return count <= kLeafSize ? 1 : 1 + NodeCount(count / 2) + NodeCount(count - count / 2);
}

}  // namespace

TriangleBvh::TriangleBvh() : positions(NoPositions()), triangles(NoTriangles()) {}

void TriangleBvh::Clear() {
    positions = NoPositions();
    triangles = NoTriangles();
    order.clear();
    centroids.clear();
    nodes.clear();
}

void TriangleBvh::Build(std::span<const Vector3> pos, std::span<const int> tris) {
    Build(std::make_shared<const std::vector<Vector3>>(pos.begin(), pos.end()),
          std::make_shared<const std::vector<int>>(tris.begin(), tris.end()));
}

void TriangleBvh::Build(std::shared_ptr<const std::vector<Vector3>> pos,
                        std::shared_ptr<const std::vector<int>> tris) {
    Clear();
    if (pos) positions = std::move(pos);
    if (!tris) tris = NoTriangles();
    const int vertexCount = static_cast<int>(positions->size());
    auto bad = [&](int i) { return i < 0 || i >= vertexCount; };
    const std::vector<int>& in = *tris;
    const size_t whole = in.size() / 3 * 3;
    bool allGood = whole == in.size();
    for (size_t t = 0; allGood && t < whole; ++t) allGood = !bad(in[t]);
    if (allGood) {
        triangles = std::move(tris);
    } else {
        auto kept = std::make_shared<std::vector<int>>();
        for (size_t t = 0; t + 2 < in.size(); t += 3) {
            const int a = in[t], b = in[t + 1], c = in[t + 2];
            if (bad(a) || bad(b) || bad(c)) continue;
            kept->insert(kept->end(), {a, b, c});
        }
        triangles = std::move(kept);
    }
    BuildTree();
}

void TriangleBvh::BuildTree() {
    const std::vector<Vector3>& p = *positions;
    const std::vector<int>& tri = *triangles;
    const int count = static_cast<int>(tri.size() / 3);
    if (count == 0) return;
    order.resize(count);
    centroids.resize(count);
    for (int i = 0; i < count; ++i) {
        const size_t base = 3 * static_cast<size_t>(i);
        order[i] = i;
        centroids[i] = (p[tri[base]] + p[tri[base + 1]] + p[tri[base + 2]]) / 3.0f;
    }
    nodes.reserve(NodeCount(count));
    nodes.push_back({});
    BuildNode(0, 0, count);
    centroids.clear();
    centroids.shrink_to_fit();
}

void TriangleBvh::BuildNode(int index, int first, int count) {
    // Nodes are addressed by index only: the list grows while children are built.
    const std::vector<Vector3>& pos = *positions;
    const std::vector<int>& tri = *triangles;
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    Vector3 clo = lo, chi = hi;
    for (int i = first; i < first + count; ++i) {
        const int t = order[i];
        for (int k = 0; k < 3; ++k) {
            lo = glm::min(lo, pos[tri[3 * t + k]]);
            hi = glm::max(hi, pos[tri[3 * t + k]]);
        }
        clo = glm::min(clo, centroids[t]);
        chi = glm::max(chi, centroids[t]);
    }
    nodes[index].lo = lo;
    nodes[index].hi = hi;
    const Vector3 extent = chi - clo;
    if (count <= kLeafSize || (extent.x <= 0.0f && extent.y <= 0.0f && extent.z <= 0.0f)) {
        nodes[index].first = first;
        nodes[index].count = count;
        return;
    }
    // Split at the median centroid along the longest axis: halves of equal size keep the depth
    // at log2 of the triangle count whatever the shape of the mesh.
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const int half = count / 2;
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](int a, int b) { return centroids[a][axis] < centroids[b][axis]; });
    const int left = static_cast<int>(nodes.size());
    nodes[index].first = left;
    nodes[index].count = 0;
    nodes.push_back({});
    nodes.push_back({});
    BuildNode(left, first, half);
    BuildNode(left + 1, first + half, count - half);
}

Bounds TriangleBvh::bounds() const {
    Bounds b;
    if (!nodes.empty()) b.SetMinMax(nodes[0].lo, nodes[0].hi);
    return b;
}

bool TriangleBvh::Raycast(const Vector3& origin, const Vector3& direction, float maxT, bool hitBackfaces,
                          Hit& hit) const {
    if (nodes.empty()) return false;
    const Vector3* const pos = positions->data();
    const int* const tri = triangles->data();
    const Vector3 invDir(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    float best = maxT;
    bool found = false;
    // Nearer child first, and a box is dropped once it starts beyond the nearest hit so far. The
    // winner is the one a walk of every box would give: a box is dropped only when it starts past
    // `best`, as before, and a tie goes to the lower triangle index whatever the order of the walk.
    struct Entry {
        int node;
        float tNear;
    };
    Entry stack[kMaxDepth];
    int top = 0;
    if (const float t = RayBox(origin, invDir, nodes[0].lo, nodes[0].hi, best); t >= 0.0f)
        stack[top++] = {0, t};
    while (top > 0) {
        const Entry entry = stack[--top];
        if (entry.tNear > best) continue;
        const Node& node = nodes[entry.node];
        if (node.count == 0) {
            if (top + 2 > kMaxDepth) continue;  // cannot happen with median splits; stay safe
            const Node& left = nodes[node.first];
            const Node& right = nodes[node.first + 1];
            const float tl = RayBox(origin, invDir, left.lo, left.hi, best);
            const float tr = RayBox(origin, invDir, right.lo, right.hi, best);
            if (tl >= 0.0f && tr >= 0.0f) {
                // The nearer one goes on top.
                if (tl <= tr) {
                    stack[top++] = {node.first + 1, tr};
                    stack[top++] = {node.first, tl};
                } else {
                    stack[top++] = {node.first, tl};
                    stack[top++] = {node.first + 1, tr};
                }
            } else if (tl >= 0.0f) {
                stack[top++] = {node.first, tl};
            } else if (tr >= 0.0f) {
                stack[top++] = {node.first + 1, tr};
            }
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) {
            const int t = order[i];
            const size_t base = 3 * static_cast<size_t>(t);
            const Vector3& a = pos[tri[base]];
            const Vector3 e1 = pos[tri[base + 1]] - a;
            const Vector3 e2 = pos[tri[base + 2]] - a;
            // Moller-Trumbore. det = -dot(direction, cross(e1, e2)), so det < 0 means the ray
            // runs along the face normal: it meets the face from the back.
            const Vector3 p = glm::cross(direction, e2);
            const float det = glm::dot(e1, p);
            if (std::fabs(det) < 1e-20f) continue;
            if (det < 0.0f && !hitBackfaces) continue;
            const float invDet = 1.0f / det;
            const Vector3 s = origin - a;
            const float u = glm::dot(s, p) * invDet;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = glm::cross(s, e1);
            const float v = glm::dot(direction, q) * invDet;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float dist = glm::dot(e2, q) * invDet;
            if (dist < 0.0f || dist > best) continue;
            if (found && dist == best && t > hit.triangle) continue;  // ties go to the lower index
            best = dist;
            found = true;
            hit.t = dist;
            hit.triangle = t;
            hit.u = u;
            hit.v = v;
        }
    }
    return found;
}

}  // namespace snip::geometry
