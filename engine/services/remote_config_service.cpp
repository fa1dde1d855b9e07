/*
 * Keeps three key-to-text maps, for registered defaults, the last fetched template and the
 * activated template, and answers lookups from the activated one first. A fetch is queued with a
 * due time and possibly a web request. AfterUpdate later hands it to Complete, which reads the
 * template and, on success, replaces only the fetched map. Those values stay invisible to GetValue
 * until ActivateAsync copies them across, so the order is fetch, activate, read. Defaults take
 * effect as soon as they are set. Fetches served from the cache, like the other callbacks, go
 * through the dispatcher, while queued fetches call back straight from AfterUpdate.
 */
#include "engine/services/remote_config_service.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/main_thread_dispatcher.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_text.h"

namespace snip {
namespace {

constexpr const char* kSection = "remote_config";

// Narrows a half-open range [b, e) from both ends. Text made only of spaces ends with b == e and
// gives an empty string. The casts to unsigned char are needed because isspace is undefined for
// negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Parses all of `text` as a finite decimal number.
bool ParseDouble(const std::string& text, double& out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (*first == '+') ++first;  // from_chars takes no plus sign; "+3" is a number all the same
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Requiring end == last rejects trailing text: "12px" stops at 'p' and fails instead of
    // reading as 12. The isfinite test is needed because from_chars also accepts "inf" and "nan".
    // `out` is written only on success.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The words are indexed by the numeric value of RemoteConfigService::Outcome, so their order must
// follow that enum. It takes an int because the enum is private to the class and cannot be named
// here.
const char* OutcomeWord(int outcome) {
    static const char* words[] = {"success", "failure", "throttled", "cancelled", "pending"};
    return words[outcome];
}

// A template text, a number or a flag as the service stores it; false for anything else.
bool ScalarText(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
    } else if (v.is_boolean()) {
        out = v.get<bool>() ? "true" : "false";
    } else if (v.is_number()) {
        // dump gives the JSON spelling of the number, so 3 becomes "3" and 2.5 becomes "2.5",
        // which the ConfigValue readers can parse back.
        out = v.dump();
    } else {
        return false;
    }
    return true;
}

// Accepts a flat object (key -> text) or a published template ({"parameters": {key:
// {"defaultValue": {"value": text}}}}).
bool ValuesFromJson(const nlohmann::json& doc, std::map<std::string, std::string>& out) {
    // False means only that the document is not an object. Entries that cannot be used are skipped
    // with a warning and the result is still true, so one bad value does not fail the whole
    // template.
    if (!doc.is_object()) return false;
    const nlohmann::json* values = &doc;
    bool published = false;
    // The published form is recognised by "parameters" holding an object. If that key holds plain
    // text, the document is read as a flat one and "parameters" is an ordinary key.
    if (auto p = doc.find("parameters"); p != doc.end() && p->is_object()) {
        values = &*p;
        published = true;
    }
    for (auto& [key, v] : values->items()) {
        const nlohmann::json* item = &v;
        // Inside a published template an entry that is not an object skips the unwrapping and is
        // taken as the value itself, so {"parameters": {"speed": 3}} gives speed = "3".
        if (published && v.is_object()) {
            auto dv = v.find("defaultValue");
            if (dv == v.end() || !dv->is_object() || !dv->contains("value")) {
                Log::Warning("Remote template parameter '" + key + "' has no default value; skipped");
                continue;
            }
            item = &(*dv)["value"];
        }
        std::string text;
        if (ScalarText(*item, text)) {
            out[key] = std::move(text);
        } else {
            Log::Warning("Remote template value of '" + key + "' is not text, a number or a flag; skipped");
        }
    }
    return true;
}

bool IsWebAddress(const std::string& s) {
    std::string lower = s.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only if the status holds a number outside the enum, for instance after a cast.
    return "UnavailableOther";
}

// ---------------------------------------------------------------- values

int64_t ConfigValue::LongValue() const {
    const std::string t = Trim(value);
    if (t.empty()) return 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (*first == '+') ++first;
    int64_t whole = 0;
    auto [end, ec] = std::from_chars(first, last, whole);
    // Whole numbers return here without passing through double, which keeps every digit:
    // 9007199254740993 has no exact double. "2.9" stops at the point, and a number too large for
    // 64 bits reports an error, so both go on to the double path below.
    if (ec == std::errc() && end == last) return whole;
    double number = 0.0;
    if (!ParseDouble(t, number)) return 0;
    // As a double this literal rounds up to 2^63, one past the largest int64_t. The comparison
    // must therefore include equality, since casting 2^63 itself would be undefined.
    // "99999999999999999999" becomes about 1e20 and is clamped to the maximum.
    constexpr double kMax = 9223372036854775807.0;
    if (number >= kMax) return std::numeric_limits<int64_t>::max();
    if (number <= -kMax) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number);  // truncates toward zero
}

double ConfigValue::DoubleValue() const {
    double number = 0.0;
    return ParseDouble(value, number) ? number : 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string t = Trim(value);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

std::string RemoteDefault::FormatNumber(double number, bool single) {
    char buffer[64];
    // A float is formatted as a float so that its shortest form is found at that precision: 0.1f
    // gives "0.1", whereas the same value widened to double would give "0.10000000149011612".
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(number))
                         : std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------- service

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    World* w = World::Current();
    assert(w && "RemoteConfigService::DefaultInstance needs a world: make a World first");
    return w->GetSystem<RemoteConfigService>();
}

double RemoteConfigService::Now() const {
    return world ? world->UnscaledTimeSeconds() : 0.0;
}

// Each event goes both to the in-memory list and to the log file, stamped with unscaled game time.
void RemoteConfigService::Record(const std::string& what, const std::string& detail) {
    records.push_back({Now(), what, detail});
    file.Append({{"time", Now()}, {"event", what}, {"detail", detail}});
}

void RemoteConfigService::Deliver(std::function<void()> fn, double delay) {
    // Without a world there is no dispatcher to post to, so the callback is dropped and never
    // runs.
    if (!world) return;
    MainThreadDispatcher::Of(*world).PostAfter(delay, std::move(fn));
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The setting is read at the call and the resulting status is captured, so changing it during
    // the latency does not alter this check. The event is recorded on delivery, just before the
    // callback.
    const std::string word = ServiceSettings::Get<std::string>(kSection, "dependency_status", "available");
    DependencyStatus status = DependencyStatus::Available;
    if (word == "available") {
        status = DependencyStatus::Available;
    } else if (word == "unavailable" || word == "other") {
        status = DependencyStatus::UnavailableOther;
    } else if (word == "disabled") {
        status = DependencyStatus::UnavailableDisabled;
    } else if (word == "missing") {
        status = DependencyStatus::UnavailableMissing;
    } else if (word == "update_required") {
        status = DependencyStatus::UnavailableUpdateRequired;
    } else {
        Log::Warning("remote_config.dependency_status '" + word + "' is unknown; reporting UnavailableOther");
        status = DependencyStatus::UnavailableOther;
    }
    const double latency = ServiceSettings::Get<double>(kSection, "dependency_latency_seconds", 0.0);
    Deliver(
        [this, status, done = std::move(done)] {
            Record("dependency_check", DependencyStatusName(status));
            if (done) done(status);
        },
        latency);
}

void RemoteConfigService::SetDefaults(const RemoteDefaults& map) {
    // Assigning key by key merges into earlier registrations. The count recorded below is that of
    // this map, not of the merged set.
    for (const auto& [key, value] : map) defaults[key] = value.Text();
    Record("set_defaults", std::to_string(map.size()) + " keys");
}

void RemoteConfigService::SetDefaultsAsync(const RemoteDefaults& map, std::function<void()> done) {
    SetDefaults(map);
    Deliver([done = std::move(done)] {
        if (done) done();
    });
}

void RemoteConfigService::FetchAsync(double cacheExpirationSeconds,
                                     std::function<void(const TaskResult&)> done) {
    const double now = Now();
    Record("fetch_started",
           "cache expiration " + std::to_string(static_cast<int64_t>(cacheExpirationSeconds)) + " s");

    // Values younger than the cache expiry are served without asking the server.
    if (hasSuccessfulFetch && now - info.fetchTime < cacheExpirationSeconds) {
        // No version is raised here, so activating after a cached completion reports something new
        // only if the earlier fetch had not been activated yet.
        Deliver([this, done = std::move(done)] {
            Record("fetch_completed", "cached");
            info.lastFetchStatus = LastFetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::None;
            if (done) done(TaskResult{});
        });
        return;
    }

    auto fetch = std::make_unique<Fetch>();
    const std::string word = ServiceSettings::Get<std::string>(kSection, "fetch_outcome", "success");
    if (word == "success") {
        fetch->outcome = Outcome::Success;
    } else if (word == "failure") {
        fetch->outcome = Outcome::Failure;
    } else if (word == "throttled") {
        fetch->outcome = Outcome::Throttled;
    } else if (word == "cancelled") {
        fetch->outcome = Outcome::Cancelled;
    } else if (word == "pending") {
        fetch->outcome = Outcome::Pending;
    } else {
        Log::Warning("remote_config.fetch_outcome '" + word + "' is unknown; the fetch fails");
        fetch->outcome = Outcome::Failure;
    }
    // An open throttle window overrides the configured outcome, success included. This must come
    // before the request is created below, so that a throttled fetch sends nothing. Pending is
    // exempt and still never ends.
    if (now < info.throttledEndTime && fetch->outcome != Outcome::Pending)
        fetch->outcome = Outcome::Throttled;

    const double latency = ServiceSettings::Get<double>(kSection, "latency_seconds", 0.0);
    fetch->due = now + std::max(0.0, latency);
    fetch->done = std::move(done);
    // The request starts now and runs alongside the latency, so the fetch waits for the longer of
    // the two, not their sum. Inline "template_values" take precedence, which makes a request
    // pointless when they are set.
    if (fetch->outcome == Outcome::Success &&
        !ServiceSettings::Section(kSection).contains("template_values")) {
        const std::string source = ServiceSettings::Get<std::string>(kSection, "template", "");
        if (IsWebAddress(source)) fetch->request = WebRequest::Get(source);
    }
    info.lastFetchStatus = LastFetchStatus::Pending;
    info.lastFetchFailureReason = FetchFailureReason::None;
    // From here the fetch belongs to the list, and AfterUpdate decides when it is finished.
    fetches.push_back(std::move(fetch));
}

bool RemoteConfigService::ReadTemplate(const Fetch& fetch, std::map<std::string, std::string>& out) {
    const nlohmann::json section = ServiceSettings::Section(kSection);
    // Sources are tried in a fixed order: inline values, then the request made when the fetch
    // started, then a file. The settings are read again at completion, so inline values added in
    // the meantime win over a finished request.
    if (auto inline_ = section.find("template_values"); inline_ != section.end()) {
        if (ValuesFromJson(*inline_, out)) return true;
        Log::Warning("remote_config.template_values is not an object; the fetch fails");
        return false;
    }
    if (fetch.request) {
        if (fetch.request->result() != WebRequestResult::Success) {
            Log::Warning("The remote template request failed: " + fetch.request->error());
            return false;
        }
        nlohmann::json answer;
        JsonTextError why;
        if (!ParseJsonText(fetch.request->text(), answer, &why)) {
            Log::Warning("The remote template answer does not parse (" + why.brief + "); the fetch fails");
            return false;
        }
        if (ValuesFromJson(answer, out)) return true;
        Log::Warning("The remote template answer is not a JSON object; the fetch fails");
        return false;
    }
    const std::string path = ServiceSettings::Get<std::string>(kSection, "template", "");
    // This counts as a successful fetch with no values. Once activated, it clears the remote
    // values and every key falls back to its default.
    if (path.empty()) return true;  // no template: an empty one
    // A relative path is read from the data folder, where people keep their test templates.
    std::filesystem::path where(path);
    if (where.is_relative()) where = DataFolder::Path() / where;
    std::ifstream in(where);
    if (!in) {
        Log::Warning("The remote template file " + path + " cannot be read; the fetch fails");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed;
    JsonTextError why;
    if (!ParseJsonText(text.str(), parsed, &why)) {
        Log::Warning("The remote template file " + path + " does not parse (" + why.brief +
                     "); the fetch fails");
        return false;
    }
    if (ValuesFromJson(parsed, out)) return true;
    Log::Warning("The remote template file " + path + " is not a JSON object; the fetch fails");
    return false;
}

void RemoteConfigService::Complete(Fetch& fetch) {
    const double now = Now();
    TaskResult task;
    Outcome outcome = fetch.outcome;
    std::map<std::string, std::string> values;
    // The template is read only now, into a local map, and a read failure turns the outcome into
    // Failure. The previously fetched values therefore survive a failed fetch untouched.
    if (outcome == Outcome::Success && !ReadTemplate(fetch, values)) outcome = Outcome::Failure;
    switch (outcome) {
        case Outcome::Success:
            fetched = std::move(values);
            // The raised version is what tells ActivateAsync that there is something new, even if
            // the values equal the old ones.
            ++fetchedVersion;
            hasSuccessfulFetch = true;
            info.lastFetchStatus = LastFetchStatus::Success;
            info.lastFetchFailureReason = FetchFailureReason::None;
            info.fetchTime = now;
            break;
        case Outcome::Failure:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            task = {TaskStatus::Faulted, "Fetch failed"};
            break;
        case Outcome::Throttled: {
            const double window = ServiceSettings::Get<double>(kSection, "throttle_seconds", 3600.0);
            // A window is opened only when none is running, so refused fetches do not extend it.
            // Throttled at 100 with 3600 seconds, it ends at 3700, and another fetch refused at
            // 200 leaves that end alone.
            if (now >= info.throttledEndTime) info.throttledEndTime = now + std::max(0.0, window);
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            task = {TaskStatus::Faulted, "Fetch throttled"};
            break;
        }
        case Outcome::Cancelled:
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Cancelled;
            task = {TaskStatus::Canceled, ""};
            break;
        case Outcome::Pending:
            return;
    }
    Record("fetch_completed", OutcomeWord(static_cast<int>(outcome)));
    // The callback runs last, after the values and info are updated, so it can call ActivateAsync
    // or read Info and see this fetch's result.
    if (fetch.done) fetch.done(task);
}

void RemoteConfigService::AfterUpdate() {
    const double now = Now();
    // Completing may start new fetches (a retry in the callback): walk a snapshot.
    std::vector<std::unique_ptr<Fetch>> ready;
    for (auto it = fetches.begin(); it != fetches.end();) {
        Fetch& f = **it;
        const bool waiting =
            f.outcome == Outcome::Pending || now + 1e-6 < f.due || (f.request && !f.request->IsDone());
        if (waiting) {
            ++it;
        } else {
            // Ownership moves to the snapshot before any callback runs, so FetchesInFlight no
            // longer counts these fetches, and a fetch started from a callback waits for the next
            // AfterUpdate.
            ready.push_back(std::move(*it));
            it = fetches.erase(it);
        }
    }
    for (auto& f : ready) Complete(*f);
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    // Versions count successful fetches. After two fetches and no activation they stand at 2 and
    // 0, so one call activates the latest values and reports true; a second call finds 2 and 2 and
    // reports false.
    const bool activated = fetchedVersion > activeVersion;
    if (activated) {
        // The whole map is replaced, not merged, so a key missing from the new template loses its
        // old remote value. The change is live before this call returns; only the callback waits
        // for the dispatcher.
        active = fetched;
        activeVersion = fetchedVersion;
    }
    Record("activate", activated ? std::to_string(active.size()) + " values" : "nothing new");
    Deliver([activated, done = std::move(done)] {
        if (done) done(activated);
    });
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults.find(key); it != defaults.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

std::vector<std::string> RemoteConfigService::Keys() const {
    // The set removes keys present in both maps and supplies the sorted order.
    std::set<std::string> keys;
    for (const auto& [k, v] : defaults) keys.insert(k);
    for (const auto& [k, v] : active) keys.insert(k);
    return {keys.begin(), keys.end()};
}

std::vector<std::string> RemoteConfigService::GetKeysByPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& k : Keys())
        if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
}

}  // namespace snip
