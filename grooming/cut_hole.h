#pragma once
// A mesh that gets holes: while the finger is held, the triangle under it (a ray from the main
// camera, 1000 long, on this object's mesh collider) is removed and the collider rebuilt.

#include "engine/core/component.h"

namespace snipwell {

class CutHole : public snip::Behaviour {
  public:
    CutHole() = default;
    ~CutHole() override;

    void Update() override;

  private:
    /// Drops triangle `triangle` of the mesh and gives the object a new collider of the result.
    void RemoveTriangle(int triangle);
};

}  // namespace snipwell
