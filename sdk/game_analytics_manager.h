#pragma once
// Starts GameAnalytics with the settings' Android keys, making sure exactly one GameAnalytics
// object exists first. With GameAnalytics off in the settings the manager removes itself.

#include <memory>

#include "engine/core/component.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

/// The GameAnalytics SDK's own object in the scene; it stays across scene changes.
class GameAnalyticsComponent : public snip::Behaviour {
  public:
    void Awake() override;
};

class GameAnalyticsManager : public snip::Behaviour {
  public:
    /// The name the GameAnalytics object must have.
    static constexpr const char* kObjectName = "GameAnalytics";

    std::shared_ptr<QorvelSDKSettings> settings;

    void Start() override;
};

}  // namespace Qorvel
