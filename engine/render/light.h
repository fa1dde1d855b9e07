#pragma once
// A light as the desktop renderer reads it: kind, colour, intensity, reach. A directional light
// shines along its object's forward; a spot light from its position along forward.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snip {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
  public:
    Light() = default;
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    /// Reach of point and spot lights in world units.
    float range = 10.0f;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.0f;
    /// Layers this light lights (bit i = layer i).
    int cullingMask = -1;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace snip
