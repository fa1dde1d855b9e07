/*
 * Picks the recorded plays whose clip name matches exactly, as copies in recorded order.
 */
#include "engine/audio/audio_backend.h"

namespace snip {

std::vector<AudioPlayRecord> NullAudioBackend::PlaysOf(const std::string& clip) const {
    std::vector<AudioPlayRecord> out;
    for (const auto& p : plays)
        if (p.clip == clip) out.push_back(p);
    return out;
}

}  // namespace snip
