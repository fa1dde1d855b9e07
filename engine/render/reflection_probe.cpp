/*
 * Numbers capture requests with a counter and keeps the probe listed in its render world between
 * enable and disable.
 */
#include "engine/render/reflection_probe.h"

#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace snip {

ReflectionProbe::~ReflectionProbe() = default;

int ReflectionProbe::RenderProbe() {
    return ++requests;
}

Bounds ReflectionProbe::bounds() const {
    // Only the position comes from the transform: turning or scaling the object leaves the box
    // unchanged.
    return Bounds(transform()->position() + center, size);
}

void ReflectionProbe::OnEnable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Add(*this);
}

void ReflectionProbe::OnDisable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Remove(*this);
}

}  // namespace snip
