/*
 * Sums up a mesh in one line of text and checks its structure, reading the mesh without changing
 * it. CheckMesh goes from list lengths to values, then triangles, then blend shapes, and gathers
 * its findings as sentences in one list; an empty list means the mesh passed. Lengths come first
 * because a normal list of the wrong length is reported once and then kept out of the later tests
 * that would index it. Faults in positions, normals and triangles are counted and reported as one
 * sentence per kind, while blend shapes are reported per frame.
 */
#include "content/meshes/mesh_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace snipwell::content {

namespace {

std::string VectorText(const snip::Vector3& v) {
    // Three significant digits keep a number short even with an exponent, as in -1.23e+38, so
    // three of them fit the buffer with room to spare.
    char text[96];
    std::snprintf(text, sizeof text, "(%.3g, %.3g, %.3g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

bool Finite(const snip::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string DescribeMesh(const snip::Mesh& mesh) {
    std::string text = "Mesh '" + mesh.name + "': " + std::to_string(mesh.vertexCount()) + " vertices, " +
                       std::to_string(mesh.triangleCount()) + " triangles";
    // Every name brings its own leading space, so a comma in front is enough to give ", normals
    // uv". A list is named when it has entries, whether or not their number is right.
    std::string lists;
    if (!mesh.normals().empty()) lists += " normals";
    if (!mesh.colors().empty()) lists += " colours";
    if (!mesh.uv().empty()) lists += " uv";
    text += lists.empty() ? ", no normals, colours or uv" : "," + lists;
    if (mesh.blendShapeCount() > 0) {
        text += "; blend shapes";
        for (int s = 0; s < mesh.blendShapeCount(); ++s)
            text += (s == 0 ? " " : ", ") + std::to_string(s) + " " + mesh.GetBlendShapeName(s);
    }
    const snip::Bounds& b = mesh.bounds();
    text += "; bounds centre " + VectorText(b.center) + " size " + VectorText(b.size());
    return text;
}

std::string MeshCheck::Text() const {
    // For a result of CheckMesh this stays empty exactly when ok() is true.
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
    return text;
}

MeshCheck CheckMesh(const snip::Mesh& mesh) {
    MeshCheck check;
    const size_t n = static_cast<size_t>(mesh.vertexCount());
    // These lists are optional, so a length of 0 passes; 99 entries for 100 vertices do not.
    auto listLength = [&](size_t size, const char* what) {
        if (size != 0 && size != n)
            check.problems.push_back(std::string(what) + " has " + std::to_string(size) + " entries for " +
                                     std::to_string(n) + " vertices");
    };
    listLength(mesh.normals().size(), "normals");
    listLength(mesh.colors().size(), "colours");
    listLength(mesh.uv().size(), "uv");
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& triangles = mesh.triangles();

    int badPositions = 0, badNormals = 0;
    for (const snip::Vector3& p : positions)
        if (!Finite(p)) ++badPositions;
    if (badPositions > 0)
        check.problems.push_back(std::to_string(badPositions) + " positions are not finite");
    if (normals.size() == n) {
        // The finite test is needed beside the length test, because a comparison with NaN is false
        // and would let it pass. A length of 0.9995 is within the tolerance, 1.01 is not.
        for (const snip::Vector3& v : normals)
            if (!Finite(v) || std::fabs(glm::length(v) - 1.0f) > 1e-3f) ++badNormals;
        if (badNormals > 0)
            check.problems.push_back(std::to_string(badNormals) + " normals are not of unit length");
    }
    for (float c :
         {mesh.bounds().center.x, mesh.bounds().extents.x, mesh.bounds().extents.y, mesh.bounds().extents.z})
        if (!std::isfinite(c)) {
            check.problems.push_back("bounds are not finite");
            // One message is enough, however many of the values are bad.
            break;
        }

    if (triangles.size() % 3 != 0) check.problems.push_back("triangle list length is not a multiple of 3");
    std::vector<char> used(n, 0);
    int outOfRange = 0;
    // Stops before an incomplete triangle: of 7 entries it reads those at 0 and 3 and leaves the
    // last one alone.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Must come before any indexing below. A triangle rejected here marks none of its corners
        // as used.
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n) {
            ++outOfRange;
            continue;
        }
        // Set before the tests that may skip the triangle, so the corners of a sliver still count
        // as used.
        used[a] = used[b] = used[c] = 1;
        if (normals.size() != n) continue;
        const snip::Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
        // Follows the same facing rule as MeshBuilder::AddTriangleFacing. Edges (1,0,0) and
        // (0.5,0.000001,0) give a cross product of length 1e-6 against a limit of 1e-5, so that
        // triangle is passed over. Both sides of the test grow with the square of the size, so
        // scale does not matter.
        const snip::Vector3 face = glm::cross(e1, e2);
        // Slivers with their corners in a line face nowhere; leave them out of the count.
        if (glm::length(face) <= 1e-5f * std::max(glm::dot(e1, e1), glm::dot(e2, e2))) continue;
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) ++check.inwardTriangles;
    }
    if (outOfRange > 0)
        check.problems.push_back(std::to_string(outOfRange) + " triangles use vertices out of range");
    if (check.inwardTriangles > 0)
        check.problems.push_back(std::to_string(check.inwardTriangles) +
                                 " triangles face against their normals");
    for (char u : used)
        if (!u) ++check.unusedVertices;

    std::vector<snip::Vector3> dv, dn;
    for (int s = 0; s < mesh.blendShapeCount(); ++s) {
        for (int f = 0; f < mesh.GetBlendShapeFrameCount(s); ++f) {
            mesh.GetBlendShapeFrameVertices(s, f, dv, dn);
            const std::string where = "blend shape " + std::to_string(s) + " frame " + std::to_string(f);
            // A frame may come without normal offsets, but its position offsets must match the
            // vertex count.
            if (dv.size() != n || (!dn.empty() && dn.size() != n)) {
                check.problems.push_back(where + " does not match the vertex count");
                continue;
            }
            // Gathers both lists into one flag, so a frame gives at most one such message.
            bool finite = true;
            for (const snip::Vector3& d : dv) finite = finite && Finite(d);
            for (const snip::Vector3& d : dn) finite = finite && Finite(d);
            if (!finite) check.problems.push_back(where + " has offsets that are not finite");
        }
    }
    return check;
}

}  // namespace snipwell::content
