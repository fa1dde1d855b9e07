#pragma once
// The tools screen, opened from the home screen's Tools button: a row of cards for every tool set
// (ToolSet), each card one visual variant. It takes the home screen's place while it is open.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snip {
class Canvas;
}  // namespace snip

namespace snipwell {

class ToolSet;

class ToolsScreen : public snip::Behaviour {
  public:
    snip::Handle<snip::Canvas> canvas;
    /// The rows, one per tool set.
    std::vector<snip::Handle<ToolSet>> toolSets;

    /// Shows the screen in place of the home screen and redraws every row.
    void ShowToolsScreen();
    /// Back to the home screen.
    void BtnClose();

    /// True while the screen is shown.
    bool IsShown() const;
};

}  // namespace snipwell
