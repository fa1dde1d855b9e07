#pragma once
// The remote-configuration service as the game sees it: a dependency check, defaults registered
// by several loaders (the union of every map, later registrations winning key by key), a fetch of
// the publisher's template with latency and the outcomes a real service has (success, failure,
// throttling, cancellation, a fetch that never ends), activation, and last-fetch information.
// Configured by the "remote_config" settings, read at every call. Every completion arrives on the
// main thread through the MainThreadDispatcher; times are unscaled game seconds. Main thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/service_record.h"
#include "engine/services/service_task.h"
#include "engine/services/web_request.h"

namespace snip {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdateRequired,
    UnavailableOther
};

/// "Available", "UnavailableOther", ... (the status names the loaders log).
const char* DependencyStatusName(DependencyStatus status);

/// Where a value came from: no default and no fetched value (static), a registered default, or
/// the activated template.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

/// One value of the service, kept as text and read in four ways. Reading rules:
/// - StringValue: the text as stored (a static value is empty).
/// - LongValue: the text, spaces around it ignored, as a decimal integer; a decimal number
///   ("2.9", "1e3") is truncated toward zero and clamped to the 64-bit range; anything else is 0.
/// - DoubleValue: the text as a decimal number ("0.5", "-3", "1e-3"); anything else, and
///   infinities or NaN, read 0.
/// - BooleanValue: true for "1", "true", "t", "yes", "y", "on" (any case, spaces ignored); false
///   for everything else, the empty text included.
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : value(std::move(text)), origin(source) {}

    const std::string& StringValue() const { return value; }
    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    ValueSource Source() const { return origin; }

  private:
    std::string value;
    ValueSource origin = ValueSource::StaticValue;
};

/// A default as registered: text, a whole number, a number or a flag, stored as the service
/// stores it (numbers in their shortest round-trip form, flags as "true"/"false").
class RemoteDefault {
  public:
    RemoteDefault(const char* text) : value(text ? text : "") {}  // NOLINT(google-explicit-constructor)
    RemoteDefault(std::string text) : value(std::move(text)) {}   // NOLINT(google-explicit-constructor)
    RemoteDefault(bool flag) : value(flag ? "true" : "false") {}  // NOLINT(google-explicit-constructor)
    template <std::integral T>
    requires(!std::same_as<T, bool>) RemoteDefault(T number)
        : value(std::to_string(number)) {}  // NOLINT(google-explicit-constructor)
    template <std::floating_point T>
    RemoteDefault(T number)
        : value(FormatNumber(static_cast<double>(number), sizeof(T) == sizeof(float))) {}  // NOLINT

    const std::string& Text() const { return value; }

  private:
    static std::string FormatNumber(double number, bool single);
    std::string value;
};

using RemoteDefaults = std::map<std::string, RemoteDefault>;

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled, Cancelled };

/// What the service knows of the last fetch. Times are unscaled game seconds.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    /// Why the last fetch failed; None unless lastFetchStatus is Failure.
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    /// When the last successful fetch completed; 0 before the first.
    double fetchTime = 0.0;
    /// Until when fetches are refused as throttled; 0 when never throttled.
    double throttledEndTime = 0.0;
};

/// One thing the service did, kept in memory and appended to remote_config.jsonl.
struct RemoteConfigEvent {
    double time = 0.0;
    /// "dependency_check", "set_defaults", "fetch_started", "fetch_completed", "activate".
    std::string what;
    /// The status, outcome or key count of the event.
    std::string detail;
};

class RemoteConfigService final : public WorldSystem {
  public:
    /// The default cache expiry of FetchAsync(): 12 hours.
    static constexpr double kDefaultCacheExpirationSeconds = 12.0 * 3600.0;

    /// The service of the current world (the one instance both loaders share).
    static RemoteConfigService& DefaultInstance();

    /// Checks the service's dependencies; `done` gets the "dependency_status" setting's result on
    /// the main thread after "dependency_latency_seconds".
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

    /// Registers defaults: merged into the defaults of every earlier call (same key: this value).
    /// Readers see them at once.
    void SetDefaults(const RemoteDefaults& defaults);
    /// The same; `done` runs on the main thread at the next dispatch.
    void SetDefaultsAsync(const RemoteDefaults& defaults, std::function<void()> done);

    /// Fetches the template unless the last successful fetch is younger than `cacheExpirationSeconds`
    /// (then completes at once with the values already fetched). Otherwise completes after
    /// "latency_seconds" with the "fetch_outcome" setting; while throttled, every fetch fails as
    /// throttled. "pending" never completes. lastFetchStatus reads Pending meanwhile.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const TaskResult&)> done);
    void FetchAsync(std::function<void(const TaskResult&)> done) {
        FetchAsync(kDefaultCacheExpirationSeconds, std::move(done));
    }

    /// Makes the fetched values live at once; `done` gets true when there was something new to
    /// activate (false when the latest fetch was already active or nothing was fetched).
    void ActivateAsync(std::function<void(bool activated)> done = nullptr);

    /// The current value of `key`: activated template, else default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;
    /// Every key with a default or an activated value, in alphabetical order.
    std::vector<std::string> Keys() const;
    /// The keys that start with `prefix`, in alphabetical order.
    std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const;
    const ConfigInfo& Info() const { return info; }

    /// What happened so far, oldest first.
    const std::vector<RemoteConfigEvent>& Records() const { return records; }
    /// Fetches started that have not completed (a "pending" fetch stays here).
    size_t FetchesInFlight() const { return fetches.size(); }

    /// Completes fetches whose latency is over and whose template request, if any, has ended.
    void AfterUpdate() override;

  private:
    enum class Outcome { Success, Failure, Throttled, Cancelled, Pending };
    struct Fetch {
        Outcome outcome = Outcome::Success;
        double due = 0.0;
        std::function<void(const TaskResult&)> done;
        std::unique_ptr<WebRequest> request;
    };

    double Now() const;
    void Record(const std::string& what, const std::string& detail);
    void Complete(Fetch& fetch);
    /// Reads the configured template into `out`; false (with a warning) when it cannot be read.
    bool ReadTemplate(const Fetch& fetch, std::map<std::string, std::string>& out);
    void Deliver(std::function<void()> fn, double delay = 0.0);

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    uint64_t fetchedVersion = 0;
    uint64_t activeVersion = 0;
    bool hasSuccessfulFetch = false;
    ConfigInfo info;
    std::vector<std::unique_ptr<Fetch>> fetches;
    std::vector<RemoteConfigEvent> records;
    JsonLinesFile file{"remote_config.jsonl"};
};

}  // namespace snip
