#pragma once
// Brings up Firebase for the SDK: the dependency check, then the SDK's remote-configuration
// loader; cloud messaging when the settings ask for it; and the A/B test report once the SDK's
// remote values have arrived. With Firebase off in the settings the manager removes itself.
//
// The dependency check may answer on a worker thread, so its continuation only posts to the main
// thread; everything else here runs there.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/services/remote_config_service.h"
#include "sdk/qorvel_sdk_settings.h"
#include "sdk/sdk_remote_config_loader.h"

namespace Qorvel {

class FirebaseManager : public snip::Behaviour {
  public:
    /// The messaging topic every install subscribes to.
    static constexpr const char* kTopic = "Qorvel";
    /// Seconds between the remote values and the A/B test report, so attribution can arrive.
    static constexpr float kReportDelaySeconds = 6.0f;

    std::shared_ptr<QorvelSDKSettings> settings;

    /// True once the dependencies were found and the SDK's remote-config loader started.
    static bool IsInitialized() { return isInitialized; }
    /// Raised once per process when the SDK's remote values have been read.
    static OnceEvent<SdkRemoteConfigLoader>& OnRemoteConfigValuesReceived() {
        return SdkRemoteConfigLoader::OnRemoteConfigValuesReceived;
    }
    /// Back to not initialised (tests).
    static void ResetStatics() { isInitialized = false; }

    /// The loader this manager owns; null with Firebase off.
    SdkRemoteConfigLoader* Loader() const { return loader.get(); }

    void Start() override;
    void OnDestroy() override;

  private:
    void CheckDependencies();
    void OnDependencies(snip::DependencyStatus status);
    void RegisterMessaging();
    void OnRemoteValuesArrived();
    snip::Routine IeABTestReport();

    std::unique_ptr<SdkRemoteConfigLoader> loader;
    snip::ScopedConnection<> remoteValues;
    static inline bool isInitialized = false;
};

}  // namespace Qorvel
