#pragma once
// A camera: perspective or orthographic, looking along its object's forward (+z) with y up, in
// the engine's left-handed space; the transform's scale is ignored. It draws to the logical
// screen (1080 x 1920 unless the world was made otherwise) or, with a targetTexture, to that
// texture, whose size then gives the pixel size and the aspect.
//
// Screen points are in pixels of that target: origin bottom left, y up, as touches are reported;
// their z is the distance in world units in front of the camera (along its forward). Viewport
// points are the same scaled to 0..1. Rays through a point start on the near plane.
//
// For an OpenGL renderer: ProjectionMatrix() * WorldToCameraMatrix() * model takes a world point
// to GL clip space (NDC z in -1..1, x and y as the screen above). WorldToCameraMatrix() flips z
// into GL's right-handed eye space (camera looks down -z there); as that flip mirrors the scene,
// meshes whose front faces wind clockwise (the engine's convention) are front-facing with
// glFrontFace(GL_CW).

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

namespace snip {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
  public:
    Camera() = default;
    ~Camera() override;

    /// The first live camera tagged "MainCamera" of the current world, in the order cameras were
    /// enabled; null when there is none. Valid for this call.
    static Camera* main();
    /// The same for a given world.
    static Camera* main(const World& world);
    /// Every live camera of the current world, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic = false;
    /// Colour the view is cleared to with SolidColor (and behind everything with Skybox).
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// Cameras draw in rising depth order; a higher one draws over a lower one.
    float depth = 0.0f;
    /// Layers this camera draws (bit i = layer i).
    int cullingMask = -1;
    /// Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;

    /// Vertical field of view in degrees, perspective only.
    float fieldOfView() const { return fov; }
    /// Clamped to 0.00001..179 degrees (with a warning line outside).
    void SetFieldOfView(float degrees);
    /// Half the vertical view height in world units, orthographic only.
    float orthographicSize() const { return orthoSize; }
    /// Sizes at or below 0 are ignored with a warning line.
    void SetOrthographicSize(float size);
    float nearClipPlane() const { return nearPlane; }
    /// At least 0.01 (with a warning line below).
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return farPlane; }
    /// Beyond the near plane; the projection keeps at least 0.01 between them.
    void SetFarClipPlane(float distance);
    /// Width over height: the target's unless set by hand.
    float aspect() const;
    /// Fixes the aspect (ignored with a warning line unless above 0) until ResetAspect.
    void SetAspect(float value);
    void ResetAspect() { aspectOverride = 0.0f; }

    /// Size of the target in pixels: the texture's, or the logical screen's.
    int pixelWidth() const;
    int pixelHeight() const;

    /// The ray from the near plane through screen pixel (x, y); z is ignored.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const {
        return ScreenPointToRay(Vector3(screenPoint, 0.0f));
    }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    /// Screen pixel of a world point; z = its distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// WorldToScreenPoint for many points while nothing moves: the pose and the lens read once,
    /// each point then worked out exactly as WorldToScreenPoint does.
    class ScreenProjector {
      public:
        Vector3 operator()(const Vector3& worldPoint) const {
            const Vector3 v = inverseTurn * (worldPoint - position);
            float nx, ny;
            if (orthographic) {
                nx = v.x / (orthoSize * aspect);
                ny = v.y / orthoSize;
            } else {
                // A point in the camera's own plane has no screen position; keep the numbers finite.
                const float z = std::fabs(v.z) < 1e-7f ? std::copysign(1e-7f, v.z) : v.z;
                nx = v.x / (z * tanHalf * aspect);
                ny = v.y / (z * tanHalf);
            }
            return {(nx + 1.0f) * 0.5f * width, (ny + 1.0f) * 0.5f * height, v.z};
        }

      private:
        friend class Camera;
        Quaternion inverseTurn;
        Vector3 position;
        bool orthographic = false;
        float orthoSize = 1.0f, aspect = 1.0f, tanHalf = 1.0f, width = 1.0f, height = 1.0f;
    };
    ScreenProjector Projector() const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    /// The world point at screen pixel (x, y), z world units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    /// Asks for one picture into targetTexture, taken with this camera's pose and settings at the
    /// next frame the desktop draws, also while the camera is disabled or its object inactive (a
    /// still): a disabled camera with a texture keeps showing that picture. Without a
    /// targetTexture it does nothing (with a warning line); headless, nothing is drawn.
    void Render();

    /// World to GL eye space (right-handed, looking down -z), ready for a GL renderer.
    Matrix4x4 WorldToCameraMatrix() const;
    /// GL projection (clip space with NDC z in -1..1) for the current aspect and planes.
    Matrix4x4 ProjectionMatrix() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// Camera-space (left-handed, +z forward) point at normalised device x, y and depth z.
    Vector3 NdcToCameraSpace(float nx, float ny, float z) const;
    float EffectiveFar() const;
    float TanHalfFov() const;

    float fov = 60.0f;
    mutable float tanOfFov = -1.0f, tanHalfFov = 0.0f;  // tan(fov / 2), for the fov it was taken of
    float orthoSize = 5.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float aspectOverride = 0.0f;
};

}  // namespace snip
