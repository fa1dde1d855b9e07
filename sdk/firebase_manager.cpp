/*
 * Brings up Firebase, push messaging and the report on A/B tests. Start loads the settings and
 * begins the dependency check, whose answer is posted to the main thread, where the remote config
 * loader starts. Once remote values arrive, a delayed routine reads the test keys and reports to
 * Adjust and Firebase analytics. The dependency answer and the remote values event hold a handle
 * to the manager instead of a raw pointer, so a late call does nothing when the manager is gone.
 */
#include "sdk/firebase_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics_adjust.h"
#include "engine/services/analytics_firebase.h"
#include "engine/services/cloud_messaging.h"
#include "engine/services/main_thread_dispatcher.h"
#include "sdk/monetization_segmentation_logs.h"
#include "sdk/sdk_version.h"

namespace Qorvel {

void FirebaseManager::Start() {
    settings = QorvelSDKSettings::Load();
    if (settings->Firebase) {
        CheckDependencies();
    } else {
        // Removed at the end of the frame; messaging and the report trigger below still register.
        gameObject()->world()->Destroy(this);
    }
    if (settings->isCloudMesasgingEnabled) RegisterMessaging();
    snip::Handle<FirebaseManager> self(this);
    remoteValues = SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe([self] {
        if (FirebaseManager* m = self.Get()) m->OnRemoteValuesArrived();
    });
}

void FirebaseManager::OnDestroy() {
    // Also reached when Firebase is off and Start has removed the component, which ends the
    // subscription made there.
    remoteValues.Disconnect();
}

void FirebaseManager::CheckDependencies() {
    snip::World& world = *gameObject()->world();
    loader = std::make_unique<SdkRemoteConfigLoader>(world);
    // Looked up here, on the calling thread, so the callback below can use the dispatcher without
    // touching the world from a worker.
    snip::MainThreadDispatcher* dispatcher = &snip::MainThreadDispatcher::Of(world);
    snip::Handle<FirebaseManager> self(this);
    world.GetSystem<snip::RemoteConfigService>().CheckAndFixDependenciesAsync(
        [dispatcher, self](snip::DependencyStatus status) {
            // Possibly a worker thread: touch nothing here but the dispatcher.
            dispatcher->Post([self, status] {
                if (FirebaseManager* m = self.Get()) m->OnDependencies(status);
            });
        });
}

void FirebaseManager::OnDependencies(snip::DependencyStatus status) {
    // On failure the loader is never started and isInitialized is not set; the manager itself
    // stays alive.
    if (status != snip::DependencyStatus::Available) {
        snip::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                         snip::DependencyStatusName(status));
        return;
    }
    if (loader) loader->Start(settings->customRemoteConfig);
    isInitialized = true;
}

// Both handlers capture nothing, so they stay valid after the manager is destroyed. They are added
// before Initialize, so a token or message delivered during that call already finds them.
void FirebaseManager::RegisterMessaging() {
    snip::CloudMessaging& messaging = gameObject()->world()->GetSystem<snip::CloudMessaging>();
    // The registration token identifies the device to the push service: it never reaches the log.
    messaging.TokenReceived.Add(
        [](const std::string& /*token*/) { snip::Log::Info("Token received: <withheld>"); });
    messaging.MessageReceived.Add(
        [](const snip::CloudMessage& message) { snip::Log::Info("Notification received: " + message.body); });
    messaging.Initialize();
    messaging.SubscribeAsync(kTopic);
}

void FirebaseManager::OnRemoteValuesArrived() {
    // Without an Adjust token for the test event, neither the report nor the SDK version event
    // goes out.
    if (settings->adjustTestEventToken.empty()) return;
    StartRoutine(IeABTestReport());
    gameObject()->world()->GetSystem<snip::FirebaseAnalyticsService>().LogEvent(std::string("Qorvel SDK: ") +
                                                                                kSdkVersion);
}

snip::Routine FirebaseManager::IeABTestReport() {
    // The services are fetched after the wait and no further wait follows, so the references below
    // are not held across a suspension.
    co_await snip::Wait(kReportDelaySeconds);
    snip::World& world = *gameObject()->world();
    const snip::RemoteConfigService& remote = world.GetSystem<snip::RemoteConfigService>();
    auto& firebase = world.GetSystem<snip::FirebaseAnalyticsService>();
    auto& adjust = world.GetSystem<snip::AdjustService>();

    const std::string firebase_test = remote.GetValue("firebase_test").StringValue();
    const std::string test_name = remote.GetValue("test_name").StringValue();
    const std::string test_id = remote.GetValue("test_id").StringValue();
    const std::string test_parameter = remote.GetValue("test_parameter").StringValue();
    const bool is_baseline = remote.GetValue("is_baseline").BooleanValue();
    const double test_value = remote.GetValue("test_value").DoubleValue();

    // The defaults mean "no test": only a player the publisher put into a test is reported.
    if (test_name != "value" && test_id != "value" && test_parameter != "grace") {
        snip::AdjustEvent event(settings->adjustTestEventToken);
        event.AddCallbackParameter("firebase_test", firebase_test);
        event.AddCallbackParameter("test_name", test_name);
        event.AddCallbackParameter("test_id", test_id);
        event.AddCallbackParameter("test_parameter", test_parameter);
        // Callback parameters travel as text, so the flag and the number are converted first.
        event.AddCallbackParameter("is_baseline", is_baseline ? "True" : "False");
        event.AddCallbackParameter("test_value", FormatNumber(test_value));
        adjust.TrackEvent(event);
        snip::Log::Info("Adjust Event Was Sent");
        firebase.LogEvent("test_tested");
        snip::Log::Info("firebase tested event was sent to firebase");
    } else {
        firebase.LogEvent("test_not_tested");
        snip::Log::Info("firebase not tested event was sent to firebase");
    }
    // Runs for tested and untested players alike. Campaign "spring" logs "attribution_spring", an
    // empty campaign logs "attribution_organic", and no attribution at all logs nothing.
    if (const auto& attribution = adjust.GetAttribution())
        firebase.LogEvent(attribution->campaign.empty() ? std::string("attribution_organic")
                                                        : "attribution_" + attribution->campaign);
}

}  // namespace Qorvel
