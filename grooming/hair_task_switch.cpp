#include "grooming/hair_task_switch.h"

namespace snipwell {

HairTaskSwitch::~HairTaskSwitch() = default;

void HairTaskSwitch::OnEnable() { SetParts(true); }
void HairTaskSwitch::OnDisable() { SetParts(false); }

void HairTaskSwitch::SetParts(bool on) {
    for (const snip::Handle<snip::Behaviour>& h : parts)
        if (snip::Behaviour* b = h.Get()) b->SetEnabled(on);
}

}  // namespace snipwell
