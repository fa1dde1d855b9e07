#pragma once
// The game's remote-configuration loader, a component of the splash scene: checks the service,
// registers the game's defaults, fetches, and copies the values into FirebaseRemoteParameters.
// Every step after the dependency check runs on the main thread; a loader destroyed while the
// service is still answering ignores the answer.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/service_task.h"

namespace snipwell {

class FirebaseRemote : public snip::Behaviour {
  public:
    /// Remote default of "Tool_unlock_coins"; designer data.
    int32_t ToolUnlockCost = 100;
    /// Remote default of "Level_Sequence"; designer data.
    std::string levesq =
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,"
        "36,37,38,39,40,41,42,43,44,45,46,47";
    /// The last dependency-check result (UnavailableOther until the check answers).
    snip::DependencyStatus dependencyStatus = snip::DependencyStatus::UnavailableOther;
    /// True once the defaults are registered.
    bool isFirebaseInitialized = false;

    /// Checks the service's dependencies; the answer continues on the main thread.
    void Start() override;

    /// Registers the game's defaults map (without waiting) and marks the loader initialised.
    void InitializeFirebase();
    /// Fetches with the service's default cache expiry; FetchComplete runs with the result.
    void FetchDataAsync();
    /// Logs how the fetch ended and, on success, activates and applies the values; then, unless a
    /// value could not be applied, starts the splash screen's loading routine again (when a
    /// splash screen exists).
    void FetchComplete(const snip::TaskResult& fetchTask);
    /// Reads every game key into FirebaseRemoteParameters, in a fixed order. A value that is no
    /// number where one is needed stops it there (earlier fields keep their new values, later
    /// ones their previous values) and returns false with an error line.
    bool DisplayData();
    /// Logs every key the service knows with its value, then the keys starting with "config_test_s".
    void DisplayAllKeys();
    /// Logs "REMOTE CONFIG: " + s.
    void DebugLog(const std::string& s);

  private:
    snip::RemoteConfigService& Service() const;
    void OnDependencies(snip::DependencyStatus status);
};

}  // namespace snipwell
