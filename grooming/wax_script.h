#pragma once
// The spreading phase of a wax task, on the wax layer object (the client's WaxMesh). While the
// working tool's volume covers a vertex, that vertex gathers wax at 0.85 a second and blends from
// the layer's start shape (SourceMesh) to its full shape (DesMesh); the task's progress is the
// share of vertices that have gathered more than 1. The layer hides when the client's strip phase
// begins, which ends this component's work.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "grooming/tool.h"

namespace snipwell {

class WaxScript : public snip::Behaviour {
  public:
    /// Wax gathered per second by a vertex inside the working volume.
    static constexpr float kWaxPerSecond = 0.85f;

    WaxScript() = default;
    ~WaxScript() override;

    /// The wax layer at the skin and fully spread; same vertex count and order. Template data.
    std::shared_ptr<snip::Mesh> SourceMesh;
    std::shared_ptr<snip::Mesh> DesMesh;
    /// Copies of SourceMesh: the source of the start shape, and the mesh shown and rewritten.
    std::shared_ptr<snip::Mesh> humanMesh;
    std::shared_ptr<snip::Mesh> displayMesh;
    snip::Handle<snip::MeshFilter> meshFilter;
    /// Start and full positions and normals.
    std::vector<snip::Vector3> vertexPosSource;
    std::vector<snip::Vector3> vertexPosDes;
    std::vector<snip::Vector3> normalDirSource;
    std::vector<snip::Vector3> normalDirDes;
    /// The blend written to displayMesh.
    std::vector<snip::Vector3> vertexPosCurrent;
    std::vector<snip::Vector3> normalDirCurrent;
    /// The copies and lists exist.
    bool initialized = false;
    /// Wax gathered per vertex, from 0, unbounded.
    std::vector<float> progress;
    /// Share of vertices with more than 1 gathered, 0..1.
    float TotalProgress = 0.0f;
    snip::Handle<Tool> tool;
    int32_t vertCount = 0;
    /// The start shape, read once: the points tested against the working volume.
    std::vector<snip::Vector3> vert;
    snip::Handle<snip::Transform> myTrans;
    bool IsToolSet = false;
    /// The bound tool's DetectMesh.
    snip::Handle<snip::Renderer> colliderForBound;
    /// The working volume of the current frame.
    snip::Bounds _bounds;

    /// Makes the two copies and the lists. Refused, with an error line, when a mesh is missing or
    /// the two shapes differ in vertex count (the blend pairs vertices by index).
    void Init();
    /// Binds the game manager's current tool and hides the rub and drag hints.
    void SetTool();
    /// Blends every vertex by its wax, reports the progress and writes the display mesh.
    void UpdateMeshOnly();

    void Start() override;
    void Update() override;

  private:
    /// Init was refused; nothing is done from then on.
    bool broken = false;
};

}  // namespace snipwell
