#pragma once
// The Adjust SDK's object: starts attribution with the settings' app token as soon as the SDK
// object comes up, so ad revenue and events are accepted from the first impression on. Without
// an app token in the settings it removes itself.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

class AdjustManager : public snip::Behaviour {
  public:
    /// "sandbox" while testing, "production" for a store build (set in the scene).
    std::string environment = "sandbox";

    std::shared_ptr<QorvelSDKSettings> settings;

    void Awake() override;
};

}  // namespace Qorvel
