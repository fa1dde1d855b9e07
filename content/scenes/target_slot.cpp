/*
 * Each frame the current client's surprise flag chooses between the picture with its caption and
 * the any-style object.
 */
#include "content/scenes/target_slot.h"

#include "game/client.h"
#include "game/game_manager.h"

namespace snipwell::content {

void TargetSlot::Update() {
    GameManager* manager = GameManager::Instance.Get();
    const Client* client = manager ? manager->currentClient.Get() : nullptr;
    const bool surprise = client && client->IsSurpriseMeLevel;
    snip::GameObject* shown = surprise ? anyStyle.Get() : picture.Get();
    // The side to be shown stands for the whole slot: if it is already active, nothing is
    // switched. Having no client counts as having a target.
    if (shown && shown->activeSelf()) return;
    snip::SetActive(picture, !surprise);
    snip::SetActive(caption, !surprise);
    snip::SetActive(anyStyle, surprise);
}

}  // namespace snipwell::content
