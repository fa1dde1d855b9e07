#pragma once
// Starts the Facebook SDK with the settings' app id and client token and reports the app's
// activation; while the platform hides the game the game's clock stands still. With Facebook off
// in the settings the manager removes itself.

#include <memory>

#include "engine/core/component.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

class FacebookManager : public snip::Behaviour {
  public:
    std::shared_ptr<QorvelSDKSettings> settings;

    void Awake() override;
};

}  // namespace Qorvel
