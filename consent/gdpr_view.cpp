#include "consent/gdpr_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "consent/cmp.h"
#include "consent/learn_more_page_controller.h"
#include "consent/toogle_controller.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "sdk/link_handler_for_tmp_text.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel::CMP {
namespace {

/// Calls `method` of `view` when `button` is clicked, while the view lives.
void Wire(const snip::Handle<snip::Button>& button, GDPRView* view, void (*action)(GDPRView&)) {
    snip::Button* b = button.Get();
    if (!b) return;
    snip::Handle<GDPRView> h(view);
    b->onClick.Add([h, action] {
        if (GDPRView* v = h.Get()) action(*v);
    });
}

struct LearnMoreLink {
    std::string_view id;
    std::string LearnMorePageController::*text;
    ToogleType kind;
    bool toogleShown;
};

// The learn-more links: which text the page shows, the kind of its toggle and whether it shows.
using L = LearnMorePageController;
const std::array<LearnMoreLink, 17> kLearnMoreLinks = {{
    {"LM_StoreAccess", &L::storeAccessInformationOnADeviceText, ToogleType::StoreAndAccessInformation, true},
    {"LM_UseLimitedData", &L::useLimitedDataToSelectAdvertisingText, ToogleType::UseLimitedDataToSelectAds,
     true},
    {"LM_CreateProfiles", &L::createProfilesForPersonalizedAdvertisingText,
     ToogleType::CreateProfilesForPersonalizedAds, false},
    {"LM_UseProfiles", &L::useProfilesToSelectPersonalizedAdvertisingText,
     ToogleType::UseProfilesToSelectPersonalizedAds, false},
    {"LM_CreateProfilesContent", &L::createProfilesToPersonalizeContent,
     ToogleType::CreateProfilesToPersonalizeContent, true},
    {"LM_UseProfilesContent", &L::useProfilesToSelectPersonalizedContentText,
     ToogleType::UseProfilesToSelectPersonalizedContent, true},
    {"LM_MeasureAdvertising", &L::measureAdvertisingPerformanceText, ToogleType::MeasureAdvertisingPerfomance,
     true},
    {"LM_MeasureContent", &L::measureContentPerformanceText, ToogleType::MeasureContentPerfomance, true},
    {"LM_UnderstandAudiences", &L::understandAudiencesThroughStatisticsText,
     ToogleType::UnderstandAudiencesThroughStatistics, true},
    {"LM_DevelopAndImproveServices", &L::DevelopAndImproveServicesText, ToogleType::DevelopAndImproveServices,
     true},
    {"LM_EnsureSecurity", &L::ensureSecurityText, ToogleType::UseLimitedDataToSelectContent, false},
    {"LM_DeliverAds", &L::deliverAndPresentAdvertising, ToogleType::Dedault, false},
    {"LM_MatchAndCombineData", &L::matchAndCombineOfflineDataSources, ToogleType::Dedault, false},
    {"LM_LinkDifferentDevices", &L::linkDifferentDevices, ToogleType::Dedault, false},
    {"LM_IdentifyDevices", &L::identifyDevicesBasedOnInformationTransmittedAutomatically, ToogleType::Dedault,
     false},
    {"LM_UsePreciseGeolocationData", &L::usePreciseGeolocationData, ToogleType::Dedault, false},
    {"LM_ActivelyScanDeviceCharacteristicsForIdentification",
     &L::activelyScanDeviceCharacteristicsForIdentification, ToogleType::Dedault, false},
}};

// The learn-more pages' toggles are the publisher's own legitimate interests.
constexpr const char* kPublisher = "Qorvel";
constexpr std::string_view kPartnerPolicyPrefix = "Privacy Policy | ";

void OpenPage(const std::string& url, const std::string& what) {
    if (url.empty()) {
        snip::Log::Warning("GDPRView: no page is set for \"" + what + "\"");
        return;
    }
    snip::UrlOpener::OpenURL(url);
}

}  // namespace

std::vector<std::string> LearnMoreLinkIds() {
    std::vector<std::string> ids;
    for (const LearnMoreLink& link : kLearnMoreLinks) ids.emplace_back(link.id);
    return ids;
}

