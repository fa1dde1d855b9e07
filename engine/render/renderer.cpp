/*
 * Keeps a list of materials and, at the same index, a flag telling whether the renderer owns that
 * entry. Shared setters clear the flags; material and materials clone an entry whose flag is down
 * and then raise it, so later reads return the same instance. Both lists must change length
 * together, because a flag is found by its material's index.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_world.h"

namespace snip {

Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots.empty() ? nullptr : slots[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (slots.empty()) {
        slots.push_back(std::move(m));
        ownSlots.push_back(false);
        return;
    }
    // Only the first slot changes; later slots keep their materials and flags.
    slots[0] = std::move(m);
    ownSlots[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    slots = std::move(list);
    ownSlots.assign(slots.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (slots.empty() || !slots[0]) {
        Log::Warning("Renderer on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                     "' has no material; giving it a new Standard one");
        // SetMaterial also creates the first slot when the list was empty, which makes the index
        // in the return valid.
        SetMaterial(Material::Create("Standard", "Default"));
        return slots[0];
    }
    if (!ownSlots[0]) {
        std::shared_ptr<Material> instance = slots[0]->Clone();
        instance->name = slots[0]->name + " (Instance)";
        slots[0] = std::move(instance);
        ownSlots[0] = true;
    }
    return slots[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Tests the slot because m has been moved from; the call above guarantees that slot 0 exists.
    ownSlots[0] = slots[0] != nullptr;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < slots.size(); ++i) {
        // Empty slots stay null here, unlike in material. With slots [A, null, B] and only A
        // owned, B alone is cloned.
        if (!slots[i] || ownSlots[i]) continue;
        std::shared_ptr<Material> instance = slots[i]->Clone();
        instance->name = slots[i]->name + " (Instance)";
        slots[i] = std::move(instance);
        ownSlots[i] = true;
    }
    return slots;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    slots = std::move(list);
    ownSlots.assign(slots.size(), true);
}

bool Renderer::HasOwnMaterial(int index) const {
    return index >= 0 && index < static_cast<int>(ownSlots.size()) && ownSlots[index];
}

Bounds Renderer::bounds() const {
    std::shared_ptr<Mesh> mesh = DrawnMesh();
    if (!mesh) return Bounds(transform()->position(), Vector3(0, 0, 0));
    // The mesh box is in mesh space, so the object's matrix carries it into the world.
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

Matrix4x4 Renderer::localToWorldMatrix() const {
    return transform()->localToWorldMatrix();
}

void Renderer::OnEnable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Add(*this);
}

void Renderer::OnDisable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Remove(*this);
}

}  // namespace snip
