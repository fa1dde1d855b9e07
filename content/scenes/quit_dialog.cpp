/*
 * Opens and closes a confirmation canvas from the Escape or Back key. Update sends a press on an
 * open question to BtnStay, and opens a closed one only when HomeOnTop agrees. HomeOnTop checks
 * the other shown root canvases sorted above the home canvas, and CoversScreen searches each one's
 * objects for a full-size backdrop.
 */
#include "content/scenes/quit_dialog.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grooming/sound_manager.h"

namespace snipwell::content {

// Searches depth first and stops at the first hit. An inactive object ends its branch, so a hidden
// card's backdrop doesn't count.
bool QuitDialog::CoversScreen(const snip::GameObject& g) const {
    if (!g.activeInHierarchy()) return false;
    const auto* image = g.GetComponent<snip::Image>();
    const auto* rect = dynamic_cast<const snip::RectTransform*>(g.transform());
    if (image && image->enabled() && image->raycastTarget && rect) {
        const snip::WorldOptions& screen = gameObject()->world()->Options();
        const snip::Rect r = rect->ScreenRect();
        // Both sides must reach 95%: on a 1000 by 2000 screen, 960 by 1950 counts, 960 by 1800
        // doesn't.
        if (r.width >= 0.95f * static_cast<float>(screen.screenWidth) &&
            r.height >= 0.95f * static_cast<float>(screen.screenHeight))
            return true;
    }
    const snip::Transform* t = g.transform();
    for (int k = 0; k < t->childCount(); ++k)
        if (CoversScreen(*t->GetChild(k)->gameObject())) return true;
    return false;
}

bool QuitDialog::HomeOnTop() const {
    const snip::Canvas* h = home.Get();
    if (!h || !h->IsShown()) return false;
    // No screen over it: a settings card, a prompt, the level-end card. Bars and bubbles that
    // stay on over it (the balance) cover part of the screen only.
    for (snip::Canvas* c : gameObject()->world()->FindObjectsOfType<snip::Canvas>()) {
        // Nested canvases are skipped because the search from a root walks down into them.
        if (c == h || c == canvas.Get() || !c->isRootCanvas() || !c->IsShown()) continue;
        if (c->sortingOrder > h->sortingOrder && CoversScreen(*c->gameObject())) return false;
    }
    return true;
}

void QuitDialog::Update() {
    if (!snip::Input::GetKeyDown(snip::Key::Escape) && !snip::Input::GetKeyDown(snip::Key::Back)) return;
    snip::Canvas* own = canvas.Get();
    if (!own) return;
    // Tested before HomeOnTop, so one press never closes and reopens the question.
    if (own->enabled()) {
        BtnStay();
    } else if (HomeOnTop()) {
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
        own->SetEnabled(true);
    }
}

void QuitDialog::BtnQuit() {
    snip::Log::Info("The player quits from the home screen");
    if (snip::World* w = gameObject()->world()) w->Quit();
}

void QuitDialog::BtnStay() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (snip::Canvas* own = canvas.Get()) own->SetEnabled(false);
}

}  // namespace snipwell::content
