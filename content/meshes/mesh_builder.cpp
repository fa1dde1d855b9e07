/*
 * Grows parallel per-vertex lists and an index list, then hands them to a snip::Mesh in one go.
 * Positions, normals, colours and uvs share one index, so code that adds or drops vertices changes
 * the four lists together. A caller notes vertexCount(), adds vertices and triangles, then passes
 * the noted count to Transform or Tint so that earlier geometry stays as it was. MergeMeshes
 * follows the same path: it appends the parts to one builder, builds the mesh, then writes blend
 * shapes at the vertex offsets it noted on the way.
 */
#include "content/meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"

namespace snipwell::content {

using snip::Color;
using snip::Matrix4x4;
using snip::Vector2;
using snip::Vector3;

Matrix4x4 Place(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
    return snip::math::TRS(position, snip::math::Euler(eulerDegrees), scale);
}

void MeshBuilder::Reserve(int vertices, int triangles) {
    // The counts are added to what is already held: with 10 vertices present, asking for 4 makes
    // room for 14.
    const size_t v = positions.size() + static_cast<size_t>(vertices);
    positions.reserve(v);
    normals.reserve(v);
    colors.reserve(v);
    uvs.reserve(v);
    indices.reserve(indices.size() + static_cast<size_t>(triangles) * 3);
}

int MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Color& color,
                           const Vector2& uv) {
    // The given normal may have another length: (0, 3, 4) has length 5 and is stored as (0, 0.6,
    // 0.8). Dividing by a length near zero would give huge or NaN components, and a NaN length
    // fails the test too, so both take the fallback.
    const float len = glm::length(normal);
    positions.push_back(position);
    normals.push_back(len > 1e-12f ? normal / len : Vector3(0, 1, 0));
    colors.push_back(color);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshBuilder::AddTriangleFacing(int a, int b, int c) {
    // The three vertices must already be in the lists. Corners (0,0,0), (1,0,0), (0,0,1) give the
    // cross product (0,-1,0); with upward normals the dot product is negative, so b and c change
    // places. A dot product of exactly 0 keeps the given order.
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    const Vector3 wanted = normals[a] + normals[b] + normals[c];
    if (glm::dot(face, wanted) < 0.0f) std::swap(b, c);
    AddTriangle(a, b, c);
}

void MeshBuilder::AddQuadFacing(int a, int b, int c, int d) {
    // Splits the quad along the a-c diagonal. The halves choose their winding separately, so a
    // bent quad can still face its normals on both sides of the fold.
    AddTriangleFacing(a, b, c);
    AddTriangleFacing(a, c, d);
}

void MeshBuilder::Transform(const Matrix4x4& m, int firstVertex) {
    // The 3x3 part leaves out the translation, which must move points but not directions.
    const glm::mat3 linear(m);
    // Keeps normals at right angles to a stretched surface. With scale (2,1,1) the tangent
    // (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0), whose dot product is
    // still 0. The inverse needs a matrix that flattens no axis.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (size_t i = static_cast<size_t>(firstVertex); i < positions.size(); ++i) {
        positions[i] = snip::math::MultiplyPoint(m, positions[i]);
        const Vector3 n = normalMatrix * normals[i];
        const float len = glm::length(n);
        normals[i] = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    // A scale such as (-1,1,1) has determinant -1. The normals have been mirrored above, so the
    // winding must follow or the fronts would point against them.
    if (glm::determinant(linear) < 0.0f) {
        // A mirror turns every triangle inside out; swapping two corners turns it back.
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            if (indices[t] >= firstVertex && indices[t + 1] >= firstVertex && indices[t + 2] >= firstVertex)
                std::swap(indices[t + 1], indices[t + 2]);
    }
}

void MeshBuilder::Tint(const Color& tint, int firstVertex) {
    // Multiplies into the stored colour, so repeated tints add up: two tints of 0.5 leave a
    // quarter. Alpha is scaled as well.
    for (size_t i = static_cast<size_t>(firstVertex); i < colors.size(); ++i) {
        Color& c = colors[i];
        c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    }
}

void MeshBuilder::Paint(const Color& color, int firstVertex) {
    for (size_t i = static_cast<size_t>(firstVertex); i < colors.size(); ++i) colors[i] = color;
}

void MeshBuilder::AddBackFaces(int firstVertex) {
    // Both ends are taken before anything is appended; loops that read the live sizes would go on
    // to copy their own copies.
    const int end = vertexCount();
    const size_t triangleEnd = indices.size();
    // The copy of vertex i lands at i + shift. With firstVertex 4 and end 10 the shift is 6, so
    // vertex 4 is copied to 10.
    const int shift = end - firstVertex;
    for (int i = firstVertex; i < end; ++i) {
        // Copies of the elements, not references: push_back may move the storage.
        const Vector3 p = positions[i], n = normals[i];
        const Color c = colors[i];
        const Vector2 uv = uvs[i];
        AddVertex(p, -n, c, uv);
    }
    for (size_t t = 0; t + 2 < triangleEnd; t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A triangle that touches an older vertex has no full set of copies to refer to.
        if (a < firstVertex || b < firstVertex || c < firstVertex) continue;
        AddTriangle(a + shift, c + shift, b + shift);
    }
}

void MeshBuilder::Append(const MeshBuilder& other, const Matrix4x4& m, const Color& tint) {
    // Taken before the inserts, this is both the amount added to the incoming indices and the
    // start of the range for Transform and Tint.
    const int first = vertexCount();
    Reserve(other.vertexCount(), other.triangleCount());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    // With 8 vertices already here, the triangle 0, 1, 2 becomes 8, 9, 10. The indices must be in
    // place before Transform, which may have to reverse these triangles.
    for (int index : other.indices) indices.push_back(index + first);
    Transform(m, first);
    Tint(tint, first);
}

void MeshBuilder::Append(const snip::Mesh& mesh, const Matrix4x4& m, const Color& tint) {
    // Fills a temporary builder whose four vertex lists all have n entries, because the other
    // Append and Transform index them side by side.
    MeshBuilder part;
    part.positions = mesh.vertices();
    part.indices = mesh.triangles();
    const size_t n = part.positions.size();
    // Compares lengths rather than testing for empty, so a list of the wrong length is replaced as
    // well.
    if (mesh.normals().size() == n) {
        part.normals = mesh.normals();
    } else {
        // Normals are computed on a scratch mesh, as the source is const and must stay unchanged.
        snip::Mesh copy;
        copy.SetVertices(part.positions);
        copy.SetTriangles(part.indices);
        copy.RecalculateNormals();
        part.normals = copy.normals();
    }
    part.colors = mesh.colors().size() == n ? mesh.colors() : std::vector<Color>(n, Color::White());
    part.uvs = mesh.uv().size() == n ? mesh.uv() : std::vector<Vector2>(n, Vector2(0, 0));
    Append(part, m, tint);
}

void MeshBuilder::RemoveUnusedVertices() {
    // Holds -1 for an unused vertex and 0 for a used one, until the second loop puts the new
    // number in place of the 0.
    std::vector<int> newIndex(positions.size(), -1);
    for (int i : indices) newIndex[i] = 0;
    int next = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (newIndex[i] < 0) continue;
        newIndex[i] = next;
        // Compacting in place works because next is at most i, so no entry is overwritten before
        // it has been read. If vertices 1 and 3 of five are unused, 0, 2, 4 become 0, 1, 2.
        positions[next] = positions[i];
        normals[next] = normals[i];
        colors[next] = colors[i];
        uvs[next] = uvs[i];
        ++next;
    }
    positions.resize(next);
    normals.resize(next);
    colors.resize(next);
    uvs.resize(next);
    for (int& i : indices) i = newIndex[i];
}

