/*
 * Keeps two layers of settings behind one mutex: values read from a file, and overrides set by
 * code. Loading swaps only the file layer, and Section merges both afresh on each call, so a
 * change shows at the next read. Callers get a copy and hold no lock while using it.
 */
#include "engine/services/service_settings.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"

namespace snip {
namespace {

struct State {
    std::mutex mutex;
    nlohmann::json file = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
};

// Built on first use, so other static objects can call in during start-up.
State& S() {
    static State s;
    return s;
}

}  // namespace

void ServiceSettings::Load() { LoadFrom(DataFolder::File("services.json")); }

void ServiceSettings::LoadFrom(const std::filesystem::path& path) {
    // Parsing happens before the lock is taken. A file that cannot be opened leaves this empty
    // object, which then replaces the earlier file values.
    nlohmann::json parsed = nlohmann::json::object();
    std::ifstream in(path);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        try {
            parsed = nlohmann::json::parse(text.str());
            if (!parsed.is_object()) {
                Log::Warning("Service settings " + path.string() + " are not a JSON object; using defaults");
                parsed = nlohmann::json::object();
            }
        } catch (const nlohmann::json::parse_error& e) {
            Log::Warning("Service settings " + path.string() + " do not parse (" + e.what() + "); using defaults");
            parsed = nlohmann::json::object();
        }
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file = std::move(parsed);
}

nlohmann::json ServiceSettings::Section(const std::string& service) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    nlohmann::json out = nlohmann::json::object();
    // A section that is not an object counts as absent. Overrides then replace whole values by
    // key: {"a":1,"b":2} with b set to 3 gives {"a":1,"b":3}.
    if (auto it = s.file.find(service); it != s.file.end() && it->is_object()) out = *it;
    if (auto it = s.overrides.find(service); it != s.overrides.end())
        for (auto& [k, v] : it->items()) out[k] = v;
    return out;
}

void ServiceSettings::Set(const std::string& service, const std::string& key, nlohmann::json value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides[service][key] = std::move(value);
}

void ServiceSettings::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file = nlohmann::json::object();
    s.overrides = nlohmann::json::object();
}

}  // namespace snip
