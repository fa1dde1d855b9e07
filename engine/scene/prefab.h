#pragma once
// Templates as code: a prefab is a name and a builder that makes the object (with its children
// and components, fields set) under a parent. Instantiate runs the builder with Awake held back,
// so every field is set before any Awake, as with a saved template.

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace snip {

struct Prefab {
    /// Makes the template's root object under `parent` (null: at the scene root) and returns it.
    using Builder = std::function<GameObject*(World&, Transform* parent)>;

    std::string name;
    Builder builder;

    /// True when the prefab can build something.
    bool IsValid() const { return static_cast<bool>(builder); }
};

/// Makes an instance of `prefab` under `parent` (its world, else World::Current()), in the active
/// scene or the parent's. Returns the root (valid for this call), or null with an error when the
/// prefab is empty or its builder made nothing.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// The same, then places the root at world `position` and `rotation` before it wakes.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// The same in a given world.
GameObject* Instantiate(World& world, const Prefab& prefab, Transform* parent = nullptr);

}  // namespace snip
