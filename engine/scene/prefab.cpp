/*
 * Runs a prefab's builder between BeginBuild and EndBuild, then parents and places the resulting
 * root before the build closes. The public overloads only choose the world and the optional pose;
 * Build does the work and reports failures as a logged error and null.
 */
#include "engine/scene/prefab.h"

#include <exception>
#include <optional>

#include "engine/core/log.h"

namespace snip {
namespace {

World* WorldOf(Transform* parent) {
    if (parent && parent->gameObject()) return parent->gameObject()->world();
    return World::Current();
}

GameObject* Build(World& world, const Prefab& prefab, Transform* parent,
                  const std::optional<std::pair<Vector3, Quaternion>>& pose) {
    if (!prefab.IsValid()) {
        Log::Error("Instantiate: the prefab '" + prefab.name + "' has no builder");
        return nullptr;
    }
    // The builder and the waking objects run arbitrary code that may destroy the parent or the
    // root, so both are held by handle and looked up again before use.
    Handle<Transform> parentHandle(parent);
    Handle<GameObject> made;
    bool builtOne = false;
    bool failed = false;
    world.BeginBuild();
    try {
        made = Handle<GameObject>(prefab.builder(world, parent));
        // Remembers that a root existed, so one destroyed later, while waking, is not reported as
        // "made no object".
        builtOne = static_cast<bool>(made);
    } catch (const std::exception& e) {
        // Exceptions stop here so that EndBuild below still runs and the world is not left in
        // build mode.
        Log::Error("Instantiate: building '" + prefab.name + "' failed: " + e.what());
        failed = true;
    } catch (...) {
        Log::Error("Instantiate: building '" + prefab.name + "' failed");
        failed = true;
    }
    if (GameObject* g = made.Get()) {
        // A builder that made its root elsewhere is still put where it was asked for.
        if (Transform* p = parentHandle.Get(); p && g->transform()->parent() != p) g->transform()->SetParent(p, false);
        // Comes after the reparenting, which could otherwise move the root away from the requested
        // world pose.
        if (pose) g->transform()->SetPositionAndRotation(pose->first, pose->second);
    }
    world.EndBuild();
    if (!builtOne) {
        if (!failed) Log::Error("Instantiate: the prefab '" + prefab.name + "' made no object");
        return nullptr;
    }
    // Null without an error when the root was destroyed during EndBuild.
    return made.Get();
}

}  // namespace

GameObject* Instantiate(World& world, const Prefab& prefab, Transform* parent) {
    return Build(world, prefab, parent, std::nullopt);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    World* w = WorldOf(parent);
    if (!w) {
        Log::Error("Instantiate needs a world");
        return nullptr;
    }
    return Build(*w, prefab, parent, std::nullopt);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    World* w = WorldOf(parent);
    if (!w) {
        Log::Error("Instantiate needs a world");
        return nullptr;
    }
    return Build(*w, prefab, parent, std::make_pair(position, rotation));
}

}  // namespace snip
