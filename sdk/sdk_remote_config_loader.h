#pragma once
// The SDK's remote-configuration loader, owned by the SDK's Firebase manager and started once its
// dependency check succeeds: registers the SDK's defaults (plus the settings' custom keys), fetches
// fresh values, activates them, copies them into RemoteConfigValues and raises
// OnRemoteConfigValuesReceived. It shares the service instance with the game's loader; the service
// keeps the union of both defaults maps.
//
// Start may be called from the dependency check's continuation on any thread: it only posts the
// work to the main thread, where everything else runs. A loader destroyed before an answer arrives
// ignores it.

#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/services/main_thread_dispatcher.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_task.h"
#include "sdk/custom_remote_config_model.h"
#include "sdk/once_event.h"

namespace Qorvel {

class SdkRemoteConfigLoader {
  public:
    /// A loader for the services of `world`; made on the main thread by its owner in that world.
    explicit SdkRemoteConfigLoader(snip::World& world);
    SdkRemoteConfigLoader(const SdkRemoteConfigLoader&) = delete;
    SdkRemoteConfigLoader& operator=(const SdkRemoteConfigLoader&) = delete;

    /// Runs SetDefaultRemoteConfigValues on the main thread at the next dispatch, with the
    /// settings' custom keys (none when absent). Safe from any thread; the loader must outlive
    /// the call itself.
    void Start(std::optional<CustomRemoteConfigModel> customRemoteConfig);

    /// Builds the SDK defaults map, registers it and, once registered, fetches with no cache. A
    /// custom value name that repeats an earlier key stops it first: an error line, nothing
    /// registered or fetched, false returned. Main thread.
    bool SetDefaultRemoteConfigValues();
    /// Logs how the fetch ended; on success activates and, once active, reads the values into
    /// RemoteConfigValues and raises OnRemoteConfigValuesReceived. Main thread.
    void FetchComplete(const snip::TaskResult& fetchTask);

    /// The custom keys the next SetDefaultRemoteConfigValues registers.
    std::optional<CustomRemoteConfigModel> customRemoteConfig;

    /// Raised once per process, when the SDK's remote values have been read; subscribers run once
    /// and are then dropped, and one that subscribes later is never called.
    static inline OnceEvent<SdkRemoteConfigLoader> OnRemoteConfigValuesReceived{
        "OnRemoteConfigValuesReceived"};

  private:
    snip::RemoteConfigService& Service() const;
    void FetchFresh();
    void OnActivated();

    snip::World* world;
    snip::MainThreadDispatcher* dispatcher;
    // Answers of the services hold a weak reference to this, so they find a destroyed loader gone.
    std::shared_ptr<SdkRemoteConfigLoader*> self;
};

}  // namespace Qorvel
