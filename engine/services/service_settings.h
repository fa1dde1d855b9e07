#pragma once
// Settings of the stand-ins for outside services: one JSON file, services.json in the data folder,
// one object per service ("ads", "analytics", "remote_config", ...). The runner's flags and tests
// override single values. Missing file or section: every stand-in uses its defaults.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace snip {

class ServiceSettings {
public:
    /// Reads services.json from the data folder (again), keeping overrides. A file that does not
    /// parse is reported with a warning and ignored.
    static void Load();
    /// Reads settings from a given file instead.
    static void LoadFrom(const std::filesystem::path& file);
    /// The section of one service; an empty object when absent. Overrides are applied.
    static nlohmann::json Section(const std::string& service);
    /// One value of a section, or `fallback` when absent or of another type.
    template <typename T>
    static T Get(const std::string& service, const std::string& key, T fallback) {
        nlohmann::json s = Section(service);
        auto it = s.find(key);
        if (it == s.end()) return fallback;
        try {
            return it->get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }
    /// Overrides one value (runner flags, tests); kept across Load.
    static void Set(const std::string& service, const std::string& key, nlohmann::json value);
    /// Forgets the file's values and every override.
    static void Reset();
};

}  // namespace snip
