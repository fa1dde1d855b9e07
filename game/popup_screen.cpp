#include "game/popup_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace snipwell {

PopupScreen::~PopupScreen() = default;

void PopupScreen::ShowPopup(const std::string& msg) {
    if (snip::Text* t = tMsg.Get()) t->text = msg;
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    // The hide of an earlier message would cut this one short.
    CancelInvoke(&PopupScreen::Hide);
    Invoke(&PopupScreen::Hide, kShowSeconds);
}

void PopupScreen::Hide() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

}  // namespace snipwell
