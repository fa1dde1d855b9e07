/*
 * Turns calls for events and user properties into AnalyticsEvent records and hands them to the
 * world's AnalyticsRecorder. The two shorter LogEvent overloads forward to the one taking a
 * parameter list, so gating, name checks and recording of events happen in one place. Both
 * recording paths ask Accepting first and stop there when it refuses. Name checks come next and
 * only write log lines; they never change or drop what is recorded.
 */
#include "engine/services/analytics_firebase.h"

#include <cctype>

#include "engine/core/log.h"

namespace snip {
namespace {

constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxParameters = 25;
constexpr size_t kMaxPropertyNameLength = 24;

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The live service's naming rule for events, parameters and user properties.
bool NameAccepted(const std::string& name, size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    // The cast matters: the character functions are undefined for negative values, which a plain
    // char holding a non-ASCII byte may be.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return !StartsWith(name, "firebase_") && !StartsWith(name, "google_") && !StartsWith(name, "ga_");
}

void NoteRefusedNames(const std::string& name, const AnalyticsParams& params) {
    if (!NameAccepted(name, kMaxNameLength))
        Log::Info("Firebase Analytics: event name \"" + name +
                  "\" breaks the service's naming rule; recorded as sent, the live service would drop it");
    for (const auto& p : params)
        if (!NameAccepted(p.name, kMaxNameLength))
            Log::Info("Firebase Analytics: parameter name \"" + p.name + "\" of event \"" + name +
                      "\" breaks the service's naming rule; recorded as sent");
    if (params.size() > kMaxParameters)
        Log::Info("Firebase Analytics: event \"" + name + "\" has " + std::to_string(params.size()) +
                  " parameters, more than the service keeps (25); recorded as sent");
}

}  // namespace

// The switch is read on each call, before the collection flag, so a switched-off service reports
// itself even while collection is disabled. absentReported limits that to one line per service
// object.
bool FirebaseAnalyticsService::Accepting() {
    if (!analytics_detail::ServiceSwitchedOn("firebase")) {
        if (!absentReported) Log::Info("Firebase Analytics is switched off in the service settings; nothing is recorded");
        absentReported = true;
        return false;
    }
    return collectionEnabled;
}

void FirebaseAnalyticsService::LogEvent(const std::string& name) { LogEvent(name, AnalyticsParams{}); }

void FirebaseAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                        AnalyticsValue parameterValue) {
    LogEvent(name, AnalyticsParams{{parameterName, std::move(parameterValue)}});
}

void FirebaseAnalyticsService::LogEvent(const std::string& name, AnalyticsParams parameters) {
    if (!Accepting()) return;
    NoteRefusedNames(name, parameters);
    AnalyticsEvent e;
    e.service = "firebase";
    e.kind = "event";
    e.name = name;
    e.params = std::move(parameters);
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (!Accepting()) return;
    // Property names have a shorter limit than event names: 24 characters pass, 25 cause a note.
    if (!NameAccepted(name, kMaxPropertyNameLength))
        Log::Info("Firebase Analytics: user property name \"" + name +
                  "\" breaks the service's naming rule; recorded as sent");
    AnalyticsEvent e;
    e.service = "firebase";
    e.kind = "user_property";
    e.name = name;
    e.params = {{"value", value}};
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

}  // namespace snip
