/*
 * Fetches the settings record from resources, or a fresh default one, so callers always get a
 * record to read.
 */
#include "sdk/qorvel_sdk_settings.h"

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace Qorvel {

std::shared_ptr<QorvelSDKSettings> QorvelSDKSettings::Load() {
    if (auto settings = snip::Resources::Load<QorvelSDKSettings>(kSettingsResourcePath)) return settings;
    snip::Log::Error(std::string("QorvelSDK: the settings resource \"") + kSettingsResourcePath +
                     "\" is missing; every SDK service stays off");
    // Not registered, so a later call looks again.
    return std::make_shared<QorvelSDKSettings>();
}

}  // namespace Qorvel
