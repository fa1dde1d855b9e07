#pragma once
// What the home screen and the decoration camera ask of the decorations: whether any decoration
// can be upgraded with money now (the pointing hand and the sparkles), the decoration view's
// overlay, and whether its first-time hint is showing (the camera ignores the finger then). The
// decoration feature installs it on its world (`world.Services().Set<IDecorations>(...)`);
// without one no decoration can be upgraded, the overlay does not open and there is no hint.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell {

class IDecorations {
  public:
    virtual ~IDecorations() = default;

    /// Every decoration of `decorations` (the home screen's) re-checks whether its next level can
    /// be bought with money now; true when any can.
    virtual bool CheckDecorUpgrades(const std::vector<snip::Handle<snip::Behaviour>>& decorations) = 0;
    /// Opens the decoration view's overlay (the home screen's Decorate button).
    virtual void OpenDecorScreen() = 0;
    /// True while the overlay's first-time hint shows.
    virtual bool IsFirstTutorialShown() const = 0;

  protected:
    IDecorations() = default;
    IDecorations(const IDecorations&) = default;
    IDecorations& operator=(const IDecorations&) = default;
};

}  // namespace snipwell
