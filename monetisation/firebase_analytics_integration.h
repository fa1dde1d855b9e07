#pragma once
// The game's events to Firebase Analytics, one operation per event. They go out only while the
// analytics service is known to work: the game's remote-configuration loader opens this gate once
// the service's dependencies are available, and until then every operation sends nothing.
// Fire-and-forget; every parameter value is text. Main thread only.

#include <string>

namespace snipwell {

class FireBaseAnalyticsIntegration {
  public:
    /// True once the dependency check found the service available; false at process start.
    static inline bool IsFirebaseAvailable = false;

    /// "ad_rewarded": "placement" = screenName with blanks as '_', "ab_test_variant" = the
    /// current variant. Sent when a rewarded video paid out.
    static void RewardVideoEvent_Firebase(const std::string& screenName);
    /// "Level_Start": "Level" = n (the level number, AnalyticsTexts::LevelNumber).
    static void LevelStart_Firebase(const std::string& n);
    /// "Level_Clear": "Level" = s ("Level " + level number, AnalyticsTexts::LevelName).
    static void LevelClear_Firebase(const std::string& s);
    /// "Level_Fail": "Level" = s ("Level " + level number).
    static void LevelFail_Firebase(const std::string& s);
    /// "Star_Earn": "Star" = the stars earned.
    static void StarEarn_Firebase(const std::string& s);
    /// "ToolUnlock": "tool" = the tool set name.
    static void ToolUnlock_Firebase(const std::string& s);
    /// "Shop_Enter" with one parameter whose name and value are empty.
    static void ShopEnterEvent();
    /// "Shop_Exit", as ShopEnterEvent.
    static void ShopExitEvent();
    /// "OpenTraining", as ShopEnterEvent.
    static void OpenTraining();
    /// "ExitTraining", as ShopEnterEvent.
    static void ExitTraining();
    /// "Decoration": "Item" = the decoration name (upgraded with coins).
    static void Decoration_Firebase(const std::string& s);
    /// "Decoration_RV": "Item" = the decoration name (upgraded by video).
    static void Decoration_RV_Firebase(const std::string& s);
    /// "SkipLevel_RV": "Level" = n (the level number).
    static void SkipLevel_RV_Firebase(const std::string& n);
    /// "Training_Item_RV": "Item" = the training item name.
    static void Trainning_RV_Firebase(const std::string& s);
    /// "Training_Item_Purchase": "Item" = the training item name.
    static void Training_Purchase_Firebase(const std::string& s);
    /// "Training_Item_Free": "Item" = the training item name.
    static void Training_Free_Firebase(const std::string& s);
    /// "Apron_RV": "Apron" = the index of the next apron to offer, taken after the unlock.
    static void Apron_RV_Firebase(const std::string& s);
    /// "GameCompleteTool_RV": "Tool" = the tool set name.
    static void GamecompleteTool_RV_Firebase(const std::string& s);

    /// Closes the gate again; test fixtures call it between cases.
    static void ResetToDefaults() { IsFirebaseAvailable = false; }
};

}  // namespace snipwell
