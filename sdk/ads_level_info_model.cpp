/*
 * Finds rewarded-video counters by name with a linear search and adds a record the first time a
 * name is asked for.
 */
#include "sdk/ads_level_info_model.h"

namespace Qorvel {

RewardedVideoData* AdsLevelInfoModel::Find(const std::string& name) {
    for (RewardedVideoData& d : rewardedVideoData)
        if (d.rewardedVideoName == name) return &d;
    return nullptr;
}

RewardedVideoData& AdsLevelInfoModel::RecordFor(const std::string& name) {
    if (RewardedVideoData* d = Find(name)) return *d;
    RewardedVideoData fresh;
    fresh.rewardedVideoName = name;
    // Growing the vector can move every record, so references from earlier calls must not be kept
    // across a new name.
    rewardedVideoData.push_back(std::move(fresh));
    return rewardedVideoData.back();
}

}  // namespace Qorvel
