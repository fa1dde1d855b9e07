#pragma once
// The log lines of the revenue segments, one set per instance index (0 default, 1 medium, 2 high);
// any other index gives an empty line. Where the line would name an ad unit, callers pass a label
// instead (UnitLabel), since unit identifiers are never logged.

#include <string>

namespace Qorvel {

/// What an instance loads.
enum class AdType { Interstitial = 0, RewardedVideo = 1 };
/// "Interstitial" or "RewardedVideo".
const char* AdTypeName(AdType type);

/// Shortest decimal text that reads back as the same number ("0.002", "8").
std::string FormatNumber(double value);

/// Words that stand for an ad unit in logs: "interstitial unit", "rewarded video unit".
std::string UnitLabel(AdType type);
/// The same with the segment word first: "medium interstitial unit"; "ad unit" for an unknown index.
std::string UnitLabel(int instanceIndex, AdType type);

class MonetizationSegmentationLogs {
  public:
    /// "Segmentation: Loading default interstitial", ...
    static std::string LoadingInterstitial(int instanceIndex);
    /// "Segmentation: Loading default rewarded video", ...
    static std::string LoadingRewarded(int instanceIndex);
    /// "Segmentation: Default {0} was loaded, type: {1}, {2}, Estimated Revenue: {3}".
    static std::string Loaded(int instanceIndex, const std::string& unitLabel, AdType type,
                              const std::string& networkName, double revenue);
    /// "Segmentation: Default {0} was not loaded, type: {1}, no fill, retrying in {2}, attempt #{3}"
    /// (medium and high have two blanks before "no fill").
    static std::string NotLoaded(int instanceIndex, const std::string& unitLabel, AdType type,
                                 double delaySeconds, int attempt);
    /// "default", "medium", "high"; empty for any other index.
    static const char* SegmentWord(int instanceIndex);
};

}  // namespace Qorvel
