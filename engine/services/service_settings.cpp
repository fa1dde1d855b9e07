/*
 * Settings come in two layers, the values parsed from a JSON file and the overrides set in code,
 * held in one process-wide state behind a mutex. Section lays the overrides over the file's object
 * and returns a copy, in which the header's templates look up single keys. Loading swaps the file
 * layer alone, so an override wins whether it was set before or after the load.
 */
#include "engine/services/service_settings.h"

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_text.h"

namespace snip {
namespace {

struct State {
    std::mutex mutex;
    nlohmann::json file = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
    std::set<std::string> warned;
};

State& S() {
    // Built on first use, so a call made during static initialisation elsewhere already finds it
    // ready.
    static State s;
    return s;
}

}  // namespace

void ServiceSettings::Load() { LoadFrom(DataFolder::File("services.json")); }

void ServiceSettings::LoadFrom(const std::filesystem::path& path) {
    nlohmann::json parsed = nlohmann::json::object();
    std::ifstream in(path);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        JsonTextError why;
        if (!ParseJsonText(text.str(), parsed, &why)) {
            // Keys and tokens live in this file: name the place, never quote the text.
            Log::Warning("Service settings " + path.string() + " do not parse (" + why.brief +
                         "); using defaults");
            parsed = nlohmann::json::object();
        } else if (!parsed.is_object()) {
            Log::Warning("Service settings " + path.string() + " are not a JSON object; using defaults");
            parsed = nlohmann::json::object();
        }
    }
    // Reading and parsing are over before the lock is taken, so other threads wait only for the
    // swap.
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file = std::move(parsed);
    // A value still out of range after a reload is reported once more.
    s.warned.clear();
}

void ServiceSettings::WarnOutOfRange(const std::string& service, const std::string& key,
                                     const std::string& found, const std::string& expected,
                                     const std::string& fallback) {
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // Settings are read at every call; one line per key and value is enough.
        if (!s.warned.insert(service + "." + key + "=" + found).second) return;
    }
    Log::Warning(service + "." + key + " is " + found + ", not " + expected + "; using " + fallback);
}

nlohmann::json ServiceSettings::Section(const std::string& service) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    nlohmann::json out = nlohmann::json::object();
    // Merged key by key: a file section {"a":1,"b":2} with b overridden as 3 gives {"a":1,"b":3}.
    // A section that is not an object counts as empty.
    if (auto it = s.file.find(service); it != s.file.end() && it->is_object()) out = *it;
    if (auto it = s.overrides.find(service); it != s.overrides.end())
        for (auto& [k, v] : it->items()) out[k] = v;
    return out;
}

void ServiceSettings::Set(const std::string& service, const std::string& key, nlohmann::json value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The first override of a service creates its object here.
    s.overrides[service][key] = std::move(value);
}

void ServiceSettings::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file = nlohmann::json::object();
    s.overrides = nlohmann::json::object();
    s.warned.clear();
}

}  // namespace snip
