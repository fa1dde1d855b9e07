#pragma once
// Stand-in until the SDK's remote-config loader is merged: registers the SDK defaults, fetches
// fresh, activates, reads the values and fires the event, with none of the real loader's logging
// or failure paths.

#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_task.h"
#include "sdk/custom_remote_config_model.h"
#include "sdk/once_event.h"

namespace Qorvel {

class SdkRemoteConfigLoader {
  public:
    explicit SdkRemoteConfigLoader(snip::World& world);
    SdkRemoteConfigLoader(const SdkRemoteConfigLoader&) = delete;
    SdkRemoteConfigLoader& operator=(const SdkRemoteConfigLoader&) = delete;

    void Start(std::optional<CustomRemoteConfigModel> customRemoteConfig);
    bool SetDefaultRemoteConfigValues();
    void FetchComplete(const snip::TaskResult& fetchTask);

    std::optional<CustomRemoteConfigModel> customRemoteConfig;

    static inline OnceEvent OnRemoteConfigValuesReceived{"OnRemoteConfigValuesReceived"};

  private:
    snip::World* world;
    std::shared_ptr<SdkRemoteConfigLoader*> self;
};

}  // namespace Qorvel
