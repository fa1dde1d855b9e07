#pragma once
// Base of the components that draw a mesh. A renderer holds material slots and answers its world
// bounding box. Materials come in two flavours:
//   sharedMaterial(s)  the assets as assigned; changing them changes every renderer that uses them
//   material(s)        this renderer's own instances: the first read clones the shared material
//                      into the slot (from then on sharedMaterial returns the instance too), so
//                      changes stay on this renderer
// Assigning through SetMaterial makes the given material this renderer's own instance (no
// further clone); assigning through SetSharedMaterial does not.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace snip {

class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    // ---- shared materials ----
    /// Slot 0 as assigned (or the instance made from it), null when there are no slots.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Puts `m` in slot 0 (making slot 0 when there are none) as a shared asset.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    // ---- own instances ----
    /// This renderer's own copy of slot 0, cloned from the shared one on first read. With no
    /// material at all a new "Standard" material is made (with a warning line), so it is never null.
    std::shared_ptr<Material> material();
    /// Puts `m` in slot 0 as this renderer's own instance.
    void SetMaterial(std::shared_ptr<Material> m);
    /// Own instances of every slot (cloned on first read, null slots stay null).
    const std::vector<std::shared_ptr<Material>>& materials();
    /// Every slot becomes an own instance.
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    /// True when slot `index` holds an instance of this renderer rather than a shared asset.
    bool HasOwnMaterial(int index) const;

    // ---- geometry ----
    /// The mesh this renderer draws, null when none.
    virtual std::shared_ptr<Mesh> DrawnMesh() const = 0;
    /// World box around the mesh bounds carried through the object's full world matrix (position,
    /// rotation and scale of every parent); a zero-size box at the object's position without a mesh.
    Bounds bounds() const;
    /// The world matrix the desktop renderer draws with.
    Matrix4x4 localToWorldMatrix() const;

    /// Draw order among renderers of the same queue (lower first).
    int sortingOrder = 0;

  protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::shared_ptr<Material>> slots;
    std::vector<bool> ownSlots;  // one per slot
};

}  // namespace snip
