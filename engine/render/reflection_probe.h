#pragma once
// A reflection probe: a box around its object whose surroundings reflective materials show. The
// game asks for a fresh capture at every level load; the desktop renderer captures when it sees
// renderCount rise, headless runs only count the requests.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace snip {

class ReflectionProbe final : public Behaviour {
  public:
    ReflectionProbe() = default;
    ~ReflectionProbe() override;

    /// Box of influence, relative to the object's position.
    Vector3 center{0, 0, 0};
    Vector3 size{10, 10, 10};
    float intensity = 1.0f;
    /// Edge of the captured cube faces in pixels.
    int resolution = 128;

    /// Asks for a new capture; returns the request number (1 for the first). Requests on a
    /// disabled probe or an inactive object are still counted and served once it is live.
    int RenderProbe();
    /// True once request `renderId` has been captured; headless captures finish at once.
    bool IsFinishedRendering(int renderId) const { return renderId >= 1 && renderId <= requests; }
    /// Number of capture requests so far.
    int renderCount() const { return requests; }
    /// The box of influence in world space.
    Bounds bounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int requests = 0;
};

}  // namespace snip
