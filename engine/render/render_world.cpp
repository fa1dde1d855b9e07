/*
 * Keeps one list of handles per kind of component. The Add and Remove overloads only pick the
 * list, and two shared templates do the work. The stills are a separate queue that AddStill fills
 * and TakeStills empties.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/renderer.h"

namespace snip {
namespace {

template <typename T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
    Handle<T> h(&item);
    // A linear search keeps each component in the list at most once, so a repeated Add leaves its
    // place unchanged.
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

template <typename T>
void RemoveAll(std::vector<Handle<T>>& list, T& item) {
    const ObjectId id = item.Id();
    // Handles that have gone null are dropped along with the match, and the rest keep their order.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Handle<T>& h) { return h.Id() == id || !h; }),
        list.end());
}

}  // namespace

void RenderWorld::Add(Renderer& r) {
    AddOnce(renderers, r);
}
void RenderWorld::Remove(Renderer& r) {
    RemoveAll(renderers, r);
}
void RenderWorld::Add(Camera& c) {
    AddOnce(cameras, c);
}
void RenderWorld::Remove(Camera& c) {
    RemoveAll(cameras, c);
}
void RenderWorld::Add(Light& l) {
    AddOnce(lights, l);
}
void RenderWorld::Remove(Light& l) {
    RemoveAll(lights, l);
}
void RenderWorld::Add(ReflectionProbe& p) {
    AddOnce(probes, p);
}
void RenderWorld::Remove(ReflectionProbe& p) {
    RemoveAll(probes, p);
}

void RenderWorld::AddStill(Camera& c) {
    AddOnce(stills, c);
}

std::vector<Handle<Camera>> RenderWorld::TakeStills() {
    std::vector<Handle<Camera>> out;
    for (const Handle<Camera>& h : stills)
        if (h) out.push_back(h);
    stills.clear();
    return out;
}

RenderWorld* RenderWorld::Of(const Component& c) {
    // A component without an object gives null, like an object without a world.
    GameObject* g = c.gameObject();
    World* w = g ? g->world() : nullptr;
    return w ? &w->GetSystem<RenderWorld>() : nullptr;
}

}  // namespace snip
