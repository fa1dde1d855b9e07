#pragma once
// A loaded scene: owns its game objects (parents and children alike) in creation order.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace snip {

class Scene {
public:
    Scene(World* world, std::string sceneName, int index) : ownerWorld(world), name(std::move(sceneName)), buildIndex(index) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World* world() const { return ownerWorld; }
    const std::string& Name() const { return name; }
    /// Build index of the scene; -1 for the world's persistent scene.
    int BuildIndex() const { return buildIndex; }

    /// Objects without a parent, in creation order (pointers valid for this call).
    std::vector<GameObject*> GetRootGameObjects() const;
    /// The place of root `g` among GetRootGameObjects, without the list; -1 when it is not one.
    int RootIndexOf(const GameObject* g) const;
    /// Every object of the scene, in creation order (pointers valid for this call).
    std::vector<GameObject*> AllGameObjects() const;
    size_t ObjectCount() const { return objects.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    World* ownerWorld;
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> objects;
};

}  // namespace snip
