#include "sdk/playtime_calculator.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"

namespace Qorvel {
namespace {

// The stored counter as a whole number of sessions; anything a float cannot hold exactly, or no
// number at all, is damage and counts as no session yet.
int32_t StoredSessions() {
    if (!snip::PlayerPrefs::HasKey(PlaytimeCalculator::kSessionKey)) return 0;
    const float stored =
        snip::PlayerPrefs::GetFloat(PlaytimeCalculator::kSessionKey, std::numeric_limits<float>::quiet_NaN());
    if (!std::isfinite(stored) || stored < 0.0f ||
        stored > static_cast<float>(PlaytimeCalculator::kMaxSessionNumber)) {
        snip::Log::Warning(std::string("PlaytimeCalculator: the stored \"") +
                           PlaytimeCalculator::kSessionKey +
                           "\" is no usable session count; counting from 0");
        return 0;
    }
    return static_cast<int32_t>(stored);
}

}  // namespace

PlayStamp PlayStamp::Now() {
    return PlayStamp{snip::WallClock::UtcNow(), snip::WallClock::MonotonicNow()};
}

double SecondsBetween(const std::optional<PlayStamp>& from, const std::optional<PlayStamp>& to) {
    if (!from || !to) return 0.0;
    return to->monotonic - from->monotonic;
}

void PlaytimeCalculator::Start() {
    settings = QorvelSDKSettings::Load();
    if (!settings->AdjustBasic) {
        gameObject()->world()->Destroy(this);
        return;
    }
    sessionNumber = StoredSessions() + 1;
    snip::PlayerPrefs::SetFloat(kSessionKey, static_cast<float>(sessionNumber));
    sessionStartDateTime = PlayStamp::Now();
    isCalculatingTimer = true;
}

void PlaytimeCalculator::OnApplicationFocus(bool focused) {
    isCalculatingTimer = focused;
    if (!focused) {
        OutOfFocusDateTime = PlayStamp::Now();
        return;
    }
    InFocusDateTime = PlayStamp::Now();
    FocusStep();
}

void PlaytimeCalculator::OnDestroy() {
    FocusStep();
}

void PlaytimeCalculator::FocusStep() {
    if (!OutOfFocusDateTime || !InFocusDateTime || !isOnFocusFromAds) return;
    isOnFocusFromAds = false;
    // At the end of a run the focus may still be away: the last return came before the last
    // leave, and that span is no time away at all.
    const double away = SecondsBetween(OutOfFocusDateTime, InFocusDateTime);
    if (away < 0.0) return;
    currentTotalSessionTime += away;
    currentTotalAdsTime += away;
    if (away > kNewSessionAfterSeconds) {
        currentTotalSessionTime = 0.0;
        ++sessionNumber;
    }
}

void PlaytimeCalculator::ResetStatics() {
    isCalculatingTimer = false;
    sessionNumber = 0;
    currentTotalSessionTime = 0.0;
    currentTotalAdsTime = 0.0;
    notLevelTotalTime = 0.0;
    levelStartDateTime.reset();
    levelEndDateTime.reset();
    sessionStartDateTime.reset();
    adStartDateTime.reset();
    adFinishDateTime.reset();
    isOnFocusFromAds = false;
}

}  // namespace Qorvel
