/*
 * Keeps each light in its world's RenderWorld list from OnEnable until OnDisable, when a
 * RenderWorld exists.
 */
#include "engine/render/light.h"

#include "engine/render/render_world.h"

namespace snip {

Light::~Light() = default;

void Light::OnEnable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Add(*this);
}

void Light::OnDisable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Remove(*this);
}

}  // namespace snip
