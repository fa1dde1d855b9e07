#pragma once
// The game's tuning values that the publisher can change without a new build. Process-wide, they
// start with the compiled defaults below, so every reader works before, during and without a
// fetch; FirebaseRemote overwrites them once a fetch succeeds. Readers read the field they need.
// Main thread only.

#include <cstdint>
#include <string>

namespace snipwell {

class FirebaseRemoteParameters {
  public:
    /// Largest "Level_Earn_Multiplier" the loader takes: the best level (100 %, a special
    /// client, the 6x video) then pays 600 million, well inside a 32-bit amount.
    static constexpr int32_t kMaxEarnMultiplier = 1'000'000;
    /// Largest "Cut_Count" the loader takes; times the largest hold-cut count of a client it
    /// stays a small whole number.
    static constexpr float kMaxCutCount = 1000.0f;

    /// Play order of the client levels ("Level_Sequence").
    static inline std::string Level_Sequence =
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,"
        "36,37,38,39,40,41,42,43,44,45,46,47";
    /// Level reward multiplier ("Level_Earn_Multiplier").
    static inline int32_t EarnMultiplier = 2;
    /// "Level_Claim_Multiplier"; kept, not read.
    static inline int32_t ClaimXMultiplier = 5;
    /// Coin price of a tool ("Tool_unlock_coins").
    static inline int32_t ToolUnlockCost = 100;
    /// "IsSpecialClientEnabled" (1 = true); kept, not read.
    static inline bool IsSpecialClientEnabled = true;
    /// "Special_Client_Sequence"; kept, not read.
    static inline std::string Special_Client_Sequence = "1,2,3,4";
    /// "Interstial_ads_level_count_int".
    static inline int32_t AdsCount = 2;
    /// "InterstitialAds_Level_Position": two level numbers, split by SetLevelAdPosition.
    static inline std::string InterstitialAds_Position = "3,5";
    /// Interstitial when the finished level number equals this.
    static inline int32_t FirstLevelAd = 3;
    /// Interstitial after every level whose number is at least this.
    static inline int32_t SecondLevelAd = 5;
    /// The three haircut loop lengths ("Tool_Loop_Controls").
    static inline std::string Tool_Loop_Controls = "500,800,1100";
    /// Decoration prices, one space-separated group per decoration set ("Decor_Items_Cost").
    static inline std::string Decor_Items_Cost = "";
    /// Starting upgrade prices of a new training-centre record ("Training_start_price").
    static inline int32_t TrainingStartPrice = 200;
    /// Multiplier of a client's hold-cut count ("Cut_Count").
    static inline float Cut_Count = 1.0f;
    /// A level fails when the angry bar fills past this percentage ("Fail_Percentage").
    static inline int32_t Fail_Percentage = 30;
    /// Sent with the game's analytics events ("ab_test_variant").
    static inline std::string ab_test_variant = "default";
    /// Camera zoom while a tool works ("Camera_ZoomInOut", 1 = true).
    static inline bool Camera_ZoomInOut = false;
    /// Deformation effect switch ("Deform_OnOff", 1 = true).
    static inline bool Deform_OnOff = false;
    /// Percentage the deform material's strength is raised by ("Deform_Multiplier").
    static inline float Deform_Multiplier = 1.0f;

    /// Splits InterstitialAds_Position at ',' into FirstLevelAd and SecondLevelAd and logs the two
    /// values joined by ','. Fewer than two items or an item that is no whole number: both keep
    /// their values, an error is logged and false returned. A level number below 0: both take
    /// their compiled defaults (3, 5), with a warning.
    static bool SetLevelAdPosition();

    /// Every field back to its compiled default; test fixtures call it between cases.
    static void ResetToDefaults();
};

}  // namespace snipwell
