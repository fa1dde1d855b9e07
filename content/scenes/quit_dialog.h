#pragma once
// Escape (or Back) on the home screen asks whether to leave the game, as desktop games do: "Quit
// the game?" with Quit and Stay. Escape again, or Stay, closes the question. Anywhere else the key
// keeps its meaning (a text field, a screen over the home screen, a level in play).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"

namespace snipwell::content {

class QuitDialog : public snip::Behaviour {
  public:
    /// The dialog's own canvas, enabled while it asks.
    snip::Handle<snip::Canvas> canvas;
    /// The home screen's canvas: the question is asked only while no screen is over it (a screen
    /// is a canvas above it with a backdrop over the whole screen that takes the pointer).
    snip::Handle<snip::Canvas> home;

    void Update() override;
    void BtnQuit();
    void BtnStay();

  private:
    bool HomeOnTop() const;
    bool CoversScreen(const snip::GameObject& g) const;
};

}  // namespace snipwell::content
