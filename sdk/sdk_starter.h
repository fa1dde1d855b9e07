#pragma once
// Brings up the SDK once consent is settled: while the splash scene loads in the background,
// the intro plays for four seconds; then the SDK object wakes, is kept across scene changes and
// the splash scene may appear. The component sits disabled in the first scene until the consent
// step enables it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/scene/async_operation.h"

namespace Qorvel {

class SDKStarter : public snip::Behaviour {
  public:
    /// How long the intro plays, in seconds.
    static constexpr float kIntroSeconds = 4.0f;
    /// Build index of the splash scene.
    static constexpr int kSplashScene = 1;

    /// The object holding every SDK component; inactive in the scene until the intro ends.
    snip::Handle<snip::GameObject> qorvelSDK;
    /// The intro object.
    snip::Handle<snip::GameObject> intro;
    /// The splash scene's load, held until the SDK is up.
    snip::AsyncOperation asyncOperation;

    void Start() override;

  private:
    snip::Routine IeStartSDK();
};

}  // namespace Qorvel
