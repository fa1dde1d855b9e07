/*
 * Checks the device setting, then records a play in the recent list, in its pattern's counter, in
 * the total and as a line in the file.
 */
#include "engine/services/haptics.h"

#include <cassert>

#include "engine/services/service_settings.h"

namespace snip {

Haptics& Haptics::DefaultInstance() {
    World* w = World::Current();
    assert(w && "Haptics::DefaultInstance needs a world: make a World first");
    return w->GetSystem<Haptics>();
}

// With no default case, a compiler that checks switches can point out a new pattern without a
// name. The final return covers values outside the enum.
const char* Haptics::Name(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "selection";
        case HapticPattern::Success:
            return "success";
        case HapticPattern::Warning:
            return "warning";
        case HapticPattern::Failure:
            return "failure";
        case HapticPattern::LightImpact:
            return "light_impact";
        case HapticPattern::MediumImpact:
            return "medium_impact";
        case HapticPattern::HeavyImpact:
            return "heavy_impact";
        case HapticPattern::Default:
            return "default";
        case HapticPattern::Vibrate:
            return "vibrate";
    }
    return "selection";
}

// At 20000 entries the list is cut to the newest 10000 before the new one goes in, so it holds
// 10001 after a trim. Erasing one entry per play would shift the whole vector each time.
bool Haptics::Play(HapticPattern pattern) {
    if (!ServiceSettings::Get<bool>("haptics", "supported", true)) return false;
    HapticEvent e{pattern, world ? world->UnscaledTimeSeconds() : 0.0, world ? world->FrameCount() : 0};
    // The tools pulse every frame: trim in large steps so memory stays bounded and cheap.
    if (played.size() >= 2 * kMemoryLimit)
        played.erase(played.begin(), played.end() - static_cast<std::ptrdiff_t>(kMemoryLimit));
    played.push_back(e);
    // The enum value is the index, so `counts` needs a slot for each pattern.
    ++counts[static_cast<size_t>(pattern)];
    ++total;
    file.Append({{"time", e.time}, {"frame", e.frame}, {"pattern", Name(pattern)}});
    return true;
}

}  // namespace snip
