/*
 * These functions turn a segment index, an ad type and a few numbers into log text and keep no
 * state. The line builders check the index first and return an empty string outside 0 to 2, then
 * join the segment word, the caller's label and the formatted numbers. That range is repeated in
 * both word tables and in each builder's check, so a new segment means changing them all.
 */
#include "sdk/monetization_segmentation_logs.h"

#include <charconv>
#include <cmath>

namespace Qorvel {
namespace {

// Must stay in step with SegmentWord; this form opens a sentence, the other stands inside one.
const char* CapitalWord(int index) {
    switch (index) {
        case 0:
            return "Default";
        case 1:
            return "Medium";
        case 2:
            return "High";
        default:
            return "";
    }
}

}  // namespace

const char* AdTypeName(AdType type) {
    return type == AdType::RewardedVideo ? "RewardedVideo" : "Interstitial";
}

std::string FormatNumber(double value) {
    // Handled first because to_chars would write these as "inf" and "nan".
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    // The output ignores the locale and has no terminating zero, hence the string built from the
    // range. The shorter notation wins, so 100000 becomes "1e+05".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

std::string UnitLabel(AdType type) {
    return type == AdType::RewardedVideo ? "rewarded video unit" : "interstitial unit";
}

std::string UnitLabel(int instanceIndex, AdType type) {
    const std::string word = MonetizationSegmentationLogs::SegmentWord(instanceIndex);
    // Without this check the label would begin with a blank.
    if (word.empty()) return "ad unit";
    return word + " " + UnitLabel(type);
}

const char* MonetizationSegmentationLogs::SegmentWord(int index) {
    switch (index) {
        case 0:
            return "default";
        case 1:
            return "medium";
        case 2:
            return "high";
        default:
            return "";
    }
}

std::string MonetizationSegmentationLogs::LoadingInterstitial(int index) {
    if (index < 0 || index > 2) return "";
    return std::string("Segmentation: Loading ") + SegmentWord(index) + " interstitial";
}

std::string MonetizationSegmentationLogs::LoadingRewarded(int index) {
    if (index < 0 || index > 2) return "";
    return std::string("Segmentation: Loading ") + SegmentWord(index) + " rewarded video";
}

std::string MonetizationSegmentationLogs::Loaded(int index, const std::string& unitLabel, AdType type,
                                                 const std::string& networkName, double revenue) {
    if (index < 0 || index > 2) return "";
    // The segment word is added here, so a label without one reads best: index 1 with
    // "interstitial unit" gives "Segmentation: Medium interstitial unit was loaded".
    return std::string("Segmentation: ") + CapitalWord(index) + " " + unitLabel +
           " was loaded, type: " + AdTypeName(type) + ", " + networkName +
           ", Estimated Revenue: " + FormatNumber(revenue);
}

std::string MonetizationSegmentationLogs::NotLoaded(int index, const std::string& unitLabel, AdType type,
                                                    double delaySeconds, int attempt) {
    if (index < 0 || index > 2) return "";
    // The medium and high lines have always carried two blanks here; log readers match on them.
    const char* gap = index == 0 ? " " : "  ";
    // The delay is printed without a unit: index 0, 8 seconds and attempt 3 end in "no fill,
    // retrying in 8, attempt #3".
    return std::string("Segmentation: ") + CapitalWord(index) + " " + unitLabel +
           " was not loaded, type: " + AdTypeName(type) + "," + gap + "no fill, retrying in " +
           FormatNumber(delaySeconds) + ", attempt #" + std::to_string(attempt);
}

}  // namespace Qorvel
