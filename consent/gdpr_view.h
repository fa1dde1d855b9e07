#pragma once
// The consent screens: a set of pages of which one shows at a time, sliding in and out sideways.
// The consent manager makes the view from the template "GDPRView" (the first run in a consent
// country, and the privacy settings' buttons) and may name the page it opens at. The view ends
// only through an accept or confirm button, which completes the consent step and removes it.
//
// Pages by index: 0 and 1 the first pages (back goes from 1 to 0), 2 the start page with the
// "customizeOptions" and "ourPartners" links, 3 the advertising preferences (purpose toggles), 4
// the partners (vendor toggles), 5 the advertising and content measurement details, 6 the
// learn-more page of one purpose.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Button;
}  // namespace snip

namespace Qorvel::CMP {

class LearnMorePageController;
class ToogleController;

/// The ids of the learn-more links the view knows ("LM_StoreAccess", ...), in order.
std::vector<std::string> LearnMoreLinkIds();

class GDPRView : public snip::Behaviour {
  public:
    /// The pages the navigation knows.
    static constexpr int kPageCount = 7;
    /// How far a page slides, and how long it takes (unscaled seconds).
    static constexpr float kSlideDistance = 1500.0f;
    static constexpr float kSlideSeconds = 0.25f;

    /// The page panels by index (see above).
    std::vector<snip::Handle<snip::GameObject>> pages;
    /// The toggles the accept buttons store: the purposes' and the partners'.
    std::vector<snip::Handle<ToogleController>> purposesToogles;
    std::vector<snip::Handle<ToogleController>> partnersToogles;
    snip::Handle<snip::Button> backButton;
    snip::Handle<snip::Button> advertisingAndContentMeasurementSeeMoreBackButton;
    snip::Handle<snip::Button> closeAdvertisingPreferencesButton;
    snip::Handle<snip::Button> closePartnersButton;
    snip::Handle<snip::Button> openPartnersButton;
    snip::Handle<snip::Button> acceptWelcomePageButton;
    snip::Handle<snip::Button> acceptPersonalizeYourExperiencePageButton;
    snip::Handle<snip::Button> acceptPartnersPageButton;
    snip::Handle<snip::Button> acceptPurposesPageButton;
    snip::Handle<snip::Button> confirmChoisesPartnersPageButton;
    snip::Handle<snip::Button> confirmChoisesPurposesPageButton;
    snip::Handle<LearnMorePageController> learnMorePage;
    /// The page shown; the template sets the one it shows first.
    int32_t currentPageIndex = 0;
    /// The page the last transition left (where the partners' and learn-more pages go back to).
    int32_t previousPageIndex = 2;

    /// Wires the buttons and registers the accept-all callback with the consent manager.
    void Start() override;
    /// Listens to the text links while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Removes the accept-all callback.
    void OnDestroy() override;

    /// Shows page `pageIndex` alone. An index with no page changes nothing (a warning) and
    /// returns false, so the page shown stays shown.
    bool SetStartPage(int pageIndex);
    /// Slides page `pageToDisableIndex` out and page `pageToEnableIndex` in: towards the left
    /// when `isLeft`, else towards the right. Ignored while a slide runs (a second tap would
    /// hide the page being shown) and after the view completed; an index with no page is
    /// refused with a warning. Returns whether the transition started.
    bool EnablePage(int pageToDisableIndex, int pageToEnableIndex, bool isLeft);
    /// True while a page slides.
    bool IsSliding() const { return slidesRunning > 0; }
    /// True once an accept or confirm button completed the view.
    bool IsCompleted() const { return completed; }

    /// The accept buttons: the accept-all callbacks (this view stores every purpose and partner
    /// toggle's position and sets consentAll), then the completion, then the view goes.
    void Accept();
    /// The confirm buttons: the completion, then the view goes.
    void ConfirmChoices();
    /// What the accept-all callback does for this view: stores every purpose and partner toggle as
    /// it stands and sets consentAll (saved with the decision).
    void AcceptAll();

    /// A link of a text was tapped: its visible text opens a web page, its id moves between the
    /// pages or opens a purpose's learn-more page. A link matching nothing does nothing.
    void CheckTextLink(const std::string& keyword, const std::string& linkID);

    /// Every toggle of the view reads the record again (without saving), so toggles that show
    /// the same entry agree after one of them changed it.
    void RefreshToogles(const ToogleController* changed);

  private:
    snip::Routine IeSlide(snip::Handle<snip::GameObject> page, float fromX, float toX, bool hideWhenDone);
    bool HasPage(int index) const;
    void Complete(bool acceptAll);

    int slidesRunning = 0;
    bool completed = false;
    bool wired = false;
    snip::EventToken acceptAllToken = 0;
    snip::EventToken linkToken = 0;
};

}  // namespace Qorvel::CMP