void GDPRView::Start() {
    if (wired) return;
    wired = true;
    Wire(backButton, this, [](GDPRView& v) { v.EnablePage(1, 0, false); });
    Wire(advertisingAndContentMeasurementSeeMoreBackButton, this,
         [](GDPRView& v) { v.EnablePage(5, 3, false); });
    Wire(openPartnersButton, this, [](GDPRView& v) { v.EnablePage(3, 4, true); });
    Wire(closeAdvertisingPreferencesButton, this, [](GDPRView& v) { v.EnablePage(3, 2, false); });
    Wire(closePartnersButton, this, [](GDPRView& v) { v.EnablePage(4, v.previousPageIndex, false); });
    for (const snip::Handle<snip::Button>* accept :
         {&acceptWelcomePageButton, &acceptPersonalizeYourExperiencePageButton, &acceptPartnersPageButton,
          &acceptPurposesPageButton})
        Wire(*accept, this, [](GDPRView& v) { v.Accept(); });
    for (const snip::Handle<snip::Button>* confirm :
         {&confirmChoisesPartnersPageButton, &confirmChoisesPurposesPageButton})
        Wire(*confirm, this, [](GDPRView& v) { v.ConfirmChoices(); });
    if (LearnMorePageController* learnMore = learnMorePage.Get()) learnMore->GDPRView = this;

    snip::Handle<GDPRView> self(this);
    acceptAllToken = CMP::acceptAllEventHandler.Add([self] {
        if (GDPRView* v = self.Get()) v->AcceptAll();
    });
    snip::Log::Info("GDPRView: the consent screens show page " + std::to_string(currentPageIndex));
}

void GDPRView::OnEnable() {
    snip::Handle<GDPRView> self(this);
    linkToken = LinkHandlerForTMPText::OnClickedOnLinkEvent.Add(
        [self](const std::string& keyword, const std::string& linkID) {
            if (GDPRView* v = self.Get()) v->CheckTextLink(keyword, linkID);
        });
}

void GDPRView::OnDisable() {
    if (linkToken) LinkHandlerForTMPText::OnClickedOnLinkEvent.Remove(linkToken);
    linkToken = 0;
}

void GDPRView::OnDestroy() {
    // The slides count themselves down as they end; they end here, while the view is whole.
    StopAllRoutines();
    if (acceptAllToken) CMP::acceptAllEventHandler.Remove(acceptAllToken);
    acceptAllToken = 0;
}

bool GDPRView::HasPage(int index) const {
    return index >= 0 && static_cast<size_t>(index) < pages.size() && pages[static_cast<size_t>(index)];
}

bool GDPRView::SetStartPage(int pageIndex) {
    // Checked first: hiding every page for an index with none would leave a blank view with no
    // way out.
    if (!HasPage(pageIndex)) {
        snip::Log::Warning("The consent screens have no page " + std::to_string(pageIndex));
        return false;
    }
    for (snip::Handle<snip::GameObject>& page : pages) snip::SetActive(page, false);
    snip::GameObject* page = pages[static_cast<size_t>(pageIndex)].Get();
    const snip::Vector3 p = page->transform()->localPosition();
    page->transform()->SetLocalPosition({0.0f, p.y, p.z});
    page->SetActive(true);
    currentPageIndex = pageIndex;
    return true;
}

bool GDPRView::EnablePage(int pageToDisableIndex, int pageToEnableIndex, bool isLeft) {
    if (completed) return false;
    if (IsSliding()) {
        snip::Log::Info("GDPRView: a page is still sliding; the tap is ignored");
        return false;
    }
    if (!HasPage(pageToDisableIndex) || !HasPage(pageToEnableIndex)) {
        snip::Log::Warning(
            "GDPRView: no page " +
            std::to_string(HasPage(pageToDisableIndex) ? pageToEnableIndex : pageToDisableIndex) +
            " to slide");
        return false;
    }
    const float out = isLeft ? -kSlideDistance : kSlideDistance;
    StartRoutine(IeSlide(pages[static_cast<size_t>(pageToDisableIndex)], 0.0f, out, true));
    StartRoutine(IeSlide(pages[static_cast<size_t>(pageToEnableIndex)], -out, 0.0f, false));
    currentPageIndex = pageToEnableIndex;
    previousPageIndex = pageToDisableIndex;
    return true;
}

