/*
 * Fills one shared learn-more page: SetView puts in the text and the toggle for whichever link was
 * followed, and Back asks the consent view to slide away again.
 */
#include "consent/learn_more_page_controller.h"

#include "consent/gdpr_view.h"
#include "consent/toogle_controller.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Qorvel::CMP {

void LearnMorePageController::Start() {
    if (snip::Button* back = backButton.Get()) {
        // The handler holds a handle and not `this`, so a click that outlives the page finds null
        // and does nothing.
        snip::Handle<LearnMorePageController> self(this);
        back->onClick.Add([self] {
            if (LearnMorePageController* page = self.Get()) page->Back();
        });
    }
}

void LearnMorePageController::SetView(const std::string& text, ToogleType kind, const std::string& vendorName,
                                      bool shown) {
    if (ToogleController* toogle = toogleController.Get()) {
        toogle->SetKind(kind, vendorName, shown);
        snip::Handle<snip::GameObject> row = toogleRow;
        // The parent is looked up on each call and never stored in `toogleRow`.
        if (!row) row = toogle->transform()->parent() ? toogle->transform()->parent()->gameObject() : nullptr;
        snip::SetActive(row, shown);
    }
    if (snip::Text* description = descriptionText.Get()) description->text = text;
}

void LearnMorePageController::Back() {
    if (ConsentView* view = GDPRView.Get()) view->EnablePage(6, view->previousPageIndex, false);
}

}  // namespace Qorvel::CMP
