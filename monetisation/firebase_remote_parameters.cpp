/*
 * Turns the interstitial position text into the two level numbers and puts the tuning values back
 * to their compiled defaults. SetLevelAdPosition works on the stored InterstitialAds_Position, so
 * that field must be filled before the call, and its result tells the caller whether the text was
 * readable.
 */
#include "monetisation/firebase_remote_parameters.h"

#include <vector>

#include "engine/core/log.h"
#include "game/number_text.h"

namespace snipwell {

bool FirebaseRemoteParameters::SetLevelAdPosition() {
    // Items after the second are ignored: "3,5,9" gives 3 and 5.
    const std::vector<std::string> items = SplitText(InterstitialAds_Position, ',');
    int32_t first = 0;
    int32_t second = 0;
    // Both are read before either is set, so a half-usable text leaves the pair as it was.
    if (items.size() < 2 || !ParseInt32(items[0], first) || !ParseInt32(items[1], second)) {
        snip::Log::Error("InterstitialAds_Level_Position \"" + InterstitialAds_Position +
                         "\" is not two whole numbers; interstitials stay after levels " +
                         std::to_string(FirstLevelAd) + " and " + std::to_string(SecondLevelAd));
        return false;
    }
    // One negative number resets both: "-1,7" gives 3 and 5. The result is still true, so the
    // caller carries on.
    if (first < 0 || second < 0) {
        // A level number below 0 plays like no other; and the level-end rule subtracts from it.
        snip::Log::Warning("InterstitialAds_Level_Position \"" + InterstitialAds_Position +
                           "\" holds a level number below 0; interstitials stay after levels 3 and 5");
        FirstLevelAd = 3;
        SecondLevelAd = 5;
        return true;
    }
    FirstLevelAd = first;
    SecondLevelAd = second;
    snip::Log::Info(std::to_string(FirstLevelAd) + "," + std::to_string(SecondLevelAd));
    return true;
}

// Repeats the initialisers in the header, so a changed default has to be changed in both places.
void FirebaseRemoteParameters::ResetToDefaults() {
    Level_Sequence =
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,"
        "36,37,38,39,40,41,42,43,44,45,46,47";
    EarnMultiplier = 2;
    ClaimXMultiplier = 5;
    ToolUnlockCost = 100;
    IsSpecialClientEnabled = true;
    Special_Client_Sequence = "1,2,3,4";
    AdsCount = 2;
    InterstitialAds_Position = "3,5";
    FirstLevelAd = 3;
    SecondLevelAd = 5;
    Tool_Loop_Controls = "500,800,1100";
    Decor_Items_Cost = "";
    TrainingStartPrice = 200;
    Cut_Count = 1.0f;
    Fail_Percentage = 30;
    ab_test_variant = "default";
    Camera_ZoomInOut = false;
    Deform_OnOff = false;
    Deform_Multiplier = 1.0f;
}

}  // namespace snipwell
