#pragma once
// The game's analytics events go out only while the analytics service is known to work; the game's
// remote-configuration loader opens this gate once the service's dependencies are available.

namespace snipwell {

class FireBaseAnalyticsIntegration {
  public:
    /// True once the dependency check found the service available; false at process start.
    static inline bool IsFirebaseAvailable = false;

    /// Closes the gate again; test fixtures call it between cases.
    static void ResetToDefaults() { IsFirebaseAvailable = false; }
};

}  // namespace snipwell
