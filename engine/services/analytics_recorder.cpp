/*
 * Stamps each event with world time, writes it out as a JSON line unless that is switched off, and
 * keeps it in a bounded list in memory. Find, Count and Last search that list through one shared
 * match test, so they see neither trimmed nor cleared events. The pointers they return go into the
 * list itself, so a later Record or Clear can leave them dangling.
 */
#include "engine/services/analytics_recorder.h"

#include "engine/services/service_settings.h"

namespace snip {
namespace {

// Whole numbers stay integers in the JSON. The last return assumes a double, so a new alternative
// in the variant needs its own branch here or std::get throws.
nlohmann::ordered_json ValueJson(const AnalyticsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    return std::get<double>(value);
}

nlohmann::ordered_json ParamsJson(const AnalyticsParams& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A repeated name keeps its first place and takes the last value, as a JSON object must.
    for (const auto& p : params) out[p.name] = ValueJson(p.value);
    return out;
}

// The first match wins, unlike in ParamsJson: with "a" given as 1 and then 2, a lookup yields 1
// while the JSON line holds 2.
const AnalyticsValue* FindIn(const AnalyticsParams& params, const std::string& name) {
    for (const auto& p : params)
        if (p.name == name) return &p.value;
    return nullptr;
}

bool Matches(const AnalyticsEvent& e, const std::string& service, const std::string& name) {
    return e.service == service && (name.empty() || e.name == name);
}

}  // namespace

// A double keeps its decimal point: 2.0 gives "2.0", the whole number 2 gives "2". NaN and
// infinity give "null".
std::string AnalyticsText(const AnalyticsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    // The JSON writer gives the shortest text that reads back as the same double.
    return nlohmann::json(std::get<double>(value)).dump();
}

const AnalyticsValue* AnalyticsEvent::Param(const std::string& n) const { return FindIn(params, n); }

const AnalyticsValue* AnalyticsEvent::Field(const std::string& n) const { return FindIn(fields, n); }

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json j;
    j["t"] = t;
    j["service"] = service;
    j["kind"] = kind;
    j["name"] = name;
    j["params"] = ParamsJson(params);
    // Tests presence, not the number, so a given value of 0 is still written.
    if (value) j["value"] = *value;
    if (!partnerParams.empty()) j["partner_params"] = ParamsJson(partnerParams);
    if (!fields.empty()) j["fields"] = ParamsJson(fields);
    return j;
}

void AnalyticsRecorder::Record(AnalyticsEvent event) {
    event.t = world ? world->UnscaledTimeSeconds() : 0.0;
    if (ServiceSettings::Get<bool>("analytics", "write_file", true)) WriteLine(event);
    // Trimming waits for 512 events, then drops the oldest 256, so the cost of shifting the vector
    // is not paid on each call.
    if (events.size() >= 2 * kMemoryLimit)
        events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(kMemoryLimit));
    events.push_back(std::move(event));
}

void AnalyticsRecorder::WriteLine(const AnalyticsEvent& event) {
    // Invalid UTF-8 in a caller's text is replaced rather than losing the whole line.
    file.AppendLine(event.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::vector<const AnalyticsEvent*> AnalyticsRecorder::Find(const std::string& service, const std::string& name) const {
    std::vector<const AnalyticsEvent*> out;
    for (const auto& e : events)
        if (Matches(e, service, name)) out.push_back(&e);
    return out;
}

size_t AnalyticsRecorder::Count(const std::string& service, const std::string& name) const {
    size_t n = 0;
    for (const auto& e : events)
        if (Matches(e, service, name)) ++n;
    return n;
}

const AnalyticsEvent* AnalyticsRecorder::Last(const std::string& service, const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (Matches(*it, service, name)) return &*it;
    return nullptr;
}

namespace analytics_detail {

bool ServiceSwitchedOn(const std::string& key) { return ServiceSettings::Get<bool>("analytics", key, true); }

}  // namespace analytics_detail

}  // namespace snip
