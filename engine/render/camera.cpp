/*
 * Registers cameras with their world's RenderWorld and converts points between world space, screen
 * pixels, viewport fractions and GL clip space. Enabling and disabling a camera adds and removes
 * it there, and the static lookups read that system's camera list. Screen-to-world conversions go
 * through NdcToCameraSpace and then the transform's pose, world-to-screen ones through a
 * ScreenProjector, and the viewport variants scale to or from pixels around those. Pixel size, and
 * the aspect unless it is overridden, come from targetTexture when set, otherwise from the world's
 * options.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_world.h"

namespace snip {
namespace {

std::string OwnerName(const Camera& c) {
    return c.gameObject() ? c.gameObject()->name : std::string("?");
}

}  // namespace

Camera::~Camera() = default;

Camera* Camera::main() {
    World* w = World::Current();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(const World& world) {
    RenderWorld* rw = world.FindSystem<RenderWorld>();
    if (!rw) return nullptr;
    for (const Handle<Camera>& h : rw->Cameras()) {
        Camera* c = h.Get();
        // The list holds handles, so each is resolved and checked for null before its tag is read.
        if (c && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    RenderWorld* rw = w ? w->FindSystem<RenderWorld>() : nullptr;
    if (!rw) return out;
    for (const Handle<Camera>& h : rw->Cameras())
        if (Camera* c = h.Get()) out.push_back(c);
    return out;
}

int Camera::allCamerasCount() {
    // Counts by building the whole list, so handles that resolve to null are left out, as in
    // allCameras.
    return static_cast<int>(allCameras().size());
}

void Camera::OnEnable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Add(*this);
}

void Camera::OnDisable() {
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->Remove(*this);
}

void Camera::Render() {
    if (!targetTexture) {
        Log::Warning("Camera '" + OwnerName(*this) + "': Render needs a targetTexture; nothing is drawn");
        return;
    }
    // Only queues the request with the RenderWorld; no drawing happens inside this call.
    if (RenderWorld* rw = RenderWorld::Of(*this)) rw->AddStill(*this);
}

// ---------------------------------------------------------------- settings

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails both comparisons, also lands in
    // this branch.
    if (!(degrees >= 0.00001f && degrees <= 179.0f)) {
        Log::Warning("Camera '" + OwnerName(*this) + "': field of view " + std::to_string(degrees) +
                     " is outside 0.00001..179 degrees; clamped");
        // NaN keeps the current angle because clamping could not give a usable one; 200 becomes
        // 179.
        degrees = std::isnan(degrees) ? fov : math::Clamp(degrees, 0.00001f, 179.0f);
    }
    fov = degrees;
}

void Camera::SetOrthographicSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Warning("Camera '" + OwnerName(*this) + "': orthographic size " + std::to_string(size) +
                     " must be above 0; ignored");
        return;
    }
    orthoSize = size;
}

void Camera::SetNearClipPlane(float distance) {
    // NaN and infinity are replaced by 0.01 here too. The far plane is left alone even if the new
    // near plane passes it; EffectiveFar makes up for that.
    if (!(distance >= 0.01f) || !std::isfinite(distance)) {
        Log::Warning("Camera '" + OwnerName(*this) + "': near plane " + std::to_string(distance) +
                     " is below 0.01; using 0.01");
        distance = 0.01f;
    }
    nearPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!(distance > nearPlane)) {
        Log::Warning("Camera '" + OwnerName(*this) + "': far plane " + std::to_string(distance) +
                     " is not beyond the near plane " + std::to_string(nearPlane));
    }
    // Stored even after the warning, so the near and far planes can be set in either order;
    // ProjectionMatrix reads the value through EffectiveFar.
    farPlane = distance;
}

// Caches the tangent of half the angle, with tanOfFov remembering which fov it belongs to. The
// initial -1 can never equal a real fov, so the first call computes it; a fov of 60 gives
// tan(30°), about 0.577.
float Camera::TanHalfFov() const {
    // Every screen point the bot and the pointer project asks for it.
    if (!(tanOfFov == fov)) tanOfFov = fov, tanHalfFov = std::tan(fov * 0.5f * math::kDeg2Rad);
    return tanHalfFov;
}

float Camera::EffectiveFar() const {
    // With near 0.3 and far 0.2 this returns 0.31. A NaN far plane fails the comparison and gets
    // the same fallback.
    return farPlane > nearPlane + 0.01f ? farPlane : nearPlane + 0.01f;
}

float Camera::aspect() const {
    // Zero means no override; SetAspect accepts only values above 0, so the two cannot be
    // confused.
    if (aspectOverride > 0.0f) return aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Log::Warning("Camera '" + OwnerName(*this) + "': aspect " + std::to_string(value) +
                     " must be above 0; ignored");
        return;
    }
    aspectOverride = value;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width();
    const World* w = gameObject() ? gameObject()->world() : nullptr;
    // The fallback also covers a camera without an object or world, and keeps the divisor in the
    // pixel conversions above 0 when drawing to the screen.
    return w && w->Options().screenWidth > 0 ? w->Options().screenWidth : 1080;
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height();
    const World* w = gameObject() ? gameObject()->world() : nullptr;
    return w && w->Options().screenHeight > 0 ? w->Options().screenHeight : 1920;
}

// ---------------------------------------------------------------- conversions

Vector3 Camera::NdcToCameraSpace(float nx, float ny, float z) const {
    const float a = aspect();
    if (orthographic) return {nx * orthoSize * a, ny * orthoSize, z};
    const float t = TanHalfFov();
    // The visible half height grows with depth: at fov 60 and z 10 the top edge (ny = 1) is at y
    // of about 5.77, and an aspect of 0.5625 puts the right edge at about 3.25.
    return {nx * t * a * z, ny * t * z, z};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    // Maps 0..width to -1..1: pixel 270 of 1080 gives -0.5.
    const float nx = 2.0f * screenPoint.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ny = 2.0f * screenPoint.y / static_cast<float>(pixelHeight()) - 1.0f;
    const Transform* t = transform();
    const Quaternion r = t->rotation();
    const Vector3 nearLocal = NdcToCameraSpace(nx, ny, nearPlane);
    // In perspective the rays fan out from the camera's position, the local origin, so the
    // near-plane point doubles as the direction. Orthographic rays all run parallel to forward.
    const Vector3 dirLocal = orthographic ? math::Forward() : nearLocal;
    return Ray(t->position() + r * nearLocal, r * dirLocal);
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    return ScreenPointToRay(ViewportToScreenPoint(viewportPoint));
}

// Takes a snapshot: a projector already handed out does not follow later changes to the pose, lens
// or target size.
Camera::ScreenProjector Camera::Projector() const {
    ScreenProjector p;
    const Transform* t = transform();
    p.inverseTurn = glm::inverse(t->rotation());
    p.position = t->position();
    p.orthographic = orthographic;
    p.orthoSize = orthoSize;
    p.aspect = aspect();
    if (!orthographic) p.tanHalf = TanHalfFov();
    p.width = static_cast<float>(pixelWidth());
    p.height = static_cast<float>(pixelHeight());
    return p;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return Projector()(worldPoint);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    return ScreenToViewportPoint(WorldToScreenPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const float nx = 2.0f * screenPoint.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ny = 2.0f * screenPoint.y / static_cast<float>(pixelHeight()) - 1.0f;
    const Transform* t = transform();
    // In perspective a z of 0 gives the camera's own position for every pixel, so callers must
    // supply a depth to get distinct points.
    return t->position() + t->rotation() * NdcToCameraSpace(nx, ny, screenPoint.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewportPoint));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    return {screenPoint.x / static_cast<float>(pixelWidth()),
            screenPoint.y / static_cast<float>(pixelHeight()), screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    return {viewportPoint.x * static_cast<float>(pixelWidth()),
            viewportPoint.y * static_cast<float>(pixelHeight()), viewportPoint.z};
}

// ---------------------------------------------------------------- matrices

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's scale out of the view, matching the conversions above, which
    // use only position and rotation.
    const Matrix4x4 cameraToWorld = math::TRS(t->position(), t->rotation(), Vector3(1, 1, 1));
    // GL eye space looks down -z: mirror our forward axis.
    const Matrix4x4 flipZ = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
    // The flip must come after the inverse, since it mirrors camera space and not the world: a
    // point 5 units ahead goes from z = 5 to z = -5.
    return flipZ * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float a = aspect();
    // The gap EffectiveFar guarantees matters here, because both projections divide by far minus
    // near.
    const float farP = EffectiveFar();
    if (orthographic)
        return glm::orthoRH_NO(-orthoSize * a, orthoSize * a, -orthoSize, orthoSize, nearPlane, farP);
    return glm::perspectiveRH_NO(fov * math::kDeg2Rad, a, nearPlane, farP);
}

}  // namespace snip
