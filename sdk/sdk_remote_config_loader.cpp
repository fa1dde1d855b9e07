/*
 * Brings the SDK's remote values from the service into RemoteConfigValues through a chain of
 * callbacks: register defaults, fetch, activate, copy, announce. Each step starts the next only
 * from its own answer, because the service works asynchronously. Start may be called on another
 * thread and only posts; the rest runs on the main thread. Each callback goes through Guarded, so
 * the chain simply stops when the loader is destroyed. If it stops early for any reason,
 * RemoteConfigValues keeps what it held and the event is not raised.
 */
#include "sdk/sdk_remote_config_loader.h"

#include <charconv>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/checked_number.h"
#include "sdk/remote_config_values.h"

namespace Qorvel {
namespace {

// Longest interstitial grace or cool-down the SDK takes from the remote values.
constexpr double kMaxPacingSeconds = 86400.0;

// Writes the shortest text that reads back as the same double, so 0.5 becomes "0.5". The 64 bytes
// exceed the longest such text, and since to_chars adds no terminating zero, the string is cut at
// result.ptr.
std::string TimeText(double seconds) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

// Calls fn with the loader if it still exists.
template <typename F>
auto Guarded(const std::shared_ptr<SdkRemoteConfigLoader*>& self, F fn) {
    // The weak pointer expires with the loader's self member, after which the call does nothing.
    // Locking keeps only the small pointer cell alive, not the loader, so the callback must run on
    // the thread that destroys the loader.
    return [weak = std::weak_ptr<SdkRemoteConfigLoader*>(self), fn = std::move(fn)](auto&&... args) {
        if (auto alive = weak.lock()) fn(**alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// The dispatcher is looked up here, on the main thread, because Start may run on another one. self
// holds the address of this object, which is why the class cannot be copied.
SdkRemoteConfigLoader::SdkRemoteConfigLoader(snip::World& owner)
    : world(&owner),
      dispatcher(&snip::MainThreadDispatcher::Of(owner)),
      self(std::make_shared<SdkRemoteConfigLoader*>(this)) {}

snip::RemoteConfigService& SdkRemoteConfigLoader::Service() const {
    return world->GetSystem<snip::RemoteConfigService>();
}

void SdkRemoteConfigLoader::Start(std::optional<CustomRemoteConfigModel> custom) {
    // Off the main thread only the dispatcher's queue may be touched; the model travels with the call.
    dispatcher->Post(Guarded(self, [custom = std::move(custom)](SdkRemoteConfigLoader& loader) {
        loader.customRemoteConfig = custom;
        loader.SetDefaultRemoteConfigValues();
    }));
}

bool SdkRemoteConfigLoader::SetDefaultRemoteConfigValues() {
    // SdkRemoteKeys in settings_file.cpp lists the same names. A key added here must be added
    // there too, or a settings file could claim it and end up refused below instead of when it is
    // read.
    snip::RemoteDefaults defaults = {
        {"int_grace_level", 0},      {"int_grace_time", 0},
        {"int_sessions_grace", 0},   {"cooldown_between_INTs", 0},
        {"cooldown_after_RVs", 0},   {"show_int_if_fail", false},
        {"int_in_stage", false},     {"firebase_test", "firebase_test"},
        {"test_name", "value"},      {"test_id", "value"},
        {"test_parameter", "grace"}, {"is_baseline", true},
        {"test_value", 0},
    };
    if (customRemoteConfig) {
        bool unique = true;
        // emplace keeps the first entry and reports a repeat. A custom "int_grace_time" therefore
        // fails against the SDK's own key; unique then turns false, and later names are skipped so
        // that only one error is logged.
        auto add = [&](const std::string& name, snip::RemoteDefault value) {
            if (!unique) return;
            if (!defaults.emplace(name, std::move(value)).second) {
                unique = false;
                snip::Log::Error(
                    "Qorvel SDK: the custom remote value \"" + name +
                    "\" repeats an earlier key; no remote defaults are registered and nothing is "
                    "fetched");
            }
        };
        for (const StringValueModel& m : customRemoteConfig->stringValues) add(m.valueName, m.defaultValue);
        for (const BooleanValueModel& m : customRemoteConfig->booleanValues) add(m.valueName, m.defaultValue);
        for (const NumberValueModel& m : customRemoteConfig->numberValues) add(m.valueName, m.defaultValue);
        if (!unique) return false;
    }
    Service().SetDefaultsAsync(defaults,
                               Guarded(self, [](SdkRemoteConfigLoader& loader) { loader.FetchFresh(); }));
    // True means that registration was requested; the fetch follows later from the callback.
    return true;
}

void SdkRemoteConfigLoader::FetchFresh() {
    snip::Log::Info("Fetching data...");
    // No cache: the SDK's values decide the ad pacing of this session.
    Service().FetchAsync(0.0, Guarded(self, [](SdkRemoteConfigLoader& loader, const snip::TaskResult& task) {
                             loader.FetchComplete(task);
                         }));
}

void SdkRemoteConfigLoader::FetchComplete(const snip::TaskResult& fetchTask) {
    if (fetchTask.IsCanceled()) {
        snip::Log::Info("Fetch canceled.");
    } else if (fetchTask.IsFaulted()) {
        snip::Log::Info("Fetch encountered an error.");
    } else if (fetchTask.IsCompleted()) {
        snip::Log::Info("Fetch completed successfully!");
    }

    // The task above only decides what is logged. Whether to activate depends on the status the
    // service recorded.
    const snip::ConfigInfo& info = Service().Info();
    switch (info.lastFetchStatus) {
        case snip::LastFetchStatus::Pending:
            snip::Log::Info("Latest Fetch call still pending.");
            break;
        case snip::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == snip::FetchFailureReason::Throttled)
                snip::Log::Info("Fetch throttled until " + TimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == snip::FetchFailureReason::Error)
                snip::Log::Info("Fetch failed for unknown reason");
            break;
        case snip::LastFetchStatus::Success:
            // Fetched values are read only after activation. The callback ignores the bool, so the
            // values are copied whatever it says.
            Service().ActivateAsync(
                Guarded(self, [](SdkRemoteConfigLoader& loader, bool) { loader.OnActivated(); }));
            break;
        case snip::LastFetchStatus::NoFetchYet:
            break;
    }
}

void SdkRemoteConfigLoader::OnActivated() {
    const snip::RemoteConfigService& service = Service();
    snip::Log::Info("Remote data loaded and ready (last fetch time " + TimeText(service.Info().fetchTime) +
                    ").");
    // The pacing timer counts these down: below 0 means nothing, past a day only "never".
    auto seconds = [&service](const char* key) {
        // The test is written so that NaN fails it as well. 86400 is accepted, while 86401 and -5
        // each log a warning and give 0, meaning no pause.
        const double v = service.GetValue(key).DoubleValue();
        if (v >= 0.0 && v <= kMaxPacingSeconds) return v;
        snip::Log::Warning(std::string("Remote value \"") + key + "\" is " + snip::NumberText(v) + ", not " +
                           snip::RangeText(0.0, kMaxPacingSeconds) + " seconds; it stays at 0");
        return 0.0;
    };
    RemoteConfigValues::int_grace_time = seconds("int_grace_time");
    RemoteConfigValues::int_grace_level = service.GetValue("int_grace_level").LongValue();
    RemoteConfigValues::int_sessions_grace = service.GetValue("int_sessions_grace").DoubleValue();
    RemoteConfigValues::cooldown_between_INTs = seconds("cooldown_between_INTs");
    RemoteConfigValues::cooldown_after_RVs = seconds("cooldown_after_RVs");
    RemoteConfigValues::show_int_if_fail = service.GetValue("show_int_if_fail").BooleanValue();
    RemoteConfigValues::int_in_stage = service.GetValue("int_in_stage").BooleanValue();
    // Fired last, so that subscribers find every field above already updated.
    OnRemoteConfigValuesReceived.Fire();
}

}  // namespace Qorvel
