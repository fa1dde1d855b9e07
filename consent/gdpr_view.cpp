/*
 * Brings the consent screens to one page, keeping currentPageIndex unchanged when the index is
 * refused.
 */
#include "consent/gdpr_view.h"

#include <string>

#include "engine/core/log.h"

namespace Qorvel::CMP {

void GDPRView::SetStartPage(int pageIndex) {
    for (snip::Handle<snip::GameObject>& page : pages) snip::SetActive(page, false);
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size() ||
        !pages[static_cast<size_t>(pageIndex)]) {
        snip::Log::Warning("The consent screens have no page " + std::to_string(pageIndex));
        return;
    }
    snip::SetActive(pages[static_cast<size_t>(pageIndex)], true);
    currentPageIndex = pageIndex;
}

}  // namespace Qorvel::CMP
