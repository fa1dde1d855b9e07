/*
 * Renders the camera once when the current client is Working and is not the one last recorded, so
 * later frames leave the picture alone.
 */
#include "content/scenes/chair_pictures.h"

#include "game/game_manager.h"

namespace snipwell::content {

void ChairPictures::Update() {
    GameManager* manager = GameManager::Instance.Get();
    Client* client = manager ? manager->currentClient.Get() : nullptr;
    if (!client || client == taken.Get() || client->State() != LevelState::Working) return;
    taken = client;
    if (snip::Camera* camera = before.Get()) camera->Render();
}

}  // namespace snipwell::content
