/*
 * Runs a chain of callbacks: Start posts to the main thread, defaults are set, a fetch follows,
 * and a successful fetch is activated, copied into RemoteConfigValues and announced through the
 * event. The callbacks hold a weak pointer to the loader's own token, so the chain stops once the
 * loader is gone.
 */
#include "sdk/sdk_remote_config_loader.h"

#include "engine/services/main_thread_dispatcher.h"
#include "sdk/remote_config_values.h"

namespace Qorvel {

// The token holds this object's address and is owned by the loader, so it expires with it. A weak
// pointer that still locks therefore leads to a live loader.
SdkRemoteConfigLoader::SdkRemoteConfigLoader(snip::World& w)
    : world(&w), self(std::make_shared<SdkRemoteConfigLoader*>(this)) {}

void SdkRemoteConfigLoader::Start(std::optional<CustomRemoteConfigModel> custom) {
    customRemoteConfig = std::move(custom);
    std::weak_ptr<SdkRemoteConfigLoader*> weak = self;
    snip::MainThreadDispatcher::Of(*world).Post([weak] {
        if (auto s = weak.lock()) (*s)->SetDefaultRemoteConfigValues();
    });
}

bool SdkRemoteConfigLoader::SetDefaultRemoteConfigValues() {
    snip::RemoteDefaults defaults = {{"int_grace_level", 0},
                                     {"int_grace_time", 0},
                                     {"int_sessions_grace", 0},
                                     {"cooldown_between_INTs", 0},
                                     {"cooldown_after_RVs", 0},
                                     {"show_int_if_fail", false},
                                     {"int_in_stage", false},
                                     {"firebase_test", "firebase_test"},
                                     {"test_name", "value"},
                                     {"test_id", "value"},
                                     {"test_parameter", "grace"},
                                     {"is_baseline", true},
                                     {"test_value", 0}};
    auto& service = world->GetSystem<snip::RemoteConfigService>();
    std::weak_ptr<SdkRemoteConfigLoader*> weak = self;
    service.SetDefaultsAsync(defaults, [weak, &service] {
        if (!weak.lock()) return;
        service.FetchAsync(0.0, [weak](const snip::TaskResult& r) {
            if (auto s = weak.lock()) (*s)->FetchComplete(r);
        });
    });
    return true;
}

void SdkRemoteConfigLoader::FetchComplete(const snip::TaskResult& fetchTask) {
    auto& service = world->GetSystem<snip::RemoteConfigService>();
    // A failed fetch ends the chain: the values stay as they were and the event does not fire.
    if (!fetchTask.IsCompletedSuccessfully()) return;
    std::weak_ptr<SdkRemoteConfigLoader*> weak = self;
    // The result flag is ignored, so the values are read and the event fires whether it is true or
    // false.
    service.ActivateAsync([weak, &service](bool) {
        if (!weak.lock()) return;
        RemoteConfigValues::int_grace_time = service.GetValue("int_grace_time").DoubleValue();
        RemoteConfigValues::int_grace_level = service.GetValue("int_grace_level").LongValue();
        RemoteConfigValues::int_sessions_grace = service.GetValue("int_sessions_grace").DoubleValue();
        RemoteConfigValues::cooldown_between_INTs = service.GetValue("cooldown_between_INTs").DoubleValue();
        RemoteConfigValues::cooldown_after_RVs = service.GetValue("cooldown_after_RVs").DoubleValue();
        RemoteConfigValues::show_int_if_fail = service.GetValue("show_int_if_fail").BooleanValue();
        RemoteConfigValues::int_in_stage = service.GetValue("int_in_stage").BooleanValue();
        // Fired last, so that handlers already read the new values.
        OnRemoteConfigValuesReceived.Fire();
    });
}

}  // namespace Qorvel
