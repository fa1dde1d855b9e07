#include "consent/cmp_listener.h"

#include "consent/cmp.h"
#include "consent/event_status.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "sdk/qorvel_sdk.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel::CMP {

void CMPListener::Start() {
    snip::World* world = gameObject()->world();
    if (QorvelSDKSettings::Load()->adjustConsentToken.empty()) {
        world->Destroy(this);
        return;
    }
    world->DontDestroyOnLoad(transform()->root()->gameObject());
    snip::Handle<CMPListener> self(this);
    listener = CMP::AddEventListener([self](int32_t version, const TCData& record, bool success) {
        if (CMPListener* l = self.Get()) l->OnConsentChanged(version, record, success);
    });
    // The SDK object, and with it this listener, comes up only after the first run's decision
    // was told: a decision made in this run before now counts as a notification.
    if (CMP::TCData.eventStatus == EventStatusName(EventStatus::useractioncomplete))
        StartRoutine(IeSendConsentEvent());
}

void CMPListener::OnDestroy() {
    if (listener) CMP::RemoveEventListener(listener);
    listener = 0;
}

void CMPListener::OnConsentChanged(int32_t, const TCData&, bool) {
    StartRoutine(IeSendConsentEvent());
}

snip::Routine CMPListener::IeSendConsentEvent() {
    co_await snip::Wait(kConsentEventDelay);
    if (CMP::TCData.eventStatus == EventStatusName(EventStatus::useractioncomplete))
        QorvelSDK::SendConsentEventToAdjust(CMP::TCData.tcString);
}

}  // namespace Qorvel::CMP
