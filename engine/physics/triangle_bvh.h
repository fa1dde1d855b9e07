#pragma once
// A bounding-volume tree over a triangle list, so that a ray against a mesh of 50,000 triangles
// tests a few dozen boxes and triangles instead of all of them. Built once from a copy of the
// mesh or from its lists of that moment, shared (a mesh collider's shape is fixed when its mesh
// is assigned).

#include <memory>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace snip::geometry {

class TriangleBvh {
  public:
    /// The nearest triangle along a ray.
    struct Hit {
        float t = 0.0f;     // along the ray's direction, in units of its length
        int triangle = -1;  // index of the triangle (indices 3t..3t+2)
        float u = 0.0f;     // barycentric weight of the second corner
        float v = 0.0f;     // barycentric weight of the third corner
    };

    TriangleBvh();
    /// Copies the geometry and builds the tree. Triangles with out-of-range indices are skipped.
    void Build(std::span<const Vector3> positions, std::span<const int> triangles);
    /// Builds the tree over lists that nobody changes any more (a mesh's lists of a moment), kept
    /// without a copy; the triangles are copied only when some must be skipped.
    void Build(std::shared_ptr<const std::vector<Vector3>> positions,
               std::shared_ptr<const std::vector<int>> triangles);
    void Clear();
    bool Empty() const { return nodes.empty(); }
    /// Box around every triangle.
    Bounds bounds() const;

    /// Nearest hit with 0 <= t <= maxT of origin + t * direction (direction need not be unit).
    /// Back faces (seen from where the corners run anticlockwise) are skipped unless hitBackfaces.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxT, bool hitBackfaces,
                 Hit& hit) const;

    const std::vector<Vector3>& Positions() const { return *positions; }
    const std::vector<int>& Triangles() const { return *triangles; }

  private:
    struct Node {
        Vector3 lo{0, 0, 0}, hi{0, 0, 0};
        int first = 0;  // leaf: first entry in order; inner: index of the left child
        int count = 0;  // leaf: number of triangles; inner: 0 (the right child is left + 1)
    };
    void BuildTree();
    void BuildNode(int index, int first, int count);

    std::shared_ptr<const std::vector<Vector3>> positions;  // never null
    std::shared_ptr<const std::vector<int>> triangles;      // never null; only valid indices
    std::vector<int> order;  // triangle indices, grouped by leaf
    std::vector<Vector3> centroids;
    std::vector<Node> nodes;
};

}  // namespace snip::geometry
