/*
 * Fills one list entry from its data record and keeps ownership as an integer preference, where a
 * missing key reads as 0, not owned.
 */
#include "idle/trimmer_list_view.h"

#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "grooming/trimmer_data.h"

namespace snipwell {

std::string TrimmerListView::OwnedKey() const {
    // Without data the ID falls back to 0, giving "Trimmer0"; an ID of 3 gives "Trimmer3".
    return "Trimmer" + std::to_string(data ? data->ID : 0);
}

void TrimmerListView::Start() {
    if (!data) return;
    if (snip::Text* t = tName.Get()) t->text = data->TrimmerName;
    if (snip::Image* i = iTrimmer.Get()) i->sprite = data->TrimmerSprite;
    const bool owned = snip::PlayerPrefs::GetInt(OwnedKey(), 0) != 0;
    if (snip::Transform* b = BuyBtn.Get()) {
        if (b->childCount() > 0) b->GetChild(0)->gameObject()->SetActive(!owned);
        if (b->childCount() > 1) b->GetChild(1)->gameObject()->SetActive(owned);
    }
}

void TrimmerListView::BtnBuy() {
    if (snip::PlayerPrefs::GetInt(OwnedKey(), 0) == 0) snip::PlayerPrefs::SetInt(OwnedKey(), 1);
}

}  // namespace snipwell
