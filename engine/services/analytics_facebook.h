#pragma once
// Stand-in for the Facebook SDK as the game uses it: initialise, activate the app, app events with
// an optional value to sum and parameters.
//
// Rule: nothing works before initialisation completes. Init answers after the "analytics"
// setting "facebook_init_latency" seconds (0.1 by default) on the main thread, calling every
// completion given meanwhile; "facebook_init_fails" true (or an empty app id) makes it complete
// without initialising. App events and activations while not initialised are dropped with an
// information line, as the SDK refuses them. With "facebook" false the SDK is absent: nothing is
// recorded, no completion runs, and one information line says so. The app id and client token are
// kept for the SDK's own use and never written anywhere.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/analytics_recorder.h"

namespace snip {

/// The SDK's own configuration, from the game's settings.
struct FacebookConfig {
    std::string appId;
    std::string clientToken;
};

class FacebookService final : public WorldSystem {
public:
    /// The name an app activation is recorded under.
    static constexpr const char* kActivateAppEvent = "fb_mobile_activate_app";

    /// The service of the current world; null when no world exists.
    static FacebookService* Current() { return analytics_detail::CurrentSystem<FacebookService>(); }

    /// Starts initialising; `onInitComplete` runs on a later frame whether or not it succeeded
    /// (read IsInitialized). `onHideGame` is kept and called with false when the platform hides
    /// the game and true when it shows it again. Called when already initialised, the completion
    /// runs on the next frame.
    void Init(const FacebookConfig& config, std::function<void()> onInitComplete = {},
              std::function<void(bool)> onHideGame = {});
    bool IsInitialized() const { return initialized; }
    /// Reports an app activation (kind "activate_app").
    void ActivateApp();
    /// Logs an app event (kind "app_event"); `valueToSum` is recorded as `value`.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     AnalyticsParams parameters = {});
    /// The graph API version text ("analytics" setting "facebook_graph_api_version", "v17.0").
    std::string GraphApiVersion() const;
    /// The platform showed (true) or hid (false) the game: the visibility callback runs.
    void SetGameShown(bool shown);

    void BeforeUpdate() override;

private:
    bool Present();

    FacebookConfig config;
    bool initialized = false;
    bool pending = false;
    bool willFail = false;
    double due = 0.0;
    int64_t madeFrame = 0;
    std::vector<std::function<void()>> completions;
    std::function<void(bool)> visibility;
    bool absentReported = false;
};

}  // namespace snip
