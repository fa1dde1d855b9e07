/*
 * Brings the remote tuning values into FirebaseRemoteParameters through a chain of callbacks.
 * Start asks for the dependency check, OnDependencies opens the analytics gate, registers the
 * defaults and begins the fetch, and FetchComplete requests activation before DisplayData copies
 * the values. The table kReadings ties each key to a field and to the way its text is read, and
 * Apply does the conversion. The callbacks hold a handle to the component and resolve it again
 * when they run. A failed dependency check ends the chain before the fetch, so StartGame is not
 * reached from here in that case.
 */
#include "monetisation/firebase_remote.h"

#include <charconv>
#include <limits>
#include <utility>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/checked_number.h"
#include "game/number_text.h"
#include "game/splash_screen.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {
namespace {

using P = FirebaseRemoteParameters;

// A time of the service (unscaled game seconds) in its shortest exact form.
std::string TimeText(double seconds) {
    // The shortest form of a double takes at most 24 characters, so 64 bytes suffice and the error
    // code is not looked at. to_chars writes no terminating null, hence the string is built from
    // the two pointers.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

// Where a remote value goes and how its text is read: text verbatim, a number within the range the
// game can play (with the compiled default it falls back to), or a flag written as an integer
// (1 = on).
struct Whole {
    int32_t* field;
    // With both limits left at the full int32 range no parsed number is refused, so designed
    // matters only to entries that narrow the range.
    int32_t lo = std::numeric_limits<int32_t>::min();
    int32_t hi = std::numeric_limits<int32_t>::max();
    int32_t designed = 0;
};
struct Decimal {
    float* field;
    float lo;
    float hi;
    float designed;
};
// There is no range to refuse: 1 turns the flag on and every other whole number, such as 2 or -1,
// turns it off.
struct Flag {
    bool* field;
};
using Target = std::variant<std::string*, Whole, Decimal, Flag>;

struct Reading {
    const char* key;
    // Holds the address of a static field, so the table itself stays const while Apply writes
    // through it.
    Target target;
};

// As an upper limit this refuses nothing, since no parsed int32 exceeds it; such entries reject
// only negative numbers.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// The order matters: a value that cannot be read stops the reading there. A number the game
// cannot play (a negative pay multiplier would take money at every level end, a huge one overflow
// the pay) is refused with a warning and the compiled default takes its place.
const Reading kReadings[] = {
    {"Interstial_ads_level_count_int", Whole{&P::AdsCount}},
    {"Level_Sequence", &P::Level_Sequence},
    {"Level_Earn_Multiplier", Whole{&P::EarnMultiplier, 0, P::kMaxEarnMultiplier, 2}},
    {"Level_Claim_Multiplier", Whole{&P::ClaimXMultiplier}},
    {"Tool_unlock_coins", Whole{&P::ToolUnlockCost, 0, kMaxInt, 100}},
    {"IsSpecialClientEnabled", Flag{&P::IsSpecialClientEnabled}},
    {"Special_Client_Sequence", &P::Special_Client_Sequence},
    {"InterstitialAds_Level_Position", &P::InterstitialAds_Position},
    {"Tool_Loop_Controls", &P::Tool_Loop_Controls},
    {"Decor_Items_Cost", &P::Decor_Items_Cost},
    {"Training_start_price", Whole{&P::TrainingStartPrice, 0, kMaxInt, 200}},
    {"Cut_Count", Decimal{&P::Cut_Count, 0.0f, P::kMaxCutCount, 1.0f}},
    {"Fail_Percentage", Whole{&P::Fail_Percentage, 0, 100, 30}},
    {"ab_test_variant", &P::ab_test_variant},
    {"Camera_ZoomInOut", Flag{&P::Camera_ZoomInOut}},
    {"Deform_OnOff", Flag{&P::Deform_OnOff}},
    {"Deform_Multiplier", Decimal{&P::Deform_Multiplier, -100.0f, 10000.0f, 1.0f}},
};

// Merges several lambdas into one object, so std::visit picks the lambda that matches the
// alternative held. The using declaration is needed because call operators inherited from
// different bases would otherwise be ambiguous.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the base types be deduced from the lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A number outside the playable range: the field takes its compiled default, with a warning.
template <typename T>
void RefuseRange(const char* key, const std::string& text, T lo, T hi, T designed, T* field) {
    // The field does not keep its earlier value here: "-3" for "Level_Earn_Multiplier" sets
    // EarnMultiplier to 2 even if a previous fetch had stored 4.
    snip::Log::Warning(std::string("Remote value \"") + key + "\" is " + text + ", not " +
                       snip::RangeText(lo, hi) + " the game can play; it stays at " +
                       snip::NumberText(designed));
    *field = designed;
}

// Applies `text` to the target; false, with the field untouched, when it cannot be read.
bool Apply(const char* key, const Target& target, const std::string& text, const char*& expected) {
    return std::visit(Overloaded{[&](std::string* field) {
                                     *field = text;
                                     // Text cannot fail at this stage, even when empty;
                                     // InterstitialAds_Position gets its own check later in
                                     // SetLevelAdPosition.
                                     return true;
                                 },
                                 [&](const Whole& w) {
                                     // Set before parsing, so DisplayData has the wording for its
                                     // error line if this returns false.
                                     expected = "a whole number";
                                     int32_t value = 0;
                                     if (!ParseInt32(text, value)) return false;
                                     // Both limits are allowed: "Fail_Percentage" accepts 0 and
                                     // 100, while 101 is replaced by 30.
                                     if (value < w.lo || value > w.hi)
                                         RefuseRange(key, text, w.lo, w.hi, w.designed, w.field);
                                     else
                                         *w.field = value;
                                     // A refused number still counts as handled, so DisplayData
                                     // goes on to the next key; only unreadable text stops it.
                                     return true;
                                 },
                                 [&](const Decimal& d) {
                                     expected = "a number";
                                     float value = 0.0f;
                                     if (!ParseFloat(text, value)) return false;
                                     if (value < d.lo || value > d.hi)
                                         RefuseRange(key, text, d.lo, d.hi, d.designed, d.field);
                                     else
                                         *d.field = value;
                                     return true;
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
    // Stored before the status is tested, so a failed result can be read from the component too.
    dependencyStatus = status;
    if (status != snip::DependencyStatus::Available) {
        snip::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                         snip::DependencyStatusName(status));
        return;
    }
    // Opened before the fetch is even requested, so analytics events do not depend on remote
    // values arriving.
    FireBaseAnalyticsIntegration::IsFirebaseAvailable = true;
    InitializeFirebase();
    FetchDataAsync();
}

void FirebaseRemote::InitializeFirebase() {
    // Separate from the compiled defaults in FirebaseRemoteParameters and from the designed
    // numbers in kReadings: editing one leaves the others as they are. Two entries come from the
    // component's own fields, so they follow whatever that instance holds.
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
    // These branches only log. What happens next depends on the service's lastFetchStatus in the
    // switch below, not on the task.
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
            // Must come before DisplayData, which reads the values back through GetValue.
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
    // Failed, throttled and pending fetches arrive here as well, with the parameters still holding
    // the values they had before.
    if (SplashScreen* splash = SplashScreen::Instance.Get()) splash->StartGame();
}

bool FirebaseRemote::DisplayData() {
    snip::Log::Info("Current Data:");
    const snip::RemoteConfigService& service = Service();
    for (const Reading& reading : kReadings) {
        // Numbers and flags are fetched as text too, so that Apply does the parsing and the range
        // check for every kind of target.
        const std::string text = service.GetValue(reading.key).StringValue();
        const char* expected = "";
        if (!Apply(reading.key, reading.target, text, expected)) {
            snip::Log::Error(std::string("Remote value \"") + reading.key + "\" is \"" + text + "\", not " +
                             expected + "; it and the values after it keep their previous values");
            // If "Tool_unlock_coins" holds "abc", EarnMultiplier already has its new value, while
            // ToolUnlockCost and every later field keep theirs. SetLevelAdPosition is skipped, so
            // the interstitial levels do not change either.
            return false;
        }
    }
    // Runs after the loop because it splits the InterstitialAds_Position text the loop has just
    // stored. If it fails, all the table's fields are already updated and only the pair of levels
    // stays as it was.
    if (!FirebaseRemoteParameters::SetLevelAdPosition()) return false;
    DisplayAllKeys();
    return true;
}

void FirebaseRemote::DisplayAllKeys() {
    const snip::RemoteConfigService& service = Service();
    DebugLog("Current Keys:");
    for (const std::string& key : service.Keys())
        DebugLog("    " + key + " ---> " + service.GetValue(key).StringValue());
    // This second list is for the log alone; no key in kReadings has this prefix.
    DebugLog("GetKeysByPrefix(\"config_test_s\"):");
    for (const std::string& key : service.GetKeysByPrefix("config_test_s")) DebugLog("    " + key);
}

void FirebaseRemote::DebugLog(const std::string& s) {
    snip::Log::Info("REMOTE CONFIG: " + s);
}

}  // namespace snipwell
