#pragma once
// Stand-in for Firebase Analytics as the game and its publisher SDK call it: events with text or
// number parameters, and user properties.
//
// Rule: like the platform's own, it is set up with the app, so there is no initialise call.
// Events are recorded while analytics collection is enabled (the default); while it is disabled
// they are dropped without a word, as the service does. With the "analytics" setting "firebase"
// false the service is absent from the build: nothing is recorded and one information line says so.
// Names the live service would refuse (letters, digits and _, starting with a letter, at most 40
// characters; no firebase_/google_/ga_ prefix) are still recorded as sent, with an information
// line, so a test sees exactly what the game sent.

#include <string>

#include "engine/core/world.h"
#include "engine/services/analytics_recorder.h"

namespace snip {

class FirebaseAnalyticsService final : public WorldSystem {
public:
    // The service's predefined names used for paid ad impressions.
    static constexpr const char* kEventAdImpression = "ad_impression";
    static constexpr const char* kParameterAdPlatform = "ad_platform";
    static constexpr const char* kParameterAdUnitName = "ad_unit_name";
    static constexpr const char* kParameterAdFormat = "ad_format";
    static constexpr const char* kParameterAdSource = "ad_source";
    static constexpr const char* kParameterCurrency = "currency";
    static constexpr const char* kParameterValue = "value";

    /// The service of the current world; null when no world exists.
    static FirebaseAnalyticsService* Current() { return analytics_detail::CurrentSystem<FirebaseAnalyticsService>(); }

    /// Logs an event without parameters.
    void LogEvent(const std::string& name);
    /// Logs an event with one parameter.
    void LogEvent(const std::string& name, const std::string& parameterName, AnalyticsValue parameterValue);
    /// Logs an event with parameters, kept in the given order.
    void LogEvent(const std::string& name, AnalyticsParams parameters);
    /// Sets a user property; recorded as kind "user_property" with the parameter "value".
    void SetUserProperty(const std::string& name, const std::string& value);
    /// Turns collection on or off; off drops every later event and property.
    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
    bool AnalyticsCollectionEnabled() const { return collectionEnabled; }

private:
    bool Accepting();

    bool collectionEnabled = true;
    bool absentReported = false;
};

}  // namespace snip
