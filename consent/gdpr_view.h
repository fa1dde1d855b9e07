#pragma once
// The consent screens: a set of pages of which one shows at a time. The consent manager makes the
// view from the template "GDPRView" and may name the page it opens at.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace Qorvel::CMP {

class GDPRView : public snip::Behaviour {
  public:
    /// The page panels by index: 0 and 1 the first pages, 2 the start page, 3 the purposes, 4 the
    /// partners, 5 the measurement details, 6 the learn-more page.
    std::vector<snip::Handle<snip::GameObject>> pages;
    int32_t currentPageIndex = 0;
    int32_t previousPageIndex = 2;

    /// Hides every page, then shows page `pageIndex`; an index with no page shows none (warning).
    void SetStartPage(int pageIndex);
};

}  // namespace Qorvel::CMP
