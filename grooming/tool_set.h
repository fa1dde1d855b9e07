#pragma once
// A row of the tools screen: the visual variants of one tool (one card each, in variant order) and
// the variant the player selected, kept in the preference store under ToolSetName + "_item". The
// tool in play reads that key when it is made (Tool::ItemKey).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace snip {
class Text;
}

namespace snipwell {

class ToolDataView;

class ToolSet : public snip::Behaviour {
  public:
    /// The cards, one per variant, in variant order.
    std::vector<snip::Handle<ToolDataView>> toolDataViews;
    /// The set's name; the key of the selection is this name + "_item".
    std::string ToolSetName;
    /// Shows ToolSetName.
    snip::Handle<snip::Text> tName;
    /// The selected variant index.
    int32_t currentItem = 0;

    /// Seconds between the row's first frame and its first selection.
    static constexpr float kFirstSelectDelay = 2.0f;

    /// The preference key of the selection.
    std::string ItemKey() const { return ToolSetName + "_item"; }

    void Start() override;
    /// The tools screen opened: every card redraws, then the stored selection shows.
    void UpdateScreen();
    /// Selects variant `itemNo` (below 0: the stored one), stores it and moves the marker; a
    /// choice that names no card (past the end, or a stored one below 0) marks none, with a warning.
    void SelectItem(int32_t itemNo);

  private:
    snip::Routine IeStart();
};

}  // namespace snipwell