std::shared_ptr<snip::Mesh> MeshBuilder::Build(const std::string& meshName) const {
    auto mesh = snip::Mesh::Create(meshName);
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(indices);
    return mesh;
}

void MeshBuilder::Clear() {
    // Clearing a vector keeps its capacity, so a reused builder can grow back to its old size
    // without allocating.
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
}

// ---------------------------------------------------------------- merging

std::shared_ptr<snip::Mesh> MergeMeshes(std::span<const MeshPart> parts, const std::string& meshName) {
    // Works in two passes: the first joins the geometry and collects the shape names, the second
    // writes offsets, which need the final vertex count.
    MeshBuilder all;
    struct ShapeInfo {
        std::string name;
        std::vector<float> weights;
    };
    std::vector<ShapeInfo> shapes;
    std::vector<int> firstVertexOfPart;
    for (size_t p = 0; p < parts.size(); ++p) {
        // Recorded before the null test so that entry p belongs to part p even when parts are
        // skipped.
        firstVertexOfPart.push_back(all.vertexCount());
        if (!parts[p].mesh) {
            snip::Log::Warning("MergeMeshes '" + meshName + "': part " + std::to_string(p) +
                               " has no mesh; skipped");
            continue;
        }
        const snip::Mesh& mesh = *parts[p].mesh;
        all.Append(mesh, parts[p].transform, parts[p].tint);
        for (int s = 0; s < mesh.blendShapeCount(); ++s) {
            const std::string name = mesh.GetBlendShapeName(s);
            auto it = std::find_if(shapes.begin(), shapes.end(),
                                   [&](const ShapeInfo& i) { return i.name == name; });
            std::vector<float> weights;
            for (int f = 0; f < mesh.GetBlendShapeFrameCount(s); ++f)
                weights.push_back(mesh.GetBlendShapeFrameWeight(s, f));
            if (it == shapes.end()) {
                // The first part with this name settles the number of frames and their weights for
                // the merged shape.
                shapes.push_back({name, weights});
            } else if (it->weights != weights) {
                snip::Log::Warning("MergeMeshes '" + meshName + "': blend shape '" + name + "' of part " +
                                   std::to_string(p) +
                                   " has other frame weights; its frames are matched by position");
            }
        }
    }
    auto merged = all.Build(meshName);
    const size_t total = all.positions.size();
    std::vector<Vector3> dv, dn, partDv, partDn;
    for (const ShapeInfo& shape : shapes) {
        for (size_t f = 0; f < shape.weights.size(); ++f) {
            // Starting from zeros leaves the vertices of parts without this shape unmoved.
            dv.assign(total, Vector3(0, 0, 0));
            dn.assign(total, Vector3(0, 0, 0));
            for (size_t p = 0; p < parts.size(); ++p) {
                if (!parts[p].mesh) continue;
                const snip::Mesh& mesh = *parts[p].mesh;
                const int s = mesh.GetBlendShapeIndex(shape.name);
                if (s < 0) continue;
                const int frames = mesh.GetBlendShapeFrameCount(s);
                // A part with fewer frames repeats its last one: for a shape of three frames, a
                // part with two supplies frames 0, 1, 1.
                const int frame = std::min(static_cast<int>(f), frames - 1);
                if (!mesh.GetBlendShapeFrameVertices(s, frame, partDv, partDn)) continue;
                // Offsets are directions: they take the part's rotation and scale, not its move.
                const glm::mat3 linear(parts[p].transform);
                const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
                const size_t first = static_cast<size_t>(firstVertexOfPart[p]);
                for (size_t i = 0; i < partDv.size(); ++i) dv[first + i] = linear * partDv[i];
                for (size_t i = 0; i < partDn.size(); ++i) dn[first + i] = normalMatrix * partDn[i];
            }
            merged->AddBlendShapeFrame(shape.name, shape.weights[f], dv, dn);
        }
    }
    return merged;
}

