#pragma once
// Ad counters since the last level-start report: what was asked for, shown and closed, and per
// rewarded-video name what was called, shown and completed. The mediation instances count; the
// level-start report sends the counters and starts a fresh record.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/json_fields.h"

namespace Qorvel {

struct RewardedVideoData {
    std::string rewardedVideoName;
    int32_t rewardedVideoCalled = 0;
    int32_t rewardedVideoShow = 0;
    int32_t rewardedVideoComplete = 0;
    SNIP_JSON_FIELDS(RewardedVideoData, rewardedVideoName, rewardedVideoCalled, rewardedVideoShow,
                     rewardedVideoComplete)
};

struct AdsLevelInfoModel {
    /// Interstitial requests without a name.
    int32_t interstitialCalled = 0;
    int32_t interstitialsShow = 0;
    int32_t interstitialsComplete = 0;
    /// One record per distinct name, in the order the names first appeared.
    std::vector<RewardedVideoData> rewardedVideoData;
    SNIP_JSON_FIELDS(AdsLevelInfoModel, interstitialCalled, interstitialsShow, interstitialsComplete,
                     rewardedVideoData)

    /// The record named `name`, made (with zero counts) when missing. Valid until the list changes.
    RewardedVideoData& RecordFor(const std::string& name);
    /// The record named `name`, or null.
    RewardedVideoData* Find(const std::string& name);
};

}  // namespace Qorvel
