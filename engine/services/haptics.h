#pragma once
// The device's haptics engine: plays named patterns and records each one with its time and frame,
// in memory and as JSON lines in haptics.jsonl in the data folder. The game's own haptics switch
// is the caller's business; "haptics.supported" false models a device without a motor.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/service_record.h"

namespace snip {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    /// The device's default vibration.
    Default,
    /// The plain vibration.
    Vibrate,
};

struct HapticEvent {
    HapticPattern pattern = HapticPattern::Selection;
    /// Unscaled game seconds and frame number of the play.
    double time = 0.0;
    int64_t frame = 0;
};

class Haptics final : public WorldSystem {
  public:
    /// How many recent plays stay in memory (the file keeps them all); counts are never trimmed.
    /// The tools pulse every frame, so a long session would otherwise hold tens of thousands.
    static constexpr size_t kMemoryLimit = 1000;

    /// The service of the current world.
    static Haptics& DefaultInstance();
    /// "selection", "success", "warning", "failure", "light_impact", "medium_impact",
    /// "heavy_impact", "default", "vibrate".
    static const char* Name(HapticPattern pattern);

    /// Plays and records `pattern`; false (nothing recorded) on a device without haptics.
    bool Play(HapticPattern pattern);

    /// Recent plays, oldest first: at least the last kMemoryLimit (older ones are trimmed).
    const std::vector<HapticEvent>& Played() const { return played; }
    /// Plays of one pattern, and of all, since the service was made.
    int64_t Count(HapticPattern pattern) const { return counts[static_cast<size_t>(pattern)]; }
    int64_t TotalCount() const { return total; }

  private:
    std::vector<HapticEvent> played;
    std::array<int64_t, 9> counts{};
    int64_t total = 0;
    JsonLinesFile file{"haptics.jsonl"};
};

}  // namespace snip
