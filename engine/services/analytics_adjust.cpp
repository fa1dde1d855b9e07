/*
 * Checks each call against the settings switch and the started flag, converts accepted events and
 * ad revenue into AnalyticsEvent records, and passes them to the world's AnalyticsRecorder. Start
 * must succeed before anything is tracked; it also sets a frame and a time that BeforeUpdate polls
 * to deliver the attribution. The attribution is built from settings and does not depend on the
 * tracked events.
 */
#include "engine/services/analytics_adjust.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

std::string Setting(const char* key, const char* fallback) {
    return ServiceSettings::Get<std::string>("analytics", key, fallback);
}

}  // namespace

void AdjustSetParameter(AnalyticsParams& params, const std::string& key, const std::string& value) {
    for (auto& p : params) {
        if (p.name == key) {
            p.value = value;
            return;
        }
    }
    params.push_back({key, value});
}

// The switch is tested first, so a service that is off logs a single line through
// `absentReported`, while calls before Start log one line each. `what` only names the dropped item
// in that log.
bool AdjustService::Accepting(const std::string& what) {
    if (!analytics_detail::ServiceSwitchedOn("adjust")) {
        if (!absentReported) Log::Info("Adjust SDK is switched off in the service settings; nothing is recorded");
        absentReported = true;
        return false;
    }
    if (!started) {
        Log::Info("Adjust: " + what + " dropped, the SDK is not started");
        return false;
    }
    return true;
}

void AdjustService::Start(const AdjustConfig& c) {
    if (!analytics_detail::ServiceSwitchedOn("adjust")) {
        if (!absentReported) Log::Info("Adjust SDK is switched off in the service settings; nothing is recorded");
        absentReported = true;
        return;
    }
    // A repeated call keeps the first configuration and does not schedule another attribution.
    if (started) {
        Log::Info("Adjust: already started");
        return;
    }
    // The checks return before `started` is set, so a later Start with a corrected configuration
    // can still succeed.
    if (c.appToken.empty()) {
        Log::Warning("Adjust: no app token configured; the SDK does not start");
        return;
    }
    // The comparison is case-sensitive: "Production" is refused.
    if (c.environment != "sandbox" && c.environment != "production") {
        Log::Warning("Adjust: unknown environment \"" + c.environment + "\" (sandbox or production); the SDK does not start");
        return;
    }
    config = c;
    started = true;
    attributionPending = true;
    startFrame = world->FrameCount();
    // Started at 10.0 s with the default latency, the attribution is due at 11.5 s. A negative
    // setting counts as zero; `startFrame` still holds delivery back to a later frame.
    attributionDue = world->UnscaledTimeSeconds() +
                     std::max(0.0, ServiceSettings::Get<double>("analytics", "adjust_attribution_latency", 1.5));
}

void AdjustService::BeforeUpdate() {
    if (!attributionPending || world->FrameCount() <= startFrame || world->UnscaledTimeSeconds() < attributionDue) return;
    // Cleared before the event is raised, so later updates return early and the attribution is
    // delivered once.
    attributionPending = false;
    AdjustAttribution a;
    a.network = Setting("adjust_attribution_network", "Organic");
    a.campaign = Setting("adjust_attribution_campaign", "");
    a.adgroup = Setting("adjust_attribution_adgroup", "");
    a.creative = Setting("adjust_attribution_creative", "");
    // An organic install's tracker is the network alone; a campaign's adds its parts.
    a.trackerName = a.network;
    // One non-empty part is enough to append all three, and empty parts keep their separators so
    // positions stay fixed: network "Net" with campaign "c" alone gives "Net::c::::".
    if (!a.campaign.empty() || !a.adgroup.empty() || !a.creative.empty())
        a.trackerName += "::" + a.campaign + "::" + a.adgroup + "::" + a.creative;
    // Stored before raising, so a handler that calls GetAttribution already sees it.
    attribution = a;
    OnAttributionChanged.Raise(*attribution);
}

void AdjustService::TrackEvent(const AdjustEvent& event) {
    if (!Accepting("event \"" + event.eventToken + "\"")) return;
    if (event.eventToken.empty()) {
        Log::Warning("Adjust: an event without an event token was dropped");
        return;
    }
    AnalyticsEvent e;
    e.service = "adjust";
    e.kind = "event";
    e.name = event.eventToken;
    e.params = event.callbackParameters;
    e.partnerParams = event.partnerParameters;
    // Tests whether revenue was set, not its amount: a revenue of 0.0 is recorded along with its
    // currency.
    if (event.revenue) {
        e.value = event.revenue;
        e.fields.push_back({"currency", event.currency});
    }
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

void AdjustService::TrackAdRevenue(const AdjustAdRevenue& r) {
    if (!Accepting("ad revenue of \"" + r.source + "\"")) return;
    if (r.source.empty()) {
        Log::Warning("Adjust: ad revenue without a source was dropped");
        return;
    }
    AnalyticsEvent e;
    e.service = "adjust";
    e.kind = "ad_revenue";
    e.name = r.source;
    e.params = r.callbackParameters;
    e.partnerParams = r.partnerParameters;
    e.value = r.revenue;
    if (r.revenue) e.fields.push_back({"currency", r.currency});
    // For these texts empty means not set, so the field is left out instead of recorded blank.
    if (!r.adRevenueNetwork.empty()) e.fields.push_back({"network", r.adRevenueNetwork});
    if (!r.adRevenueUnit.empty()) e.fields.push_back({"unit", r.adRevenueUnit});
    if (!r.adRevenuePlacement.empty()) e.fields.push_back({"placement", r.adRevenuePlacement});
    // A count of 0 that was set is still recorded, because the test is for presence.
    if (r.adImpressionsCount) e.fields.push_back({"impressions", static_cast<int64_t>(*r.adImpressionsCount)});
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

}  // namespace snip
