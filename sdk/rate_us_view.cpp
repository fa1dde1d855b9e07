/*
 * Runs the rate-us popup from its first frame to its removal. Start fills in the texts and wires
 * the buttons, star presses update rateValue and the shown stars together, and Submit or Close
 * ends the view. The closing flag, shared by both endings, lets only the first one act.
 */
#include "sdk/rate_us_view.h"

#include <algorithm>
#include <string>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace Qorvel {

void RateUsView::Start() {
    settings = QorvelSDKSettings::Load();
    if (snip::Image* icon = appIcon.Get()) {
        if (!settings->appIcon.empty()) icon->sprite = snip::SpriteRegistry::Get(settings->appIcon);
    }
    if (snip::Text* title = gameNameText.Get())
        title->text = std::string("Enjoying ") + snip::AppInfo::ProductName();
    ShowStars(kPreselectedStars);
    // The click handlers hold a handle instead of this, so a click that comes after the view is
    // gone does nothing.
    snip::Handle<RateUsView> self(this);
    if (snip::Button* submit = submitButton.Get())
        submit->onClick.Add([self] {
            if (RateUsView* view = self.Get()) view->Submit();
        });
    if (snip::Button* cancel = cancelButton.Get())
        cancel->onClick.Add([self] {
            if (RateUsView* view = self.Get()) view->Close();
        });
}

void RateUsView::StarButtonPressed(int index) {
    // A template bound to a sixth button must not reach past the five stars.
    const int stars = std::clamp(index, 1, kStars);
    if (stars != index)
        snip::Log::Warning("RateUsView: star " + std::to_string(index) + " taken as " +
                           std::to_string(stars));
    rateValue = static_cast<float>(stars);
    ShowStars(stars);
}

void RateUsView::Submit() {
    if (closing) return;
    if (!settings) settings = QorvelSDKSettings::Load();
    Close();
    // Strictly more than three: 4 and 5 open the page, while an untouched view submits its initial
    // 3 and only closes.
    if (rateValue > static_cast<float>(kStoreAbove)) {
        // The URL opener refuses (and records) anything that is no http or https address.
        snip::UrlOpener::OpenURL(settings->googlePlayLink);
    }
}

void RateUsView::Close() {
    if (closing) return;
    closing = true;
    gameObject()->world()->Destroy(gameObject());
}

void RateUsView::ShowStars(int count) {
    // Clearing all first lets the count go down as well as up, as from 5 to 2.
    for (size_t i = 0; i < enabledStars.size(); ++i) snip::SetActive(enabledStars[i], false);
    for (size_t i = 0; i < enabledStars.size() && static_cast<int>(i) < count; ++i)
        snip::SetActive(enabledStars[i], true);
}

}  // namespace Qorvel
