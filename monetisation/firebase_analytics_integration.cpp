/*
 * Sends game events to Firebase Analytics as a name with text parameters. Every operation ends in
 * the first Send, which holds the checks for the availability gate and for the service, so callers
 * need none of their own. An event that fails either check is dropped, not queued for later.
 */
#include "monetisation/firebase_analytics_integration.h"

#include <utility>

#include "engine/services/analytics_firebase.h"
#include "monetisation/analytics_texts.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {
namespace {

using FI = FireBaseAnalyticsIntegration;

void Send(const char* eventName, snip::AnalyticsParams parameters) {
    // Before the dependency check the service may not exist on the device; the event is dropped.
    if (!FI::IsFirebaseAvailable) return;
    // The gate is a static flag that no service resets, so an open gate does not prove that a
    // service exists now; the pointer is tested as well.
    if (snip::FirebaseAnalyticsService* firebase = snip::FirebaseAnalyticsService::Current())
        firebase->LogEvent(eventName, std::move(parameters));
}

// Wraps a single pair, so LevelStart_Firebase("7") becomes "Level_Start" with "Level" = "7".
void Send(const char* eventName, const char* parameterName, const std::string& value) {
    Send(eventName, snip::AnalyticsParams{{parameterName, value}});
}

// The shop and training events carry a single blank parameter rather than none.
void SendBlank(const char* eventName) {
    // Goes through the single-pair form, so the gate covers these events too.
    Send(eventName, "", "");
}

}  // namespace

void FI::RewardVideoEvent_Firebase(const std::string& screenName) {
    // Builds its list directly because it has two pairs. This is the one event here that attaches
    // the variant; the Facebook side adds it to each event in its Send.
    Send("ad_rewarded", snip::AnalyticsParams{{"placement", AnalyticsTexts::Placement(screenName)},
                                              {"ab_test_variant", FirebaseRemoteParameters::ab_test_variant}});
}

// These operations pass their text on as received, so any formatting, such as LevelNumber or
// LevelName, has to be done by the caller.
void FI::LevelStart_Firebase(const std::string& n) { Send("Level_Start", "Level", n); }
void FI::LevelClear_Firebase(const std::string& s) { Send("Level_Clear", "Level", s); }
void FI::LevelFail_Firebase(const std::string& s) { Send("Level_Fail", "Level", s); }
void FI::StarEarn_Firebase(const std::string& s) { Send("Star_Earn", "Star", s); }
void FI::ToolUnlock_Firebase(const std::string& s) { Send("ToolUnlock", "tool", s); }
void FI::ShopEnterEvent() { SendBlank("Shop_Enter"); }
void FI::ShopExitEvent() { SendBlank("Shop_Exit"); }
void FI::OpenTraining() { SendBlank("OpenTraining"); }
void FI::ExitTraining() { SendBlank("ExitTraining"); }
void FI::Decoration_Firebase(const std::string& s) { Send("Decoration", "Item", s); }
void FI::Decoration_RV_Firebase(const std::string& s) { Send("Decoration_RV", "Item", s); }
void FI::SkipLevel_RV_Firebase(const std::string& n) { Send("SkipLevel_RV", "Level", n); }
void FI::Trainning_RV_Firebase(const std::string& s) { Send("Training_Item_RV", "Item", s); }
void FI::Training_Purchase_Firebase(const std::string& s) { Send("Training_Item_Purchase", "Item", s); }
void FI::Training_Free_Firebase(const std::string& s) { Send("Training_Item_Free", "Item", s); }
void FI::Apron_RV_Firebase(const std::string& s) { Send("Apron_RV", "Apron", s); }
void FI::GamecompleteTool_RV_Firebase(const std::string& s) { Send("GameCompleteTool_RV", "Tool", s); }

}  // namespace snipwell
