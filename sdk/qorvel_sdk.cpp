#include "sdk/qorvel_sdk.h"

#include "engine/services/analytics_adjust.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

void QorvelSDK::SendConsentEventToAdjust(const std::string& consent) {
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    snip::AdjustEvent event(settings->adjustConsentToken);
    event.AddCallbackParameter("consent", consent);
    if (snip::AdjustService* adjust = snip::AdjustService::Current()) adjust->TrackEvent(event);
}

}  // namespace Qorvel
