#pragma once
// Stand-in for the Adjust attribution SDK as the game's publisher SDK uses it: start with the app
// token, events by event token with callback and partner parameters, ad revenue records, and the
// install's attribution.
//
// Rule: events and ad revenue before Start are dropped with an information line (the SDK refuses
// them when it is not initialised); Start with an empty app token or an environment other than
// "sandbox" or "production" fails with a warning. After Start the attribution arrives once, after
// the "analytics" setting "adjust_attribution_latency" seconds (1.5), from the settings
// "adjust_attribution_network" ("Organic"), "adjust_attribution_campaign", "..._adgroup",
// "..._creative" (empty); OnAttributionChanged fires then. With "adjust" false the SDK is absent
// and records nothing. The app token is never written anywhere; an event token is the event's name
// and is recorded.

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/services/analytics_recorder.h"

namespace snip {

struct AdjustConfig {
    std::string appToken;
    /// "sandbox" or "production".
    std::string environment = "sandbox";
};

/// Adds or, for a key already there, replaces a text parameter (the SDK keeps one value per key).
void AdjustSetParameter(AnalyticsParams& params, const std::string& key, const std::string& value);

/// An event to track, named by its event token.
struct AdjustEvent {
    explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
    void AddCallbackParameter(const std::string& key, const std::string& value) {
        AdjustSetParameter(callbackParameters, key, value);
    }
    void AddPartnerParameter(const std::string& key, const std::string& value) {
        AdjustSetParameter(partnerParameters, key, value);
    }
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }

    std::string eventToken;
    AnalyticsParams callbackParameters;
    AnalyticsParams partnerParameters;
    std::optional<double> revenue;
    std::string currency;
};

/// One paid ad impression as reported to the attribution service.
struct AdjustAdRevenue {
    explicit AdjustAdRevenue(std::string sourceName) : source(std::move(sourceName)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
    void AddCallbackParameter(const std::string& key, const std::string& value) {
        AdjustSetParameter(callbackParameters, key, value);
    }
    void AddPartnerParameter(const std::string& key, const std::string& value) {
        AdjustSetParameter(partnerParameters, key, value);
    }

    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
    std::optional<int> adImpressionsCount;
    AnalyticsParams callbackParameters;
    AnalyticsParams partnerParameters;
};

/// Where the install came from.
struct AdjustAttribution {
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
};

class AdjustService final : public WorldSystem {
public:
    /// The service of the current world; null when no world exists.
    static AdjustService* Current() { return analytics_detail::CurrentSystem<AdjustService>(); }

    /// Starts the SDK; a second call is ignored with an information line.
    void Start(const AdjustConfig& config);
    bool IsStarted() const { return started; }
    /// Tracks an event (kind "event", name = token, params = callback parameters, value = revenue,
    /// field "currency" when revenue is set). An event without a token is dropped with a warning.
    void TrackEvent(const AdjustEvent& event);
    /// Tracks ad revenue (kind "ad_revenue", name = source, value = revenue, fields "currency",
    /// "network", "unit", "placement" and "impressions" where set).
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
    /// The attribution once known; none before.
    const std::optional<AdjustAttribution>& GetAttribution() const { return attribution; }
    /// Raised on the main thread when the attribution becomes known.
    Event<const AdjustAttribution&> OnAttributionChanged;

    void BeforeUpdate() override;

private:
    bool Accepting(const std::string& what);

    AdjustConfig config;
    bool started = false;
    bool attributionPending = false;
    double attributionDue = 0.0;
    int64_t startFrame = 0;
    std::optional<AdjustAttribution> attribution;
    bool absentReported = false;
};

}  // namespace snip
