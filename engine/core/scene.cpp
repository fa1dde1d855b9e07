/*
 * Lists the scene's objects as plain pointers, in the order of `objects`, and finds a root's place
 * among the roots.
 */
#include "engine/core/scene.h"

namespace snip {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& g : objects)
        if (!g->transform()->parent()) out.push_back(g.get());
    return out;
}

int Scene::RootIndexOf(const GameObject* g) const {
    int index = 0;
    for (const auto& o : objects) {
        // Children do not advance the index: for root A, child B, root C, C gets 1 and B gets -1.
        if (o->transform()->parent()) continue;
        if (o.get() == g) return index;
        ++index;
    }
    return -1;
}

std::vector<GameObject*> Scene::AllGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (const auto& g : objects) out.push_back(g.get());
    return out;
}

}  // namespace snip
