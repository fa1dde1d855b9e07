/*
 * Opens and closes the tools screen by swapping two canvases, its own and the home screen's, which
 * gets the opposite state. Opening also brings the money display into view and has the rows redraw
 * themselves; closing reverses only the canvas swap. A missing scene object skips its own step
 * without stopping the others.
 */
#include "progression/tools_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "grooming/tool_set.h"

namespace snipwell {

namespace {

void Feedback() {
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
}

void ShowHomeScreen(bool shown) {
    UIManager* ui = UIManager::Instance.Get();
    MainScreen* home = ui ? ui->mainScreen.Get() : nullptr;
    if (snip::Canvas* c = home ? home->canvas.Get() : nullptr) c->SetEnabled(shown);
}

}  // namespace

void ToolsScreen::ShowToolsScreen() {
    Feedback();
    if (snip::Canvas* c = canvas.Get())
        c->SetEnabled(true);
    else
        snip::Log::Warning("ToolsScreen has no canvas to show");
    ShowHomeScreen(false);
    // The balance the prices are paid from stays in view, also before the first level's end has
    // put the overlay up.
    if (UIManager* ui = UIManager::Instance.Get()) {
        // The parent is activated, not just the text, so whatever is grouped with the amount
        // appears too; a text without a parent is left as it is.
        if (snip::Text* money = ui->tMoney.Get(); money && money->transform()->parent())
            money->transform()->parent()->gameObject()->SetActive(true);
        ui->ShowOverlay();
    }
    for (const snip::Handle<ToolSet>& row : toolSets)
        if (ToolSet* r = row.Get()) r->UpdateScreen();
}

void ToolsScreen::BtnClose() {
    Feedback();
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    ShowHomeScreen(true);
}

bool ToolsScreen::IsShown() const {
    const snip::Canvas* c = canvas.Get();
    // Without a canvas the screen counts as not shown, even after ShowToolsScreen has run.
    return c && c->IsShown();
}

}  // namespace snipwell
