/*
 * Builds a game object around its transform and connects later components to the world. The object
 * owns its components, and Attach is the step where a new one gets its owner and, if it is a
 * behaviour, is registered and then refreshed or queued.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace snip {

GameObject::GameObject(World* world, Scene* scene, std::string objectName, std::unique_ptr<Transform> t)
    : ownerWorld(world), ownerScene(scene) {
    name = std::move(objectName);
    t->owner = this;
    transformComponent = t.get();
    components.push_back(std::move(t));
}

// Members are still alive while this body runs, so a dying behaviour can reach the world through
// its object.
GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform, added first, goes last.
    while (!components.empty()) components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough: an active child under an inactive parent gives false.
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (!g->activeFlag) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeFlag == value) return;
    activeFlag = value;
    // Runs after the flag is written, so activeInHierarchy() already gives the new answer.
    if (ownerWorld) ownerWorld->Refresh(*this);
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transformComponent ? transformComponent->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

std::vector<Component*> GameObject::AllComponents() const {
    std::vector<Component*> out;
    out.reserve(components.size());
    for (const auto& c : components) out.push_back(c.get());
    return out;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    Component* raw = c.get();
    components.push_back(std::move(c));
    StructureChanged();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        if (!ownerWorld) return;
        ownerWorld->RegisterBehaviour(*b);
        // While a build is in progress, the object is queued and the refresh of its new behaviour
        // is put off.
        if (ownerWorld->buildDepth > 0) {
            ownerWorld->pendingAwake.push_back(Handle<GameObject>(this));
        } else {
            ownerWorld->RefreshBehaviour(*b, activeInHierarchy());
        }
    }
}

}  // namespace snip
