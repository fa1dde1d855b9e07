#pragma once
// Settings of the stand-ins for outside services: one JSON file, services.json in the data folder,
// one object per service ("ads", "analytics", "remote_config", ...). The runner's flags and tests
// override single values. Missing file or section: every stand-in uses its defaults.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/checked_number.h"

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
    /// One value of a section, or `fallback` when absent or of another type. A number is taken
    /// only when it fits T (a whole number for an integer type); use Number for a narrower range.
    template <typename T>
    static T Get(const std::string& service, const std::string& key, T fallback) {
        nlohmann::json s = Section(service);
        auto it = s.find(key);
        if (it == s.end()) return fallback;
        if constexpr (CheckedNumberType<T>) {
            return JsonNumber<T>(*it).value_or(fallback);
        } else {
            try {
                return it->get<T>();
            } catch (const nlohmann::json::exception&) {
                return fallback;
            }
        }
    }
    /// A number of a section within [lo, hi]; `fallback` when absent, and also, with one warning
    /// per key and value, when it is no number or lies outside the range.
    template <CheckedNumberType T>
    static T Number(const std::string& service, const std::string& key, T fallback, T lo, T hi) {
        nlohmann::json s = Section(service);
        auto it = s.find(key);
        if (it == s.end()) return fallback;
        if (std::optional<T> v = JsonNumber<T>(*it, lo, hi)) return *v;
        // Only a number is shown: a text in the wrong place might be a key or a token.
        const std::string found = it->is_number() ? it->dump() : std::string("a ") + it->type_name();
        WarnOutOfRange(service, key, found, RangeText(lo, hi), NumberText(fallback));
        return fallback;
    }
    /// Overrides one value (runner flags, tests); kept across Load.
    static void Set(const std::string& service, const std::string& key, nlohmann::json value);
    /// Forgets the file's values and every override.
    static void Reset();

  private:
    static void WarnOutOfRange(const std::string& service, const std::string& key, const std::string& found,
                               const std::string& expected, const std::string& fallback);
};

}  // namespace snip
