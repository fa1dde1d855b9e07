#include "progression/tool_data_view.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data_asset.h"
#include "grooming/tool_set.h"
#include "monetisation/firebase_remote_parameters.h"

namespace snipwell {

namespace {
void Show(const snip::Handle<snip::GameObject>& g, bool shown) {
    if (snip::GameObject* o = g.Get()) o->SetActive(shown);
}
}  // namespace

void ToolData::LoadData() { MyData = LoadRecord(SAVE_KEY, DefaultData); }

void ToolData::SaveData() const { SaveRecord(SAVE_KEY, MyData); }

void ToolDataView::Awake() {
    if (Data) Data->LoadData();
    else snip::Log::Warning("Tool card '" + gameObject()->name + "' has no tool data; it shows as free");
}

void ToolDataView::Start() {
    if (snip::Transform* parent = transform()->parent()) toolSet = parent->gameObject()->GetComponent<ToolSet>();
    if (Data)
        if (snip::Image* image = ToolImage.Get()) image->sprite = Data->ToolSprite;
    Invoke(&ToolDataView::SetUI, kFirstDrawDelay);
}

void ToolDataView::SetUI() {
    Show(SelectMark, false);
    const bool unlocked = !Data || Data->MyData.IsUnlock;
    const int32_t mode = Data ? Data->unlockCash : 0;
    if (unlocked || mode == 0) {
        Show(VideoBtn, false);
        Show(CoinBtn, false);
    } else if (mode < 0) {
        Show(VideoBtn, true);
        Show(CoinBtn, false);
    } else {
        Show(VideoBtn, false);
        Show(CoinBtn, true);
        if (snip::Text* price = tCoins.Get()) price->text = std::to_string(FirebaseRemoteParameters::ToolUnlockCost);
    }
}

}  // namespace snipwell
