#pragma once
// A named thing in a scene: owns its transform and its components. Made by the world
// (World::CreateGameObject), destroyed by World::Destroy at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/transform.h"

namespace snip {

class Scene;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    Transform* transform() const { return transformComponent; }
    /// The scene that owns this object.
    Scene* scene() const { return ownerScene; }
    World* world() const { return ownerWorld; }

    std::string tag = "Untagged";
    /// Physics layer, 0..31.
    int layer = 0;
    bool CompareTag(const std::string& t) const { return tag == t; }

    /// The object's own active flag.
    bool activeSelf() const { return activeFlag; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const;
    /// Activates or deactivates this object and so its whole hierarchy.
    void SetActive(bool value);
    /// True between World::Destroy and the end of the frame that removes it.
    bool IsPendingDestroy() const { return pendingDestroy; }

    /// Adds a component; on an active object a behaviour is awoken and enabled at once and
    /// starts at the beginning of the next frame. Returns a pointer valid for this call.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        static_assert(!std::is_base_of_v<Transform, T>, "an object has one transform, made with the object");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    /// First component of type T on this object (any state), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->pendingDestroy)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (!c->pendingDestroy)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Calls fn on each T of this object, as GetComponents would list them, without the list.
    /// fn must not add or remove components.
    template <typename T, typename Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& c : components)
            if (!c->pendingDestroy)
                if (auto* t = ComponentCast<T>(c.get())) fn(t);
    }
    /// First T on this object or its descendants, depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < transformComponent->childCount(); ++i)
            if (T* t = transformComponent->GetChild(i)->gameObject()->template GetComponentInChildren<T>(
                    includeInactive))
                return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// First T on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->ParentObject()) {
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    /// Every component in the order added, the transform first. Pointers valid for this call.
    std::vector<Component*> AllComponents() const;

    /// Rises whenever any object anywhere gains a component, has one marked for destruction or
    /// removed, or changes parent: what is found by type on an object or its ancestors can only
    /// change when this does, so lookups done often may keep their answer while it stands.
    static uint64_t StructureVersion() { return structureVersion; }
    static void StructureChanged() { ++structureVersion; }

  private:
    friend class World;
    friend class Scene;
    friend class Transform;
    GameObject(World* world, Scene* scene, std::string objectName, std::unique_ptr<Transform> t);

    void Attach(std::unique_ptr<Component> c);
    GameObject* ParentObject() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (int i = 0; i < transformComponent->childCount(); ++i)
            transformComponent->GetChild(i)->gameObject()->template CollectInChildren<T>(out,
                                                                                         includeInactive);
    }

    static inline uint64_t structureVersion = 1;

    World* ownerWorld = nullptr;
    Scene* ownerScene = nullptr;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;  // [0] is the transform
    bool activeFlag = true;
    bool pendingDestroy = false;
};

/// Shows or hides the object a handle names (a game object, or the object a component sits on);
/// nothing when it is gone.
inline void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}
template <typename C>
requires std::is_base_of_v<Component, C>
void SetActive(const Handle<C>& component, bool active) {
    if (C* c = component.Get()) c->gameObject()->SetActive(active);
}

}  // namespace snip
