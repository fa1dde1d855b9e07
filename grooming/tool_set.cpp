/*
 * Keeps one selected index in step between the preference store, currentItem and the cards'
 * markers. Start shows the stored choice after a delay, UpdateScreen shows it again on demand, and
 * both go through SelectItem.
 */
#include "grooming/tool_set.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/text.h"
#include "progression/tool_data_view.h"

namespace snipwell {

void ToolSet::Start() { StartRoutine(IeStart()); }

snip::Routine ToolSet::IeStart() {
    if (snip::Text* label = tName.Get()) label->text = ToolSetName;
    currentItem = snip::PlayerPrefs::GetInt(ItemKey(), 0);
    co_await snip::Wait(kFirstSelectDelay);
    // Passes the member as it is after the wait, so a card chosen during those two seconds stays
    // selected.
    SelectItem(currentItem);
}

void ToolSet::SelectItem(int32_t itemNo) {
    if (itemNo < 0) itemNo = snip::PlayerPrefs::GetInt(ItemKey(), 0);
    currentItem = itemNo;
    for (const snip::Handle<ToolDataView>& view : toolDataViews)
        if (ToolDataView* v = view.Get())
            if (snip::GameObject* mark = v->SelectMark.Get()) mark->SetActive(false);
    // Written before the range check, so an index past the last card is stored too; Tool::Awake
    // checks the value again when it reads it.
    snip::PlayerPrefs::SetInt(ItemKey(), currentItem);
    // A stored choice below 0 (a damaged or hand-edited store) marks no card, like one past the end.
    if (currentItem < 0 || currentItem >= static_cast<int32_t>(toolDataViews.size())) {
        snip::Log::Warning("Tool set '" + ToolSetName + "' has no card " + std::to_string(currentItem) +
                           " to mark; no card shows the selection");
        return;
    }
    if (ToolDataView* v = toolDataViews[static_cast<size_t>(currentItem)].Get())
        if (snip::GameObject* mark = v->SelectMark.Get()) mark->SetActive(true);
}

void ToolSet::UpdateScreen() {
    for (const snip::Handle<ToolDataView>& view : toolDataViews)
        if (ToolDataView* v = view.Get()) v->SetUI();
    SelectItem(-1);
}

}  // namespace snipwell
