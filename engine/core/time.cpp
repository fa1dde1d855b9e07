/*
 * Each call looks up the current world anew, so the answers follow whichever world is current and
 * nothing is cached here. Without a world, times and the frame count read 0, while scale, fixed
 * step and screen size fall back to constants and setting the scale does nothing.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace snip {

float Time::deltaTime() {
    World* w = World::Current();
    return w ? w->DeltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    World* w = World::Current();
    return w ? w->UnscaledDeltaTime() : 0.0f;
}
float Time::time() {
    World* w = World::Current();
    // Narrowed to float for callers; on long runs timeAsDouble keeps finer steps.
    return w ? static_cast<float>(w->TimeSeconds()) : 0.0f;
}
double Time::timeAsDouble() {
    World* w = World::Current();
    return w ? w->TimeSeconds() : 0.0;
}
float Time::unscaledTime() {
    World* w = World::Current();
    return w ? static_cast<float>(w->UnscaledTimeSeconds()) : 0.0f;
}
float Time::timeScale() {
    World* w = World::Current();
    return w ? w->TimeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (World* w = World::Current()) w->SetTimeScale(scale);
}
int64_t Time::frameCount() {
    World* w = World::Current();
    return w ? w->FrameCount() : 0;
}
float Time::fixedDeltaTime() {
    World* w = World::Current();
    return w ? w->FixedDeltaTime() : 0.02f;
}

int Screen::width() {
    World* w = World::Current();
    return w ? w->Options().screenWidth : 1080;
}
int Screen::height() {
    World* w = World::Current();
    return w ? w->Options().screenHeight : 1920;
}

}  // namespace snip
