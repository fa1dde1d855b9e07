#pragma once
// An expandable row of the consent screens: a description with an arrow button. Expanding turns
// the arrow down and adds, under the row, the longer text and, as the row asks, a legitimate-
// interest toggle and a partner's details; collapsing turns the arrow back, restores the
// description and removes what was added.

#include <string>

#include "consent/toogle_type.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/scene/prefab.h"

namespace snip {
class Button;
class Canvas;
class Text;
}  // namespace snip

namespace Qorvel::CMP {

class PartnersInfoController;
class ToogleController;

class TextExpander : public snip::Behaviour {
  public:
    /// The kind of the toggle made on expanding, and the partner the details are about.
    ToogleType legitimateToogleType = ToogleType::Dedault;
    /// The longer text starts after a blank line.
    bool isDescriptionFromNewLine = false;
    /// Expanding makes a legitimate-interest toggle from `toogleControllerTemplate`.
    bool isNeedToCreateLegitimateToogle = false;
    /// A row holding a ToogleController (its vendor name is the template's).
    snip::Prefab toogleControllerTemplate;
    std::string expandedText;
    snip::Handle<snip::Text> descriptionText;
    snip::Handle<snip::Button> expandButton;
    /// The canvas above; found when the row starts if unset.
    snip::Handle<snip::Canvas> canvas;
    /// A partner's details, made on expanding when set.
    snip::Prefab partnersInfo;
    /// An object with a Text, made on expanding to show `expandedText`.
    snip::Prefab expandedTextTemplate;

    snip::Handle<snip::GameObject> currentExpandedText;
    snip::Handle<snip::GameObject> currentLegitimateToogle;
    snip::Handle<snip::GameObject> currentPartnersInfo;
    std::string startText;
    bool isExpanded = false;

    /// Remembers the description and wires the expand button.
    void Start() override;
    /// Expands when collapsed, collapses when expanded.
    void Toggle();
    void Expand();
    void Collapse();

  private:
    bool wired = false;
};

}  // namespace Qorvel::CMP
