#pragma once
// The game's haptic feedback, a scene singleton reached through Instance. Every trigger plays
// its pattern on the device's haptics engine only while the player's Haptic switch is on, read
// at every call, so the per-frame pulses of the tools stop the moment the switch goes off.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/haptics.h"
#include "game/game_data.h"

namespace snipwell {

class NiceVibrationManager : public snip::Behaviour {
  public:
    /// The first manager made that still exists; a second one leaves it in place, and once it is
    /// destroyed the handle reads as none until another manager wakes.
    static inline snip::Handle<NiceVibrationManager> Instance;

    /// The game data holding the Haptic switch; filled from DataAssets on Awake when unset.
    std::shared_ptr<GameData> data;

    /// Takes Instance when it is empty and brings up the world's haptics engine.
    void Awake() override;

    /// Each plays its pattern with Haptic on, and does nothing otherwise.
    void TriggerSelection();
    void TriggerSuccess();
    void TriggerWarning();
    void TriggerFailure();
    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();
    /// The device's default vibration.
    void TriggerDefault();
    /// The plain vibration.
    void TriggerVibrate();

  private:
    void Trigger(snip::HapticPattern pattern);

    bool warnedNoData = false;
};

}  // namespace snipwell
