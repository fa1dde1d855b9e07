// The bot's pimple tool: it aims at the pimple in turn; the grip holds still until the tool lets
// go, and then the held finger circles on the pimple to squeeze it.
#include <cmath>

#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"

namespace snipwell::content {

bool bot::PimpleBounds(Client& client, snip::Bounds& out) {
    if (client.pimpleCount < 0 || static_cast<size_t>(client.pimpleCount) >= client.Pimple.size())
        return false;
    snip::SkinnedMeshRenderer* p = client.Pimple[static_cast<size_t>(client.pimpleCount)].Get();
    if (!p || !p->gameObject()->activeInHierarchy()) return false;
    out = p->bounds();
    return true;
}

void Bot::Squeeze(snip::World& world, double) {
    // A squeeze is a held finger whose point keeps moving on the pimple.
    ++squeezeFrame;
    const float a = static_cast<float>(squeezeFrame) * 0.9f;
    MoveTo(world, {fingerAt.x + std::cos(a) * 3.0f, fingerAt.y + std::sin(a) * 3.0f});
}

}  // namespace snipwell::content
