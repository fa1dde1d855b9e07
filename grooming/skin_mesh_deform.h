#pragma once
// Soft skin: a mass-spring model on a mesh's rest-pose vertices. Every vertex has a spring to its
// rest position and a velocity; a press pushes every vertex away from the pressed point, with a
// strength that falls off with the square of the scaled distance, and the springs pull them back.
// Two sources press: the tool tip (through Client::DeformMesh, every second frame of contact)
// and the finger ray (every held frame).
//
// The deformed mesh is the object's skinned renderer's shared mesh, else its mesh filter's own
// mesh, else the builder's `deformingMesh`; blend shapes and posing apply on top of it.
//
// A skin that has come to rest sleeps: once every vertex is within kSettleOffset of its rest
// position and slower than kSettleSpeed (world units, after the object's scale), the vertices
// are put exactly at rest, the mesh is written once more, and the spring step and the mesh write
// are skipped until the next push (or until something else rewrites the mesh's positions).
// UpdateVertex and AddForceToVertex wake it too; code writing the lists directly should call one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace snipwell {

class SkinMeshDeform : public snip::Behaviour {
  public:
    SkinMeshDeform() = default;
    ~SkinMeshDeform() override;

    /// Spring stiffness; replaced by 150 on the first frame.
    float springForce = 100.0f;
    /// Velocity damping per second; replaced by 5 on the first frame.
    float damping = 2.0f;
    /// The deformed mesh; chosen by StartSet (a builder's value is the last resort).
    std::shared_ptr<snip::Mesh> deformingMesh;
    /// Rest positions (mesh space), copied once.
    std::vector<snip::Vector3> originalVertices;
    /// Current positions.
    std::vector<snip::Vector3> displacedVertices;
    /// Per-vertex velocity.
    std::vector<snip::Vector3> vertexVelocities;
    /// The object's transform, taken by StartSet.
    snip::Handle<snip::Transform> myTrans;
    /// The object's local scale x, read every frame.
    float uniformScale = 0.1f;
    /// Number of vertices.
    int Length = 0;
    /// The arrays exist.
    bool IsSet = false;

    /// Below these (world units and world units per second) a skin counts as settled.
    static constexpr float kSettleOffset = 1e-6f;
    static constexpr float kSettleSpeed = 1e-5f;
    /// True while the skin is settled at rest and no push has come since.
    bool Asleep() const { return asleep; }

    /// Pushes the skin at world point `point` with strength `force`; builds the arrays first when
    /// the first frame has not come yet.
    void AddDeformingForce(const snip::Vector3& point, float force);
    /// Chooses the mesh and builds the arrays from its vertices. Without any mesh it logs once and
    /// leaves IsSet false.
    void StartSet();
    /// One spring step of vertex i over this frame's time; an index outside the arrays is ignored.
    void UpdateVertex(int i);
    /// Pushes vertex i away from `localPoint` (mesh space); an index outside the arrays is ignored.
    void AddForceToVertex(int i, const snip::Vector3& localPoint, float force);

    /// Builds the arrays unless a force already did; sets the working spring and damping.
    void Start() override;
    /// The finger ray's push, then the spring step of every vertex and the mesh write.
    void Update() override;

  private:
    /// The frame time of the world this component lives in.
    float FrameTime() const;

    /// Writes the current positions into the mesh (normals follow when next read).
    void WriteMesh();

    bool warnedNoMesh = false;
    bool warnedScale = false;
    bool asleep = false;
    std::vector<snip::Vector3> offsets;  // each vertex's offset from rest in the last spring step
    uint64_t writtenVersion = 0;         // the mesh's vertex version after our last write
};

}  // namespace snipwell
