// The bot's tweezers: they aim at the first hair to pluck still on the client, and once the tool
// grips a hair the finger is pulled down the screen until it comes out.
#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/client.h"

namespace snipwell::content {

bool bot::PluckBounds(Client& client, snip::Bounds& out) {
    // Hairs to pluck: their trigger volumes (a held hair has left the client for the tweezers).
    for (snip::Collider* c : client.gameObject()->GetComponentsInChildren<snip::Collider>())
        if (c->gameObject()->tag == "Thread" && c->isActiveAndEnabled()) {
            out = c->bounds();
            return true;
        }
    return false;
}

void Bot::PullDown(snip::World& world, double now) {
    // The tweezers hold a hair: drag the finger down the screen until it comes out.
    if (!fingerDown) {
        Press(world, {fingerAt.x, bot::kScreenH * 0.7f});
        pressedAt = now;
        return;
    }
    if (fingerAt.y < 60.0f) {
        Lift(world);
        work = Work::Pull;
        return;
    }
    MoveTo(world, {fingerAt.x, fingerAt.y - 6.0f});
}

}  // namespace snipwell::content
