/*
 * Opens and closes a row by creating objects from templates and destroying them again. Start saves
 * the description and connects the button to Toggle, which picks Expand or Collapse from the
 * expanded flag. Expand keeps a handle to each object it makes, and Collapse removes exactly
 * those.
 */
#include "consent/text_expander.h"

#include "consent/partners_info_controller.h"
#include "consent/toogle_controller.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace Qorvel::CMP {
namespace {

constexpr float kExpandedTurn = -90.0f;

void Remove(snip::Handle<snip::GameObject>& object) {
    if (snip::GameObject* g = object.Get()) {
        // Hidden at once, so the layout closes the gap in this frame; gone at the frame's end.
        g->SetActive(false);
        g->world()->Destroy(g);
    }
    // Reset even when the object was already gone, so no stale handle remains.
    object = {};
}

}  // namespace

void TextExpander::Start() {
    if (snip::Text* text = descriptionText.Get()) startText = text->text;
    if (!canvas) canvas = gameObject()->GetComponentInParent<snip::Canvas>(true);
    // A second listener would run Toggle twice per click, and the row would end up as it began.
    if (wired) return;
    wired = true;
    if (snip::Button* button = expandButton.Get()) {
        // The listener holds a handle, not the raw pointer, so a click after the row is destroyed
        // does nothing.
        snip::Handle<TextExpander> self(this);
        button->onClick.Add([self] {
            if (TextExpander* e = self.Get()) e->Toggle();
        });
    }
}

void TextExpander::Toggle() {
    if (isExpanded)
        Collapse();
    else
        Expand();
}

void TextExpander::Expand() {
    // Expanding twice would overwrite the handles and leave the first objects with nothing to
    // remove them.
    if (isExpanded) return;
    isExpanded = true;
    if (snip::Button* button = expandButton.Get())
        button->transform()->SetLocalEulerAngles({0, 0, kExpandedTurn});
    snip::Transform* parent = transform();
    if (expandedTextTemplate.IsValid()) {
        if (snip::GameObject* g = snip::Instantiate(expandedTextTemplate, parent)) {
            currentExpandedText = g;
            if (auto* text = g->GetComponentInChildren<snip::Text>(true))
                text->text =
                    (isDescriptionFromNewLine ? std::string(" \r\n \r\n") : std::string()) + expandedText;
        }
    }
    if (isNeedToCreateLegitimateToogle && toogleControllerTemplate.IsValid()) {
        if (snip::GameObject* g = snip::Instantiate(toogleControllerTemplate, parent)) {
            currentLegitimateToogle = g;
            if (auto* toogle = g->GetComponentInChildren<ToogleController>(true))
                toogle->SetKind(legitimateToogleType, toogle->vendorName, true);
        }
    }
    if (partnersInfo.IsValid()) {
        if (snip::GameObject* g = snip::Instantiate(partnersInfo, parent)) {
            currentPartnersInfo = g;
            if (auto* info = g->GetComponentInChildren<PartnersInfoController>(true))
                info->SetPartnerType(legitimateToogleType);
        }
    }
}

void TextExpander::Collapse() {
    if (!isExpanded) return;
    isExpanded = false;
    if (snip::Button* button = expandButton.Get()) button->transform()->SetLocalEulerAngles({0, 0, 0});
    // Puts back the text saved by Start, discarding changes made to it since.
    if (snip::Text* text = descriptionText.Get()) text->text = startText;
    Remove(currentExpandedText);
    Remove(currentLegitimateToogle);
    Remove(currentPartnersInfo);
}

}  // namespace Qorvel::CMP
