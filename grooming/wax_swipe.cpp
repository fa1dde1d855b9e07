/*
 * Counts presses and turns leftward finger movement into peel steps on the current client, passing
 * the press number along.
 */
#include "grooming/wax_swipe.h"

#include "engine/core/input.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/nice_vibration_manager.h"

namespace snipwell {
namespace {

Client* CurrentClient() {
    GameManager* manager = GameManager::Instance.Get();
    return manager ? manager->currentClient.Get() : nullptr;
}

}  // namespace

WaxSwipe::~WaxSwipe() = default;

void WaxSwipe::OnEnable() {
    SwipeCount = 0;
}

void WaxSwipe::Update() {
    const snip::Vector3 finger = snip::Input::mousePosition();
    if (snip::Input::GetMouseButtonDown(0)) {
        ++SwipeCount;
        // Makes the press frame compare the finger with itself, so a press alone peels nothing.
        startPos = finger;
    }
    if (snip::Input::GetMouseButton(0)) {
        if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get())
            haptics->TriggerMediumImpact();
        if (finger.x < startPos.x)
            if (Client* client = CurrentClient()) client->RemoveWaxingSwipe(SwipeCount);
        // Moving the reference every frame means a finger held still stops peeling, and a turn
        // back to the left counts at once.
        startPos = finger;
    }
    if (snip::Input::GetMouseButtonUp(0) && SwipeCount == 4)
        if (Client* client = CurrentClient()) client->FinishAllWaxSwipe();
}

}  // namespace snipwell
