/*
 * Names the numeric ids that stand for partners and purposes in the consent record and the
 * published consent string. The vendor ids let iab_tcf_keys.cpp turn a partner's name into a
 * number, so a changed value would move that partner's legitimate interest to another vendor's
 * place.
 */
#pragma once
// The framework's ids of the partners and purposes the consent record talks about.

#include <cstdint>

namespace Qorvel::CMP {

struct ConsentIDs {
    // Vendors, in the order the record lists them.
    static constexpr int32_t Adjust = 597;
    // Stands for both "Firebase" and "Google" in VendorIdOfPartner, so the two share one place in
    // the string.
    static constexpr int32_t Google = 755;
    static constexpr int32_t Applovin = 1301;
    static constexpr int32_t Facebook = 89;
    static constexpr int32_t Amazon = 793;
    static constexpr int32_t Unity = 1697;
    static constexpr int32_t IronSource = 2878;
    static constexpr int32_t DigitalTurbine = 262;
    static constexpr int32_t Liftoff = 667;
    static constexpr int32_t Bidmachine = 736;
    // The highest vendor id here: when it is consented, the published vendor list is at least 2898
    // characters long, one per id.
    static constexpr int32_t Chartboost = 2898;
    static constexpr int32_t Pangle = 986;
    static constexpr int32_t Inmobi = 333;
    static constexpr int32_t Smaato = 82;
    static constexpr int32_t Adcolony = 458;
    static constexpr int32_t Verve = 512;
    static constexpr int32_t Tappex = 628;
    static constexpr int32_t StartIO = 1216;
    static constexpr int32_t Mintegral = 867;

    // Purposes.
    static constexpr int32_t StoreAndAccessInformation = 1;
    static constexpr int32_t UseLimitedDataToSelectAds = 2;
    static constexpr int32_t CreateProfilesForPersonalizedAds = 3;
    static constexpr int32_t UseProfilesToSelectPersonalizedAds = 4;
    static constexpr int32_t CreateProfilesToPersonalizeContent = 5;
    static constexpr int32_t UseProfilesToSelectPersonalizedContent = 6;
    static constexpr int32_t MeasureAdvertisingPerformance = 7;
    static constexpr int32_t MeasureContentPerformance = 8;
    static constexpr int32_t UnderstandAudiencesThroughStatistics = 9;
    static constexpr int32_t DevelopAndImproveServices = 10;
    static constexpr int32_t UseLimitedDataToSelectContent = 11;

    // Features.
    static constexpr int32_t MatchAndCombineData = 1;
};

}  // namespace Qorvel::CMP
