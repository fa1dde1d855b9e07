/*
 * Runs initialisation as a delayed step and records app activations and app events once it has
 * succeeded. Init queues completions and sets a due time; BeforeUpdate settles the outcome on a
 * later frame and runs the queue. Accepted events go to the world's AnalyticsRecorder, while the
 * visibility callback is called directly from SetGameShown.
 */
#include "engine/services/analytics_facebook.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace snip {

bool FacebookService::Present() {
    if (analytics_detail::ServiceSwitchedOn("facebook")) return true;
    if (!absentReported) Log::Info("Facebook SDK is switched off in the service settings; nothing is recorded");
    absentReported = true;
    return false;
}

void FacebookService::Init(const FacebookConfig& c, std::function<void()> onInitComplete,
                           std::function<void(bool)> onHideGame) {
    if (!Present()) return;
    // Completions accumulate, whereas a new visibility callback replaces the old one and an empty
    // one leaves it in place.
    if (onInitComplete) completions.push_back(std::move(onInitComplete));
    if (onHideGame) visibility = std::move(onHideGame);
    // The configuration passed to this call is not used.
    if (pending) return;  // the running initialisation answers this call too
    pending = true;
    madeFrame = world->FrameCount();
    // Already initialised: the first configuration stays and no latency applies, but `madeFrame`
    // still defers the completion to a later frame.
    if (initialized) {
        due = world->UnscaledTimeSeconds();
        willFail = false;
        return;
    }
    config = c;
    due = world->UnscaledTimeSeconds() + std::max(0.0, ServiceSettings::Get<double>("analytics", "facebook_init_latency", 0.1));
    willFail = ServiceSettings::Get<bool>("analytics", "facebook_init_fails", false);
    if (config.appId.empty()) {
        Log::Warning("Facebook: no app id configured; initialisation will fail");
        // Overrides the setting. A failed attempt leaves `initialized` false, so a later Init
        // tries again with its own configuration and freshly read settings.
        willFail = true;
    }
}

void FacebookService::BeforeUpdate() {
    if (!pending || world->FrameCount() <= madeFrame || world->UnscaledTimeSeconds() < due) return;
    // Cleared before the completions run, so one that calls Init starts a new round instead of
    // joining this one.
    pending = false;
    if (!initialized) {
        initialized = !willFail;
        if (!initialized) Log::Info("Facebook: initialisation did not succeed");
    }
    std::vector<std::function<void()>> run;
    // Swapping empties the member first: a completion that calls Init adds to the new queue, not
    // to the vector being iterated.
    run.swap(completions);
    for (auto& fn : run) fn();
}

void FacebookService::ActivateApp() {
    if (!Present()) return;
    if (!initialized) {
        Log::Info("Facebook: app activation dropped, the SDK is not initialised");
        return;
    }
    AnalyticsEvent e;
    e.service = "facebook";
    e.kind = "activate_app";
    e.name = kActivateAppEvent;
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

void FacebookService::LogAppEvent(const std::string& name, std::optional<float> valueToSum, AnalyticsParams parameters) {
    if (!Present()) return;
    if (!initialized) {
        Log::Info("Facebook: app event \"" + name + "\" dropped, the SDK is not initialised");
        return;
    }
    if (name.empty()) {
        Log::Warning("Facebook: an app event without a name was dropped");
        return;
    }
    AnalyticsEvent e;
    e.service = "facebook";
    e.kind = "app_event";
    e.name = name;
    e.params = std::move(parameters);
    // Widening keeps the float's rounding: 0.1f is recorded as about 0.100000001.
    if (valueToSum) e.value = static_cast<double>(*valueToSum);
    world->GetSystem<AnalyticsRecorder>().Record(std::move(e));
}

std::string FacebookService::GraphApiVersion() const {
    return ServiceSettings::Get<std::string>("analytics", "facebook_graph_api_version", "v17.0");
}

// Does not depend on `initialized`, so the callback also runs while initialisation is pending or
// after it failed.
void FacebookService::SetGameShown(bool shown) {
    if (visibility) {
        // Copy: the callback may call Init again and replace itself.
        auto fn = visibility;
        fn(shown);
    }
}

}  // namespace snip
