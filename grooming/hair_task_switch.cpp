/*
 * Polls the client each frame but acts only when the answer changes, so parts and shown objects
 * are touched once per switch.
 */
#include "grooming/hair_task_switch.h"

#include "game/client.h"

namespace snipwell {

HairTaskSwitch::~HairTaskSwitch() = default;

void HairTaskSwitch::Update() {
    const Client* client = gameObject()->GetComponent<Client>();
    Set(client && client->State() == LevelState::Working && client->currentTask == taskIndex);
}

void HairTaskSwitch::OnDisable() {
    Set(false);
}

void HairTaskSwitch::Set(bool value) {
    // Without this return, SetActive(true) would run every frame and bring back objects that hid
    // themselves.
    if (value == on) return;
    on = value;
    for (const snip::Handle<snip::Behaviour>& h : parts)
        if (snip::Behaviour* b = h.Get()) b->SetEnabled(value);
    if (value)
        for (const snip::Handle<snip::GameObject>& h : shows)
            if (snip::GameObject* g = h.Get()) g->SetActive(true);
}

}  // namespace snipwell
