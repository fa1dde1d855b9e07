/*
 * Maps toggle kinds to their names and back through one table, where a name's position is the
 * kind's number, so a new kind needs its entry at that same position.
 */
#include "consent/toogle_type.h"

#include <array>

namespace Qorvel::CMP {
namespace {

// By number: the names of 0..35.
constexpr std::array<std::string_view, 36> kNames = {
    "Dedault",
    "EnableAllPurposes",
    "EnableAllPartners",
    "Adjust",
    "Firebase",
    "GameAnalytics",
    "Applovin",
    "Google",
    "Meta",
    "Mintegral",
    "Amazon",
    "Unity",
    "Ironsource",
    "DigitalTurbine",
    "Liftoff",
    "Bidmachine",
    "Chartboost",
    "Pangle",
    "Inmobi",
    "Smaato",
    "StartIO",
    "Tappex",
    "Adcolony",
    "Verve",
    "StoreAndAccessInformation",
    "UseLimitedDataToSelectAds",
    "CreateProfilesForPersonalizedAds",
    "UseProfilesToSelectPersonalizedAds",
    "CreateProfilesToPersonalizeContent",
    "UseProfilesToSelectPersonalizedContent",
    "MeasureAdvertisingPerfomance",
    "MeasureContentPerfomance",
    "UnderstandAudiencesThroughStatistics",
    "DevelopAndImproveServices",
    "UseLimitedDataToSelectContent",
    "VendorLegitimateInterest",
};

}  // namespace

// The view points into a string literal, so it stays valid for the whole run.
std::string_view ToogleTypeName(ToogleType type) {
    const auto i = static_cast<int32_t>(type);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index; 35
    // passes, 36 gives the empty view.
    if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return {};
    return kNames[static_cast<size_t>(i)];
}

std::optional<ToogleType> ToogleTypeFromName(std::string_view name) {
    // Compares case and all: "Google" matches at i = 7, which casts straight to
    // ToogleType::Google.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ToogleType>(i);
    return std::nullopt;
}

}  // namespace Qorvel::CMP
