#include "content/bot.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace snipwell::content {
namespace {

// A person reads the screen before acting, and does not tap faster than this.
constexpr double kLookInterval = 0.4;

// Buttons in the order a player would press them when several are shown.
const char* const kPreference[] = {"SureBtn", "PlayBtn", "BtnOK", "BtnNext", "ClaimBtn", "ContinueBtn"};

}  // namespace

bool Bot::FindButton(snip::World& world, snip::Vector2& where, std::string& name) const {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    int bestRank = 1 << 30;
    bool found = false;
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
        if (!rt) continue;
        snip::Vector2 centre = rt->ScreenRect().center();
        // Only what is really on top under the finger can be pressed.
        snip::RaycastResult top = events.RaycastTop(centre);
        snip::GameObject* hit = top.gameObject.Get();
        if (!hit || (hit != b->gameObject() && !hit->transform()->IsChildOf(b->transform()))) continue;
        int rank = 100;
        for (int i = 0; i < static_cast<int>(std::size(kPreference)); ++i)
            if (b->gameObject()->name == kPreference[i]) rank = i;
        if (rank < bestRank) {
            bestRank = rank;
            where = centre;
            name = b->gameObject()->name;
            found = true;
        }
    }
    return found;
}

void Bot::Step(snip::World& world) {
    snip::ScriptedInput finger = world.Scripted();
    if (fingerDown) {
        finger.Release(fingerAt);
        fingerDown = false;
        return;
    }
    if (world.TimeSeconds() < nextLook) return;
    nextLook = world.TimeSeconds() + kLookInterval;
    snip::Vector2 where;
    std::string name;
    if (FindButton(world, where, name)) {
        finger.Press(where);
        fingerAt = where;
        fingerDown = true;
        reports.push_back("bot: tapped " + name);
    }
}

std::vector<std::string> Bot::Drain() {
    std::vector<std::string> out;
    out.swap(reports);
    return out;
}

}  // namespace snipwell::content
