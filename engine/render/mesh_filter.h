#pragma once
// Holds the mesh of an object for its MeshRenderer. Two views of the same slot:
//   sharedMesh  the mesh as assigned, possibly shared with other filters and colliders
//   mesh        this filter's own instance: the first read replaces the shared mesh with a copy
//               (named "<name> Instance"), so edits stay on this object; later reads, and
//               sharedMesh, return that copy
// Assigning through SetMesh makes the given mesh this filter's own instance (no copy is made).

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace snip {

class MeshFilter final : public Component {
  public:
    MeshFilter() = default;
    ~MeshFilter() override;

    /// The assigned mesh (or the own instance once made); null when none.
    const std::shared_ptr<Mesh>& sharedMesh() const { return slot; }
    /// Assigns a shared mesh; the next mesh() read copies it.
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    /// The filter's own mesh, copied from the shared one on first read; a new empty mesh when
    /// nothing is assigned. Never null.
    const std::shared_ptr<Mesh>& mesh();
    /// Assigns `m` as the filter's own instance.
    void SetMesh(std::shared_ptr<Mesh> m);
    /// True once the slot holds an instance of this filter.
    bool HasOwnMesh() const { return own; }

  private:
    std::shared_ptr<Mesh> slot;
    bool own = false;
};

}  // namespace snip
