/*
 * Checks design and progression calls and passes the accepted ones to the world's
 * AnalyticsRecorder. Initialize must succeed first, since Accepting turns events away until then.
 * Both NewDesignEvent overloads end in Design, which validates the id; NewProgressionEvent joins
 * its levels into one name and checks them itself. Initialize and Accepting share absentReported,
 * so a switched-off service is announced once, whichever is called first.
 */
#include "engine/services/analytics_gameanalytics.h"

#include "engine/core/log.h"

namespace snip {
namespace {

constexpr size_t kMaxDesignParts = 5;
constexpr size_t kMaxPartLength = 64;

bool DesignIdAccepted(const std::string& id) {
    size_t parts = 0;
    size_t start = 0;
    // Each pass measures the part from start to the next ':' or to the end of the text. For "a:bc"
    // the lengths are 1 and 2, giving two parts; "a:" leaves a last part of length 0 and is
    // refused, as is an empty id.
    for (;;) {
        const size_t end = id.find(':', start);
        const size_t length = (end == std::string::npos ? id.size() : end) - start;
        if (length == 0 || length > kMaxPartLength) return false;
        ++parts;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts <= kMaxDesignParts;
}

}  // namespace

const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        case GAProgressionStatus::Undefined: break;
    }
    // Also reached by a value outside the enumeration, so the result is never null.
    return "Undefined";
}

void GameAnalyticsService::Initialize(const GameAnalyticsKeys& k) {
    if (!analytics_detail::ServiceSwitchedOn("gameanalytics")) {
        if (!absentReported) Log::Info("GameAnalytics is switched off in the service settings; nothing is recorded");
        absentReported = true;
        return;
    }
    if (initialized) {
        Log::Info("GameAnalytics: already initialised");
        return;
    }
    // Returning before any state changes lets a later call with both keys still succeed.
    if (k.gameKey.empty() || k.secretKey.empty()) {
        Log::Warning("GameAnalytics: game key or secret key missing; not initialised");
        return;
    }
    keys = k;
    initialized = true;
}

bool GameAnalyticsService::Accepting(const std::string& what) {
    if (!analytics_detail::ServiceSwitchedOn("gameanalytics")) {
        if (!absentReported) Log::Info("GameAnalytics is switched off in the service settings; nothing is recorded");
        absentReported = true;
        return false;
    }
    if (!initialized) {
        Log::Info("GameAnalytics: " + what + " dropped, the SDK is not initialised");
        return false;
    }
    return true;
}

// nullopt keeps "no value" apart from a value of 0, which is recorded.
void GameAnalyticsService::NewDesignEvent(const std::string& eventId) { Design(eventId, std::nullopt); }

void GameAnalyticsService::NewDesignEvent(const std::string& eventId, float value) { Design(eventId, value); }

void GameAnalyticsService::Design(const std::string& eventId, std::optional<float> value) {
    if (!Accepting("design event \"" + eventId + "\"")) return;
    if (!DesignIdAccepted(eventId)) {
        Log::Warning("GameAnalytics: design event id \"" + eventId +
                     "\" refused (1 to 5 non-empty parts of at most 64 characters, separated by ':')");
        return;
    }
    AnalyticsEvent e;
    e.service = "gameanalytics";
    e.kind = "design";
    e.name = eventId;
    if (value) e.value = static_cast<double>(*value);
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

void GameAnalyticsService::NewProgressionEvent(GAProgressionStatus status, const std::string& p1, const std::string& p2,
                                               const std::string& p3, std::optional<int> score) {
    // The name is built before the checks so the log lines can show it. Levels "w1", "" and "s3"
    // give "w1:s3", which could pass for two levels, but the gap is refused below and never
    // recorded.
    std::string name = p1;
    if (!p2.empty()) name += ":" + p2;
    if (!p3.empty()) name += ":" + p3;
    if (!Accepting("progression event \"" + name + "\"")) return;
    if (status == GAProgressionStatus::Undefined || p1.empty() || (!p3.empty() && p2.empty())) {
        Log::Warning("GameAnalytics: progression event \"" + name +
                     "\" refused (a status, a first level, and a second level before a third are needed)");
        return;
    }
    AnalyticsEvent e;
    e.service = "gameanalytics";
    e.kind = "progression";
    e.name = name;
    e.fields = {{"status", std::string(GAProgressionStatusName(status))}};
    if (score) e.value = static_cast<double>(*score);
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

}  // namespace snip
