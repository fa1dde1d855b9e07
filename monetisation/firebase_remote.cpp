#include "monetisation/firebase_remote.h"

#include <charconv>
#include <utility>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/number_text.h"
#include "game/splash_screen.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {
namespace {

using P = FirebaseRemoteParameters;

// A time of the service (unscaled game seconds) in its shortest exact form.
std::string TimeText(double seconds) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

// Where a remote value goes and how its text is read: text verbatim, int32, float, or a flag
// written as an integer (1 = on).
struct Flag {
    bool* field;
};
using Target = std::variant<std::string*, int32_t*, float*, Flag>;

struct Reading {
    const char* key;
    Target target;
};

// The order matters: a value that cannot be read stops the reading there.
const Reading kReadings[] = {
    {"Interstial_ads_level_count_int", &P::AdsCount},
    {"Level_Sequence", &P::Level_Sequence},
    {"Level_Earn_Multiplier", &P::EarnMultiplier},
    {"Level_Claim_Multiplier", &P::ClaimXMultiplier},
    {"Tool_unlock_coins", &P::ToolUnlockCost},
    {"IsSpecialClientEnabled", Flag{&P::IsSpecialClientEnabled}},
    {"Special_Client_Sequence", &P::Special_Client_Sequence},
    {"InterstitialAds_Level_Position", &P::InterstitialAds_Position},
    {"Tool_Loop_Controls", &P::Tool_Loop_Controls},
    {"Decor_Items_Cost", &P::Decor_Items_Cost},
    {"Training_start_price", &P::TrainingStartPrice},
    {"Cut_Count", &P::Cut_Count},
    {"Fail_Percentage", &P::Fail_Percentage},
    {"ab_test_variant", &P::ab_test_variant},
    {"Camera_ZoomInOut", Flag{&P::Camera_ZoomInOut}},
    {"Deform_OnOff", Flag{&P::Deform_OnOff}},
    {"Deform_Multiplier", &P::Deform_Multiplier},
};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Applies `text` to the target; false, with the field untouched, when it cannot be read.
bool Apply(const Target& target, const std::string& text, const char*& expected) {
    return std::visit(Overloaded{[&](std::string* field) {
                                     *field = text;
                                     return true;
                                 },
                                 [&](int32_t* field) {
                                     expected = "a whole number";
                                     return ParseInt32(text, *field);
                                 },
                                 [&](float* field) {
                                     expected = "a number";
                                     return ParseFloat(text, *field);
                                 },
                                 [&](Flag flag) {
                                     expected = "a whole number (1 = on)";
                                     int32_t value = 0;
                                     if (!ParseInt32(text, value)) return false;
                                     *flag.field = value == 1;
                                     return true;
                                 }},
                      target);
}

}  // namespace

snip::RemoteConfigService& FirebaseRemote::Service() const {
    return gameObject()->world()->GetSystem<snip::RemoteConfigService>();
}

void FirebaseRemote::Start() {
    snip::Handle<FirebaseRemote> self(this);
    Service().CheckAndFixDependenciesAsync([self](snip::DependencyStatus status) {
        // The splash scene may have gone while the check ran.
        if (FirebaseRemote* remote = self.Get()) remote->OnDependencies(status);
    });
}

void FirebaseRemote::OnDependencies(snip::DependencyStatus status) {
    dependencyStatus = status;
    if (status != snip::DependencyStatus::Available) {
        snip::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                         snip::DependencyStatusName(status));
        return;
    }
    FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
    InitializeFirebase();
    FetchDataAsync();
}

void FirebaseRemote::InitializeFirebase() {
    const snip::RemoteDefaults defaults = {
        {"Interstial_ads_level_count_int", 2},
        {"Level_Sequence", levesq},
        {"Level_Earn_Multiplier", 2},
        {"Level_Claim_Multiplier", 5},
        {"Tool_unlock_coins", ToolUnlockCost},
        {"IsSpecialClientEnabled", 1},
        {"Special_Client_Sequence", "1,2,3,4"},
        {"InterstitialAds_Level_Position", "3,5"},
        {"Tool_Loop_Controls", "500,800,1100"},
        {"Decor_Items_Cost", ""},
        {"Training_start_price", 200},
        {"Cut_Count", 1},
        {"Fail_Percentage", 30},
        {"ab_test_variant", "default"},
        {"Camera_ZoomInOut", 1},
        {"Deform_OnOff", 0},
        {"Deform_Multiplier", "0.0"},
    };
    Service().SetDefaultsAsync(defaults, nullptr);
    snip::Log::Info("RemoteConfig configured and ready!");
    isFirebaseInitialized = true;
}

void FirebaseRemote::FetchDataAsync() {
    snip::Log::Info("Fetching data...");
    snip::Handle<FirebaseRemote> self(this);
    Service().FetchAsync([self](const snip::TaskResult& task) {
        if (FirebaseRemote* remote = self.Get()) remote->FetchComplete(task);
    });
}

void FirebaseRemote::FetchComplete(const snip::TaskResult& fetchTask) {
    if (fetchTask.IsCanceled()) {
        snip::Log::Info("Fetch canceled.");
    } else if (fetchTask.IsFaulted()) {
        snip::Log::Info("Fetch encountered an error.");
    } else if (fetchTask.IsCompleted()) {
        snip::Log::Info("Fetch completed successfully!");
    }

    snip::RemoteConfigService& service = Service();
    const snip::ConfigInfo& info = service.Info();
    switch (info.lastFetchStatus) {
        case snip::LastFetchStatus::Success:
            service.ActivateAsync();
            snip::Log::Info("Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) +
                            ").");
            // Values that could not all be applied end this completion: the error is in the log.
            if (!DisplayData()) return;
            break;
        case snip::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case snip::FetchFailureReason::Throttled:
                    snip::Log::Info("Fetch throttled until " + TimeText(info.throttledEndTime));
                    break;
                case snip::FetchFailureReason::Error:
                    snip::Log::Info("Fetch failed for unknown reason");
                    break;
                default:
                    break;
            }
            break;
        case snip::LastFetchStatus::Pending:
            snip::Log::Info("Latest Fetch call still pending.");
            break;
        case snip::LastFetchStatus::NoFetchYet:
            break;
    }
    if (SplashScreen* splash = SplashScreen::Instance.Get()) splash->StartGame();
}

bool FirebaseRemote::DisplayData() {
    snip::Log::Info("Current Data:");
    const snip::RemoteConfigService& service = Service();
    for (const Reading& reading : kReadings) {
        const std::string text = service.GetValue(reading.key).StringValue();
        const char* expected = "";
        if (!Apply(reading.target, text, expected)) {
            snip::Log::Error(std::string("Remote value \"") + reading.key + "\" is \"" + text + "\", not " +
                             expected + "; it and the values after it keep their previous values");
            return false;
        }
    }
    if (!FirebaseRemoteParameters::SetLevelAdPosition()) return false;
    DisplayAllKeys();
    return true;
}

void FirebaseRemote::DisplayAllKeys() {
    const snip::RemoteConfigService& service = Service();
    DebugLog("Current Keys:");
    for (const std::string& key : service.Keys())
        DebugLog("    " + key + " ---> " + service.GetValue(key).StringValue());
    DebugLog("GetKeysByPrefix(\"config_test_s\"):");
    for (const std::string& key : service.GetKeysByPrefix("config_test_s")) DebugLog("    " + key);
}

void FirebaseRemote::DebugLog(const std::string& s) {
    snip::Log::Info("REMOTE CONFIG: " + s);
}

}  // namespace snipwell
