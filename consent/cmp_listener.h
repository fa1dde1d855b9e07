#pragma once
// Reports the player's consent decision to Adjust: a component of the SDK object that listens to
// the consent manager and, 6 s after each notification, sends the consent event if the record
// then says the player completed the consent screens. Without a consent token it removes itself.

#include <cstdint>

#include "consent/tc_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace Qorvel::CMP {

class CMPListener : public snip::Behaviour {
  public:
    /// Seconds from a notification to the check that may send the event.
    static constexpr float kConsentEventDelay = 6.0f;

    void Start() override;
    void OnDestroy() override;

  private:
    void OnConsentChanged(int32_t version, const TCData& record, bool success);
    snip::Routine IeSendConsentEvent();

    snip::EventToken listener = 0;
};

}  // namespace Qorvel::CMP
