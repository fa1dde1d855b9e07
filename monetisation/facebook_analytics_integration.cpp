/*
 * Sends game events to Facebook app events and keeps the app's activation reported. The static
 * event operations go through the Send helpers, which attach the test variant and pass the list to
 * the current service, so they work without a live component. The component's lifecycle callbacks
 * meet in ActivateApp, which activates at once or initialises the SDK first.
 */
#include "monetisation/facebook_analytics_integration.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics_facebook.h"
#include "monetisation/analytics_texts.h"
#include "monetisation/firebase_remote_parameters.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snipwell {
namespace {

using FB = FacebookAnalyticsIntegration;

// Takes the list by value so the variant can be appended after the event's own parameter and the
// whole list moved into the service. The variant is read at each send, so an event carries
// whatever the field holds at that moment. With no current service the event is dropped.
void Send(const char* eventName, snip::AnalyticsParams parameters = {}) {
    parameters.push_back({"ab_test_variant", FirebaseRemoteParameters::ab_test_variant});
    if (snip::FacebookService* facebook = snip::FacebookService::Current())
        facebook->LogAppEvent(eventName, std::nullopt, std::move(parameters));
}

// Wraps a single pair: LevelStart_Facebook("7") becomes "Level_Start" = "7", followed by the
// variant.
void Send(const char* eventName, const char* parameterName, const std::string& value) {
    Send(eventName, snip::AnalyticsParams{{parameterName, value}});
}

}  // namespace

void FB::RewardVideoEvent_Facebook(const std::string& adName) {
    Send("ad_rewarded", "placement", AnalyticsTexts::Placement(adName));
}

void FB::LevelStart_Facebook(const std::string& n) { Send("Level_Start", "Level_Start", n); }
void FB::LevelClear_Facebook(const std::string& s) { Send("Level_Clear", "Level_Clear", s); }
void FB::LevelFail_Facebook(const std::string& s) { Send("Level_Fail", "Level_Fail", s); }
void FB::StarEarn_Facebook(const std::string& s) { Send("Star_Earn", "Star", s); }
void FB::ToolUnlock_Facebook(const std::string& s) { Send("ToolUnlock", "Tool", s); }
void FB::ShopEnter_Facebook() { Send("ShopEnter"); }
void FB::ShopExit_Facebook() { Send("ShopExit"); }
void FB::OpenTraining_Facebook() { Send("TrainingEnter"); }
void FB::CloseTraining_Facebook() { Send("TrainingExit"); }
void FB::Decoration_Facebook(const std::string& s) { Send("Decoration", "Decoration", s); }
void FB::Decoration_RV_Facebook(const std::string& s) { Send("Decoration_RV", "Decoration_RV", s); }
void FB::SkipLevel_RV_Facebook(const std::string& n) { Send("SkipLevel_RV", "Level", n); }
void FB::Training_RV_Facebook(const std::string& s) { Send("Training_RV", "Item", s); }
void FB::Apron_RV_Facebook(const std::string& s) { Send("Apron_RV", "Apron_RV", s); }
void FB::GamecompletTool_RV_Facebook(const std::string& s) { Send("GamecompletTool_RV", "GamecompletTool_RV", s); }

void FB::Awake() {
    instance = this;
    ActivateApp();
    LogGraphApiVersion();
}

void FB::Start() {
    ActivateApp();
    LogGraphApiVersion();
}

void FB::OnApplicationPause(bool paused) {
    // Only the return to the foreground activates; going into the background reports nothing.
    if (!paused) ActivateApp();
}

void FB::OnDestroy() {
    ActivateApp();
    // Cleared only while it still points here, so destroying an older component does not wipe the
    // handle that a newer one set in its Awake.
    if (instance.Get() == this) instance = nullptr;
}

void FB::ActivateApp() {
    snip::FacebookService& facebook = gameObject()->world()->GetSystem<snip::FacebookService>();
    // Checked on every call, because any of the lifecycle callbacks may come before the SDK is
    // ready.
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
        return;
    }
    const auto settings = Qorvel::QorvelSDKSettings::Load();
    // The service runs its completions itself and outlives every object, so it is all they hold.
    facebook.Init(snip::FacebookConfig{settings->facebookAppId, settings->facebookClientId},
                  [&facebook] { facebook.ActivateApp(); });
}

void FB::LogGraphApiVersion() {
    snip::Log::Info(gameObject()->world()->GetSystem<snip::FacebookService>().GraphApiVersion());
}

}  // namespace snipwell
