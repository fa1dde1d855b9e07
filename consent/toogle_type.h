#pragma once
// The kinds of consent toggle on the consent screens; their names also name the legitimate-
// interest entries of the consent record.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Qorvel::CMP {

enum class ToogleType : int32_t {
    Dedault = 0,
    EnableAllPurposes = 1,
    EnableAllPartners = 2,
    Adjust = 3,
    Firebase = 4,
    GameAnalytics = 5,
    Applovin = 6,
    Google = 7,
    Meta = 8,
    Mintegral = 9,
    Amazon = 10,
    Unity = 11,
    Ironsource = 12,
    DigitalTurbine = 13,
    Liftoff = 14,
    Bidmachine = 15,
    Chartboost = 16,
    Pangle = 17,
    Inmobi = 18,
    Smaato = 19,
    StartIO = 20,
    Tappex = 21,
    Adcolony = 22,
    Verve = 23,
    StoreAndAccessInformation = 24,
    UseLimitedDataToSelectAds = 25,
    CreateProfilesForPersonalizedAds = 26,
    UseProfilesToSelectPersonalizedAds = 27,
    CreateProfilesToPersonalizeContent = 28,
    UseProfilesToSelectPersonalizedContent = 29,
    MeasureAdvertisingPerfomance = 30,
    MeasureContentPerfomance = 31,
    UnderstandAudiencesThroughStatistics = 32,
    DevelopAndImproveServices = 33,
    UseLimitedDataToSelectContent = 34,
    VendorLegitimateInterest = 35,
};

/// The value's name as written above ("MeasureAdvertisingPerfomance"); empty for a number that
/// names no value.
std::string_view ToogleTypeName(ToogleType type);
/// The value named `name` exactly; none for any other text.
std::optional<ToogleType> ToogleTypeFromName(std::string_view name);

}  // namespace Qorvel::CMP
