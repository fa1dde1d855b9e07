#pragma once
// The game's events to Facebook app events, one static operation per event, and the game scene's
// component that keeps the app's activation reported: when it is created, when it starts, when
// the application comes back from the background and when it is destroyed, it activates the app,
// initialising the Facebook SDK first (with the activation as its completion) when that has not
// happened yet. The SDK's app id and client token come from the build's SDK settings record.
//
// Every event carries its own parameter (if any) and then "ab_test_variant" with the current
// variant, all as text, and no value to sum. The events go out whatever the Firebase gate says;
// the SDK itself drops them while it is not initialised. Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell {

class FacebookAnalyticsIntegration : public snip::Behaviour {
  public:
    /// The live component; none before the game scene's creates it and after it is destroyed.
    static inline snip::Handle<FacebookAnalyticsIntegration> instance;

    /// "ad_rewarded": "placement" = adName with blanks as '_'.
    static void RewardVideoEvent_Facebook(const std::string& adName);
    /// "Level_Start": "Level_Start" = n (the level number, AnalyticsTexts::LevelNumber).
    static void LevelStart_Facebook(const std::string& n);
    /// "Level_Clear": "Level_Clear" = s ("Level " + level number, AnalyticsTexts::LevelName).
    static void LevelClear_Facebook(const std::string& s);
    /// "Level_Fail": "Level_Fail" = s ("Level " + level number).
    static void LevelFail_Facebook(const std::string& s);
    /// "Star_Earn": "Star" = the stars earned.
    static void StarEarn_Facebook(const std::string& s);
    /// "ToolUnlock": "Tool" = the tool set name (bought with coins).
    static void ToolUnlock_Facebook(const std::string& s);
    /// "ShopEnter", no own parameter.
    static void ShopEnter_Facebook();
    /// "ShopExit", no own parameter.
    static void ShopExit_Facebook();
    /// "TrainingEnter", no own parameter.
    static void OpenTraining_Facebook();
    /// "TrainingExit", no own parameter.
    static void CloseTraining_Facebook();
    /// "Decoration": "Decoration" = the decoration name.
    static void Decoration_Facebook(const std::string& s);
    /// "Decoration_RV": "Decoration_RV" = the decoration name.
    static void Decoration_RV_Facebook(const std::string& s);
    /// "SkipLevel_RV": "Level" = n (the level number).
    static void SkipLevel_RV_Facebook(const std::string& n);
    /// "Training_RV": "Item" = the training item name.
    static void Training_RV_Facebook(const std::string& s);
    /// "Apron_RV": "Apron_RV" = the index of the next apron to offer, taken after the unlock.
    static void Apron_RV_Facebook(const std::string& s);
    /// "GamecompletTool_RV": "GamecompletTool_RV" = the tool set name.
    static void GamecompletTool_RV_Facebook(const std::string& s);

    /// No live component (test fixtures).
    static void ResetStatics() { instance = nullptr; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void ActivateApp();
    void LogGraphApiVersion();
};

}  // namespace snipwell