bool AddShapeFromPose(snip::Mesh& mesh, const std::string& shapeName, float frameWeight,
                      const MeshBuilder& rest, const MeshBuilder& posed) {
    // Vertices are paired by index, and only the counts can be compared here; the same order is up
    // to the caller.
    if (rest.vertexCount() != posed.vertexCount() || rest.vertexCount() != mesh.vertexCount()) {
        snip::Log::Error("Mesh '" + mesh.name + "': blend shape '" + shapeName + "' from a pose of " +
                         std::to_string(posed.vertexCount()) + " vertices for " +
                         std::to_string(mesh.vertexCount()) + "; not added");
        return false;
    }
    std::vector<Vector3> dv(rest.positions.size()), dn(rest.positions.size());
    for (size_t i = 0; i < dv.size(); ++i) {
        dv[i] = posed.positions[i] - rest.positions[i];
        dn[i] = posed.normals[i] - rest.normals[i];
    }
    // The mesh has the last word, so false can also come from here.
    return mesh.AddBlendShapeFrame(shapeName, frameWeight, dv, dn);
}

// ---------------------------------------------------------------- colours and noise

Color Shade(const Color& c, float factor) {
    // Nothing is clamped: 0.8 with factor 1.5 gives 1.2.
    return Color(c.r * factor, c.g * factor, c.b * factor, c.a);
}

Color WithAlpha(const Color& c, float alpha) {
    return Color(c.r, c.g, c.b, alpha);
}

Color Rgb255(int r, int g, int b, int a) {
    // The float divisor matters, since integer division would turn every value from 0 to 254 into
    // 0.
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

float Hash01(int x, int y, int seed) {
    // A few rounds of integer mixing (splitmix-style): the same on every platform and build.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(seed) * 0xcb1ab31fu;
    // The shifts bring high bits down and the multiplications carry low bits up, so nearby
    // coordinates end far apart. Unsigned overflow wraps by definition.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216. Converting all 32 bits could round up to 1. Zero for all three arguments
    // gives exactly 0.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace snipwell::content
