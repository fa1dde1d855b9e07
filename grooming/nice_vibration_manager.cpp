/*
 * Gates haptic pulses behind a player setting. Awake claims the shared Instance, fills in the game
 * data and touches the haptics system. The public triggers only choose a pattern and pass it to
 * Trigger, which checks the data, then the switch, then the world before it plays anything.
 */
#include "grooming/nice_vibration_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data_assets.h"

namespace snipwell {

void NiceVibrationManager::Awake() {
    if (!Instance) Instance = this;
    // Trigger does not repeat this lookup: if it yields nothing, haptics stay off until data is
    // assigned from outside.
    if (!data) data = DataAssets::Get<GameData>(GameData::kAssetName);
    // The engine is made on first use; making it here keeps the first pulse of a level as cheap
    // as the rest.
    if (snip::World* w = gameObject()->world()) w->GetSystem<snip::Haptics>();
}

void NiceVibrationManager::Trigger(snip::HapticPattern pattern) {
    if (!data) {
        // Tools may pulse on every frame, so the flag limits a missing asset to one warning per
        // component.
        if (!warnedNoData) {
            snip::Log::Warning("NiceVibrationManager on '" + gameObject()->name +
                               "' has no game data; haptics stay off");
            warnedNoData = true;
        }
        return;
    }
    if (!data->MyData.Haptic) return;
    // An object without a world has no haptics system to ask, so its pulse is dropped.
    if (snip::World* w = gameObject()->world()) w->GetSystem<snip::Haptics>().Play(pattern);
}

void NiceVibrationManager::TriggerSelection() {
    Trigger(snip::HapticPattern::Selection);
}
void NiceVibrationManager::TriggerSuccess() {
    Trigger(snip::HapticPattern::Success);
}
void NiceVibrationManager::TriggerWarning() {
    Trigger(snip::HapticPattern::Warning);
}
void NiceVibrationManager::TriggerFailure() {
    Trigger(snip::HapticPattern::Failure);
}
void NiceVibrationManager::TriggerLightImpact() {
    Trigger(snip::HapticPattern::LightImpact);
}
void NiceVibrationManager::TriggerMediumImpact() {
    Trigger(snip::HapticPattern::MediumImpact);
}
void NiceVibrationManager::TriggerHeavyImpact() {
    Trigger(snip::HapticPattern::HeavyImpact);
}
void NiceVibrationManager::TriggerDefault() {
    Trigger(snip::HapticPattern::Default);
}
void NiceVibrationManager::TriggerVibrate() {
    Trigger(snip::HapticPattern::Vibrate);
}

}  // namespace snipwell
