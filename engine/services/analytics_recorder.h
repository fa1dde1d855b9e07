#pragma once
// What the analytics stand-ins were told. Every event any of them accepts is kept in memory, in
// order, and appended as one JSON object per line to analytics.jsonl in the data folder:
//
//   {"t":12.5,"service":"firebase","kind":"event","name":"Level_Start","params":{"Level":"1"}}
//
// `t` is the world's unscaled time in seconds (a paused game still orders its events), `params`
// keeps the order the caller gave, `value` appears only when the caller gave one; Adjust adds
// `partner_params`, and kinds with fields of their own (currency, status...) add `fields`.
// Each line is written whole as it comes, so a crash loses nothing already recorded; lines a full
// disk refuses are held back and written once it takes them (see JsonLinesFile).
//
// The recorder writes only what a caller sent as an event. The services' own keys and tokens
// never reach it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/services/service_record.h"

namespace snip {

/// A parameter value as the analytics services take them: text, whole number or floating point.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

/// One named parameter.
struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

/// Parameters in the order the caller gave them (names may repeat where a service allows it).
using AnalyticsParams = std::vector<AnalyticsParam>;

/// The text form of a value: text as is, numbers in the shortest decimal that reads back the same.
std::string AnalyticsText(const AnalyticsValue& value);

/// One recorded call of an analytics service.
struct AnalyticsEvent {
    /// World unscaled seconds when it was recorded.
    double t = 0.0;
    /// "firebase", "facebook", "gameanalytics" or "adjust".
    std::string service;
    /// What kind of call: "event", "user_property", "app_event", "activate_app", "design",
    /// "progression", "ad_revenue".
    std::string kind;
    /// Event name (Adjust: the event token; ad revenue: the source).
    std::string name;
    AnalyticsParams params;
    /// The number given with the event (value to sum, design value, score, revenue), when given.
    std::optional<double> value;
    /// Adjust's partner parameters; empty elsewhere.
    AnalyticsParams partnerParams;
    /// Fields of the kind itself (progression status, ad revenue currency and network, ...).
    AnalyticsParams fields;

    /// The first parameter named `name`, or null.
    const AnalyticsValue* Param(const std::string& name) const;
    /// The first field named `name`, or null.
    const AnalyticsValue* Field(const std::string& name) const;
    /// The event as one analytics.jsonl object.
    nlohmann::ordered_json ToJson() const;
};

/// Records for the analytics stand-ins of one world. Made on first use by World::GetSystem.
class AnalyticsRecorder final : public WorldSystem {
public:
    /// The file name inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    /// How many recent events stay in memory (the file keeps them all): a session records some
    /// twenty events a level, and nothing in the game reads old ones back.
    static constexpr size_t kMemoryLimit = 256;

    /// Stamps `event` with the world's unscaled time, keeps it and appends its line to the file
    /// (unless the "analytics" setting "write_file" is false). A file that cannot be written is
    /// reported once per run of failures; the recent events are still kept in memory.
    void Record(AnalyticsEvent event);

    /// Recent events, oldest first: at least the last kMemoryLimit (older ones are trimmed, in
    /// large steps). Find, Count and Last look at these.
    const std::vector<AnalyticsEvent>& Events() const { return events; }
    /// Events of `service` (and of `name`, when not empty), oldest first; borrowed, do not store.
    std::vector<const AnalyticsEvent*> Find(const std::string& service, const std::string& name = "") const;
    /// How many events Find would return.
    size_t Count(const std::string& service, const std::string& name = "") const;
    /// The newest event of `service` (and `name`), or null.
    const AnalyticsEvent* Last(const std::string& service, const std::string& name = "") const;
    /// Forgets the events in memory; the file keeps its lines.
    void Clear() { events.clear(); }

private:
    void WriteLine(const AnalyticsEvent& event);

    std::vector<AnalyticsEvent> events;
    JsonLinesFile file{kFileName};
};

namespace analytics_detail {

/// The system T of the current world, or null when no world exists.
template <typename T>
T* CurrentSystem() {
    World* w = World::Current();
    return w ? &w->GetSystem<T>() : nullptr;
}

/// The "analytics" setting `key` as a switch, true when absent.
bool ServiceSwitchedOn(const std::string& key);

}  // namespace analytics_detail

}  // namespace snip
