#include "game/level_screens.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace snipwell {

std::vector<ILevelScreens*>& ILevelScreens::Live() {
    static std::vector<ILevelScreens*> live;
    return live;
}

ILevelScreens::ILevelScreens() { Live().push_back(this); }

ILevelScreens::ILevelScreens(const ILevelScreens&) { Live().push_back(this); }

ILevelScreens::~ILevelScreens() {
    std::vector<ILevelScreens*>& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

ILevelScreens* FindLevelScreens(const snip::World& world) {
    // What the search of the world would find on each implementer's object: the object's first
    // implementer, when the object is in this world and active. One such object (the game scene's
    // UI manager) is the answer; with several, the world's order decides, so the world is searched.
    ILevelScreens* found = nullptr;
    for (ILevelScreens* s : ILevelScreens::Live()) {
        const auto* c = dynamic_cast<const snip::Component*>(s);
        const snip::GameObject* g = c ? c->gameObject() : nullptr;
        if (!g || g->world() != &world || !g->activeInHierarchy()) continue;
        ILevelScreens* first = g->GetComponent<ILevelScreens>();
        if (!first || first == found) continue;
        if (found) return world.FindObjectOfType<ILevelScreens>();
        found = first;
    }
    return found;
}

}  // namespace snipwell