snip::Routine GDPRView::IeSlide(snip::Handle<snip::GameObject> page, float fromX, float toX,
                                bool hideWhenDone) {
    // Counted while it runs; a slide whose page went away still ends the count.
    ++slidesRunning;
    struct Count {
        int& n;
        ~Count() { --n; }
    } count{slidesRunning};
    if (snip::GameObject* g = page.Get()) {
        g->SetActive(true);
        const snip::Vector3 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({fromX, p.y, p.z});
    }
    float elapsed = 0.0f;
    while (elapsed < kSlideSeconds) {
        co_await snip::NextFrame();
        snip::GameObject* g = page.Get();
        if (!g) co_return;
        elapsed += gameObject()->world()->UnscaledDeltaTime();
        const float t = std::min(1.0f, elapsed / kSlideSeconds);
        const snip::Vector3 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({fromX + (toX - fromX) * t, p.y, p.z});
    }
    if (snip::GameObject* g = page.Get()) {
        const snip::Vector3 p = g->transform()->localPosition();
        g->transform()->SetLocalPosition({toX, p.y, p.z});
        if (hideWhenDone) g->SetActive(false);
    }
}

void GDPRView::Accept() {
    Complete(true);
}

void GDPRView::ConfirmChoices() {
    Complete(false);
}

void GDPRView::Complete(bool acceptAll) {
    // One decision per view: a second tap before the view is gone must not send another.
    if (completed) return;
    completed = true;
    if (acceptAll) CMP::acceptAllEventHandler.Raise();
    CMP::CMP_Completed();
    gameObject()->world()->Destroy(gameObject());
}

void GDPRView::AcceptAll() {
    // The positions shown are stored: a toggle never shown keeps the one it was made with.
    for (const auto* list : {&purposesToogles, &partnersToogles})
        for (const snip::Handle<ToogleController>& h : *list)
            if (ToogleController* t = h.Get()) t->SetCurrentConsent();
    // Set after the toggles' saves, so it reaches the file only with the decision that follows
    // (CMP_Completed saves both at once): a process ended in between is asked again.
    CMP::TCData.consentAll = true;
}

void GDPRView::CheckTextLink(const std::string& keyword, const std::string& linkID) {
    if (completed) return;
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    if (keyword == "Terms") return OpenPage(settings->termsLink, keyword);
    if (keyword == "Privacy Policy") return OpenPage(settings->privacyPolicyLink, keyword);
    if (keyword.size() > kPartnerPolicyPrefix.size() && keyword.starts_with(kPartnerPolicyPrefix)) {
        const std::string partner = keyword.substr(kPartnerPolicyPrefix.size());
        if (settings->partnerPrivacyPolicyLinks.count(partner))
            return OpenPage(settings->PartnerPrivacyPolicyLink(partner), keyword);
    }
    if (linkID == "ourPartners") {
        EnablePage(2, 4, true);
        return;
    }
    if (linkID == "customizeOptions") {
        EnablePage(2, 3, true);
        return;
    }
    for (const LearnMoreLink& link : kLearnMoreLinks) {
        if (linkID != link.id) continue;
        LearnMorePageController* page = learnMorePage.Get();
        // The page is set up only when it will be shown: a tap during a slide changes nothing.
        if (!page || IsSliding() || !HasPage(3) || !HasPage(6)) return;
        page->SetView(page->*link.text, link.kind, kPublisher, link.toogleShown);
        EnablePage(3, 6, true);
        return;
    }
}

void GDPRView::RefreshToogles(const ToogleController* changed) {
    for (ToogleController* t : gameObject()->GetComponentsInChildren<ToogleController>())
        if (t != changed) t->Refresh();
}

}  // namespace Qorvel::CMP
