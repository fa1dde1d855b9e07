// The consent screens and the privacy settings as the build carries them, played with the scripted
// finger: the navigation between the pages and its slides, the toggles against the record, the
// links, the learn-more page, the expandable rows, the privacy settings with the e-mail field,
// the settings screen's way in, the bot's two ways through, and a process ended on the screens.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "consent/cmp.h"
#include "consent/gdpr_view.h"
#include "consent/learn_more_page_controller.h"
#include "consent/partners_info_controller.h"
#include "consent/privacy_settings_view.h"
#include "consent/region_identifier.h"
#include "consent/text_expander.h"
#include "consent/toogle_controller.h"
#include "content/bot.h"
#include "content/consent_texts.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/game_content.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/region_info.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/cmp_consent.h"
#include "game/setting_screen.h"
#include "sdk/qorvel_sdk_settings.h"
#include "tests/game/game_fixture.h"

namespace snipwell::content {
namespace {

using Qorvel::CMP::CMP;
using Qorvel::CMP::GDPRView;
using Qorvel::CMP::ToogleController;
using Qorvel::CMP::ToogleType;

// Plays the consent screens with scripted taps and compares three things after them: what the view
// shows, what the static CMP record holds, and what reached the files under dataDir. A typical
// test opens a page, taps by object name or link id, waits with Slide() until the page has moved,
// and then asks ShownPage(), ConsentedVendors(), PurposesOn() or RecordFile(). The record and its
// listeners are static and outlive a world, so they are reset around each test and between the
// cases or restarts within one. The two tests at the end use no world; they read the consent texts
// file directly.
class ConsentViewsTest : public snipwell::test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The reset comes before InstallGame, so that it clears what an earlier test left behind
        // and does not wipe anything the installation sets up.
        CMP::ResetStatics();
        InstallGame(*world);
        settings = Qorvel::QorvelSDKSettings::Load();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the fixture first, then the static record and
        // resources, which would otherwise be carried into the next test of the same process.
        GameTest::TearDown();
        CMP::ResetStatics();
        snip::Resources::Reset();
    }

    /// The consent screens at `page`, started.
    GDPRView* Open(int page) {
        // The view is looked up in the world after one frame instead of being taken from the call,
        // so a page that CMP refuses to open shows up here as null.
        CMP::OpenGDPRScreen(page);
        Tick();
        return View();
    }
    // Looked up afresh on each call. A null result is how the tests see that an accept or a
    // confirm has closed the screens.
    GDPRView* View() const { return world->FindObjectOfType<GDPRView>(); }
    /// The one page shown; -1 when none or several are.
    int ShownPage() const {
        GDPRView* v = View();
        if (!v) return -1;
        int shown = -1;
        for (size_t i = 0; i < v->pages.size(); ++i) {
            if (!v->pages[i]->activeSelf()) continue;
            // A second active page gives -1 and not the first index, so a test that expects a
            // number also proves that the other pages are hidden. With pages 2 and 4 both active,
            // shown becomes 2 and the loop returns -1 on reaching page 4.
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    /// Long enough for a slide to end.
    void Slide() { AdvanceSeconds(GDPRView::kSlideSeconds + 0.05); }

    // Press and release get a frame each, so a tap moves the world on by two frames. A slide that
    // the tap started is still running on return, which is why the navigation tests call Slide()
    // before they look at the page.
    void TapAt(snip::Vector2 at) {
        Press(at);
        Tick();
        Release(at);
        Tick();
    }
    // The finger goes to the screen centre of the object and not to the object itself, so
    // something lying above it would take the tap, and a row outside its list's view needs
    // ScrollTo first. The object must have a RectTransform, as the cast is unchecked. A failed
    // assertion leaves just this helper; the calling test runs on.
    void TapObject(snip::GameObject* g) {
        ASSERT_TRUE(g);
        TapAt(static_cast<snip::RectTransform*>(g->transform())->ScreenRect().center());
    }
    void Tap(const std::string& name) {
        // The lookup doubles as a check that the object is on screen: a hidden one is not found,
        // and the failure names it before any tap is made.
        snip::GameObject* g = world->Find(name);
        ASSERT_TRUE(g) << name << " is not shown";
        TapObject(g);
    }
    /// Taps the link `id` of a shown text where the engine lays it out.
    void TapLink(const std::string& id) {
        for (snip::Text* text : world->FindObjectsOfType<snip::Text>()) {
            const snip::RichText& rich = text->Parsed();
            for (size_t i = 0; i < rich.links.size(); ++i) {
                if (rich.links[i].id != id) continue;
                // Links are matched through the layout: a glyph names its run, and the run names
                // the index of its link in the parsed text. The tap lands on the middle of the
                // link's first glyph, because the middle of a link that wraps over two lines can
                // lie outside its words. The return ends the search at the first match; a link
                // with no glyphs is passed over.
                for (const snip::TextGlyph& g : text->Layout().glyphs)
                    if (rich.runs[static_cast<size_t>(g.run)].link == static_cast<int>(i))
                        return TapAt(text->rectTransform()->LocalPointToScreen(g.box.center()));
            }
        }
        FAIL() << "no shown link " << id;
    }
    // Gives the first live toggle of the kind and skips handles that are empty. Null means that
    // the list has none, so callers assert the result before using it.
    ToogleController* Toogle(const std::vector<snip::Handle<ToogleController>>& list, ToogleType kind) const {
        for (const auto& h : list)
            if (h && h->toogleType == kind) return h.Get();
        return nullptr;
    }
    /// Brings `g` into its list's view (the list is set, as a finger would leave it).
    void ScrollTo(snip::GameObject* g) {
        auto* list = g->GetComponentInParent<snip::ScrollRect>();
        ASSERT_TRUE(list);
        // The position is checked before the list is moved, so an object already in view leaves
        // the list where it is. Otherwise the normalized position goes down from 1 in steps of
        // 1/40, for example to 0.75 at i = 10, with a frame after each step so that the next check
        // reads the new place.
        for (int i = 0; i <= 40; ++i) {
            const snip::Rect v = list->viewport->ScreenRect();
            const float y = static_cast<snip::RectTransform*>(g->transform())->ScreenRect().center().y;
            // The centre must lie more than 100 units inside both edges, so that a tap there hits
            // the object and not a clipped border. The viewport has to be taller than 200 units
            // for this to be possible.
            if (y > v.y + 100 && y < v.y + v.height - 100) return;
            list->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / 40.0f);
            Tick();
        }
        FAIL() << g->name << " never came into view";
    }
    Qorvel::CMP::TextExpander* Row(const std::string& name) {
        snip::GameObject* g = world->Find(name);
        return g ? g->GetComponent<Qorvel::CMP::TextExpander>() : nullptr;
    }
    // Lists the requests in the order they were made since the last UrlOpener::Reset(), so a test
    // that counts them resets first.
    std::vector<std::string> OpenedUrls() {
        std::vector<std::string> out;
        for (const snip::OpenedUrl& u : snip::UrlOpener::Requests()) out.push_back(u.url);
        return out;
    }
    // Read from disk on each call, so it shows what has been saved and not what TCData holds in
    // memory. The last argument of parse turns exceptions off: a missing or broken file gives a
    // discarded value here.
    nlohmann::json RecordFile() const {
        std::ifstream in(dataDir / "Qorvel.CMP.TCData");
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::set<int> ConsentedVendors() const {
        std::set<int> out;
        // The map keeps entries for refused vendors as well, with the value false, so the presence
        // of an id says nothing about consent.
        for (const auto& [id, on] : CMP::TCData.vendors.consents)
            if (on) out.insert(id);
        return out;
    }
    int PurposesOn() const {
        int n = 0;
        for (const auto& [id, on] : CMP::TCData.purposes.consents) n += on ? 1 : 0;
        return n;
    }

    // The link tests take their expected addresses from here, so a changed setting does not need a
    // changed test.
    std::shared_ptr<Qorvel::QorvelSDKSettings> settings;
};

// ---- the navigation ----

TEST_F(ConsentViewsTest, ThePrivacySettingsOpenThePreferencesAtPage3AndTheirCloseSlidesToPage2) {
    CMP::OpenSettingsScreen();
    Tick();
    Tap("preferencesButton");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(ShownPage(), 3) << "straight at the preferences, no slide";
    Tap("closeAdvertisingPreferencesButton");
    Slide();
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_EQ(View()->previousPageIndex, 3);
    EXPECT_NE(world->Find("PrivacySettingsView"), nullptr) << "the privacy settings stay below";

    // The partners page opened from the privacy settings goes back to the start page too.
    View()->ConfirmChoices();
    // The confirmed view gets a frame to go away, so that the next tap falls on the privacy
    // settings below it. That tap opens a new view directly at page 4, which is why no slide is
    // awaited.
    Tick();
    Tap("vendorsButton");
    EXPECT_EQ(ShownPage(), 4);
    Tap("closePartnersButton");
    Slide();
    EXPECT_EQ(ShownPage(), 2);
}

TEST_F(ConsentViewsTest, ThePagesLeadWhereTheirButtonsAndLinksSay) {
    Open(2);
    EXPECT_EQ(ShownPage(), 2) << "the view opens at the start page";
    struct Step {
        const char* what;
        bool link;
        int page;
    };
    // The steps form one walk, each starting on the page where the one before ended, so they
    // cannot be reordered on their own. The same button can lead to different pages:
    // closePartnersButton returns to page 2 after ourPartners was tapped on the start page, and to
    // page 3 after openPartnersButton was tapped on the preferences.
    const Step steps[] = {{"WhyWeAskButton", false, 0},
                          {"HowDataIsUsedButton", false, 1},
                          {"backButton", false, 0},
                          {"PersonaliseBackButton", false, 2},
                          {"ourPartners", true, 4},
                          {"closePartnersButton", false, 2},
                          {"customizeOptions", true, 3},
                          {"MeasurementButton", false, 5},
                          {"advertisingAndContentMeasurementSeeMoreBackButton", false, 3},
                          {"openPartnersButton", false, 4},
                          {"closePartnersButton", false, 3}};
    for (const Step& s : steps) {
        if (s.link)
            TapLink(s.what);
        else
            Tap(s.what);
        Slide();
        EXPECT_EQ(ShownPage(), s.page) << s.what;
        // ShownPage() reads which page objects are active, while currentPageIndex is the view's
        // own idea of where it is. Both are compared because later navigation starts from the
        // index.
        EXPECT_EQ(View()->currentPageIndex, s.page) << s.what;
    }
}

// A second tap while a page slides would hide the page being shown, leaving a blank screen with no
// way out: it is ignored, and the page it would have left stays.
TEST_F(ConsentViewsTest, ATapWhileAPageSlidesIsIgnored) {
    Open(2);
    TapLink("customizeOptions");
    // The button moves along with its sliding page, so its position is read again for the release
    // two lines down.
    Press(world->Find("closeAdvertisingPreferencesButton")->transform()->position());
    Tick();
    Release(world->Find("closeAdvertisingPreferencesButton")->transform()->position());
    Tick();
    // The refusals below prove something only while the slide is running. If kSlideSeconds were
    // cut to a few frames, this assertion would stop the test instead of letting it check the
    // wrong moment.
    ASSERT_TRUE(View()->IsSliding());
    EXPECT_FALSE(View()->EnablePage(3, 2, false));
    EXPECT_FALSE(View()->EnablePage(2, 4, true));
    Slide();
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(View()->currentPageIndex, 3);
    EXPECT_EQ(View()->previousPageIndex, 2);
    EXPECT_FLOAT_EQ(View()->pages[3]->transform()->localPosition().x, 0.0f)
        << "the slide ends exactly in place";

    // A learn-more link during a slide changes nothing, not even the page it would show.
    Tap("openPartnersButton");
    Slide();
    Tap("closePartnersButton");
    ASSERT_TRUE(View()->IsSliding());
    View()->CheckTextLink("Learn more", "LM_DeliverAds");
    Slide();
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Info, "a page is still sliding; the tap is ignored"));
}

TEST_F(ConsentViewsTest, AStartPageOutsideThePagesIsRefused) {
    // The pages run from 0 to 6, so -1 and 7 are the nearest values outside the range on either
    // side. Page 6, the last valid one, is opened further down, and the view's own SetStartPage is
    // then tried with 7.
    for (int page : {-1, 7, 1000}) {
        CMP::OpenGDPRScreen(page);
        Tick();
        EXPECT_EQ(View(), nullptr) << page;
        EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "the consent screens have no page " +
                                                              std::to_string(page) + "; not opened"));
    }
    GDPRView* view = Open(6);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->SetStartPage(7));
    EXPECT_EQ(ShownPage(), 6) << "the page shown stays shown";
}

// ---- accepting and confirming ----

TEST_F(ConsentViewsTest, AcceptOnTheStartPageSetsConsentAllAndStoresTheTogglesAsTheyStand) {
    // A choice made earlier on a toggle that this view never shows is stored as the toggle stands.
    CMP::TCData.vendors.consents[1301] = true;
    int completions = 0;
    CMP::AddEventListener([&](int32_t, const Qorvel::CMP::TCData& r, bool) {
        // Listeners are told of other statuses as well, so only the one that marks a finished
        // decision is counted.
        completions += r.eventStatus == "useractioncomplete" ? 1 : 0;
    });
    Open(2);
    // The position is kept in a variable because the last tap is made after the view and its
    // button are gone, when there is nothing left to measure. In between, Accept() is called while
    // the finger is still down, so the release that follows is the second accept of the same view.
    const snip::Vector2 accept =
        static_cast<snip::RectTransform*>(world->Find("acceptWelcomePageButton")->transform())
            ->ScreenRect()
            .center();
    // Two taps on Accept, the second before the view is gone: one decision.
    Press(accept);
    Tick();
    View()->Accept();
    Release(accept);
    Tick();
    TapAt(accept);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(completions, 1);
    // consentAll tells how the view was closed, not where the toggles stand: it is true here while
    // no purpose and no vendor is on.
    EXPECT_TRUE(CMP::TCData.consentAll);
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
    EXPECT_EQ(PurposesOn(), 0);
    EXPECT_TRUE(ConsentedVendors().empty()) << "the toggles were made off";
    const nlohmann::json file = RecordFile();
    EXPECT_EQ(file["consentAll"], true);
    // Vendor 1301 was set to true before the view opened. The partners page was never shown, so
    // its toggle still stood at off, and the accept wrote that position over the earlier value.
    EXPECT_EQ(file["vendors"]["consents"]["1301"], false);
    EXPECT_EQ(file["IsAlreadyAsked"], true);
    // The key holds an id, a space, 0 or 1 and a comma for each of the 19 vendors, the last one
    // included. The text is compared whole, so the order of the vendors counts too.
    EXPECT_EQ(snip::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents", ""),
              "597 0,755 0,1301 0,89 0,793 0,1697 0,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 "
              "0,512 0,628 0,1216 0,867 0,");
}

TEST_F(ConsentViewsTest, ConfirmKeepsTheChoicesAndLeavesConsentAllAlone) {
    Open(4);
    Tap("ApplovinToogle");
    Tap("confirmChoisesPartnersPageButton");
    EXPECT_EQ(View(), nullptr);
    // A confirm stores the toggles just as an accept does but leaves this flag false.
    // IsAlreadyAsked is set by both, so that is the field which tells whether the question has
    // been answered.
    EXPECT_FALSE(CMP::TCData.consentAll);
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
    EXPECT_EQ(ConsentedVendors(), std::set<int>{1301});
}

// ---- toggles ----

TEST_F(ConsentViewsTest, EnableAllPurposesSetsPurposes2To10AndSavesThem) {
    GDPRView* view = Open(3);
    ToogleController* all = Toogle(view->purposesToogles, ToogleType::EnableAllPurposes);
    ASSERT_NE(all, nullptr);
    TapObject(all->gameObject());
    EXPECT_TRUE(all->isEnabled);
    // Purposes 2 to 10 make nine entries. Purpose 1 is not covered by this toggle.
    EXPECT_EQ(PurposesOn(), 9);
    for (int purpose = 2; purpose <= 10; ++purpose)
        EXPECT_EQ(RecordFile()["purposes"]["consents"][std::to_string(purpose)], true) << purpose;
    // The record is written at the tap, as the checks above show, while the knob and the colour
    // follow over kKnobSeconds. The extra 0.05 seconds carries the world past the end of the
    // movement, so the exact end position can be compared.
    AdvanceSeconds(ToogleController::kKnobSeconds + 0.05);
    EXPECT_FLOAT_EQ(all->toogleToMove->localPosition().x, ToogleController::kKnobX);
    EXPECT_EQ(all->toogleBG->color, all->enabledColor) << "coloured once the knob arrived";
    TapObject(all->gameObject());
    EXPECT_EQ(PurposesOn(), 0);
    EXPECT_EQ(RecordFile()["purposes"]["consents"]["2"], false);
}

TEST_F(ConsentViewsTest, PartnerTogglesShowAndWriteTheRecord) {
    CMP::TCData.vendors.consents[755] = true;
    GDPRView* view = Open(4);
    Tick(12);
    ToogleController* google = Toogle(view->partnersToogles, ToogleType::Google);
    // Two toggles share vendor entry 755, so switching either of them must also move the other;
    // otherwise an accept, which stores the positions shown, would meet two different answers for
    // one entry.
    ToogleController* firebase = Toogle(view->partnersToogles, ToogleType::Firebase);
    ASSERT_TRUE(google && firebase);
    EXPECT_TRUE(google->isEnabled);
    EXPECT_TRUE(firebase->isEnabled) << "Firebase is Google's vendor entry";
    TapObject(firebase->gameObject());
    EXPECT_FALSE(CMP::TCData.vendors.consents[755]);
    EXPECT_FALSE(google->isEnabled) << "the other toggle of the entry follows";
    Tap("ApplovinToogle");
    EXPECT_EQ(ConsentedVendors(), std::set<int>{1301});

    Tap("AllPartnersToogle");
    EXPECT_EQ(ConsentedVendors().size(), 19u);
    for (const auto& h : view->partnersToogles) EXPECT_TRUE(h->isEnabled) << h->gameObject()->name;
    // Read before the accept button is tapped, so it is the toggle itself that has saved the file.
    EXPECT_EQ(RecordFile()["vendors"]["consents"]["867"], true);
    // An accept stores the positions shown: every partner stays on.
    Tap("acceptPartnersPageButton");
    EXPECT_EQ(ConsentedVendors().size(), 19u);
    EXPECT_TRUE(CMP::TCData.consentAll);
}

// ---- links ----

TEST_F(ConsentViewsTest, PolicyLinksOpenTheirPagesAndOtherTextsDoNothing) {
    GDPRView* view = Open(2);
    struct Case {
        const char* keyword;
        std::string url;  // empty: nothing opens
    };
    const Case cases[] = {
        {"Terms", settings->termsLink},
        {"Privacy Policy", settings->privacyPolicyLink},
        {"Privacy Policy | Unity", settings->PartnerPrivacyPolicyLink("Unity")},
        {"Privacy Policy | Digital Turbine", settings->PartnerPrivacyPolicyLink("Digital Turbine")},
        {"Privacy Policy | Tappex", ""},
        {"Privacy Policy | ", ""},
        {"Imprint", ""}};
    for (const Case& c : cases) {
        // Cleared for each case, so that the list holds just what this keyword opened and an
        // expected empty list is not filled by the case before.
        snip::UrlOpener::Reset();
        // The id is the same made-up value throughout, which shows that the keyword alone chooses
        // the address.
        view->CheckTextLink(c.keyword, "someId");
        EXPECT_EQ(OpenedUrls(), c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url})
            << c.keyword;
    }
    EXPECT_EQ(ShownPage(), 2) << "no link moved the page";

    // By finger: the start page's terms, and a partner's policy in its details.
    snip::UrlOpener::Reset();
    TapLink("terms");
    TapLink("ourPartners");
    Slide();
    TapObject(Row("PartnerAdjust")->expandButton->gameObject());
    Tick(3);  // the row's new lines settle
    TapLink("policy");
    // Three links were tapped but two addresses are expected: ourPartners moves to another page
    // and opens nothing outside the game.
    EXPECT_EQ(OpenedUrls(),
              (std::vector<std::string>{settings->termsLink, settings->PartnerPrivacyPolicyLink("Adjust")}));
}

TEST_F(ConsentViewsTest, LearnMoreLinksShowTheirTextWithTheirToggle) {
    GDPRView* view = Open(3);
    Qorvel::CMP::LearnMorePageController* page = view->learnMorePage.Get();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* id;
        const std::string* text;
        ToogleType kind;
        bool toogle;
    };
    // The text pointers refer to the page's own strings, so the cases follow a change of wording.
    // The kind and the visible row are separate: LM_CreateProfiles and LM_EnsureSecurity give the
    // toggle a kind although its row stays hidden, while the last two leave it at Dedault.
    const Case cases[] = {
        {"LM_StoreAccess", &page->storeAccessInformationOnADeviceText, ToogleType::StoreAndAccessInformation,
         true},
        {"LM_CreateProfiles", &page->createProfilesForPersonalizedAdvertisingText,
         ToogleType::CreateProfilesForPersonalizedAds, false},
        {"LM_MeasureContent", &page->measureContentPerformanceText, ToogleType::MeasureContentPerfomance,
         true},
        {"LM_EnsureSecurity", &page->ensureSecurityText, ToogleType::UseLimitedDataToSelectContent, false},
        {"LM_DeliverAds", &page->deliverAndPresentAdvertising, ToogleType::Dedault, false},
        {"LM_ActivelyScanDeviceCharacteristicsForIdentification",
         &page->activelyScanDeviceCharacteristicsForIdentification, ToogleType::Dedault, false}};
    for (const Case& c : cases) {
        view->CheckTextLink("Learn more", c.id);
        Slide();
        EXPECT_EQ(ShownPage(), 6) << c.id;
        // Checked before the comparison, because an unset text shown as an empty description would
        // compare equal.
        EXPECT_FALSE(c.text->empty()) << c.id;
        EXPECT_EQ(page->descriptionText->text, *c.text) << c.id;
        EXPECT_EQ(page->toogleRow->activeSelf(), c.toogle) << c.id;
        EXPECT_EQ(page->toogleController->toogleType, c.kind) << c.id;
        EXPECT_EQ(page->toogleController->vendorName, "Qorvel") << c.id;
        Tap("LearnMoreBackButton");
        Slide();
        EXPECT_EQ(ShownPage(), 3) << c.id;
    }

    // The page's toggle is the publisher's legitimate interest in the purpose.
    view->CheckTextLink("Learn more", "LM_MeasureContent");
    Slide();
    // All learn-more texts share this one toggle, and the last case of the loop left it at another
    // kind. The page was therefore shown again for this purpose before the tap.
    TapObject(page->toogleController->gameObject());
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureContentPerfomance, "Qorvel"));
}

// ---- expandable rows ----

TEST_F(ConsentViewsTest, ExpandingARowAddsItsDetailsAndCollapsingTakesThemAway) {
    Open(3);
    Qorvel::CMP::TextExpander* row = Row("Purpose7");  // Measure advertising performance
    ASSERT_NE(row, nullptr);
    const std::string title = row->descriptionText->text;
    // The row may start below the visible part of the list, and a tap is aimed at screen
    // coordinates, so the button is brought into view first.
    ScrollTo(row->expandButton->gameObject());
    TapObject(row->expandButton->gameObject());
    ASSERT_TRUE(row->isExpanded);
    EXPECT_FLOAT_EQ(row->expandButton->transform()->localEulerAngles().z, 270.0f);
    // Expanding a row fills these two handles and collapsing it empties them again, as the end of
    // the test checks. The interest toggle found below belongs to the expanded row and must not be
    // used after the collapse.
    ASSERT_TRUE(row->currentExpandedText);
    EXPECT_NE(row->currentExpandedText->GetComponent<snip::Text>()->text.find("LM_MeasureAdvertising"),
              std::string::npos);
    ASSERT_TRUE(row->currentLegitimateToogle);
    ToogleController* interest = row->currentLegitimateToogle->GetComponentInChildren<ToogleController>();
    ASSERT_NE(interest, nullptr);
    EXPECT_EQ(interest->toogleType, ToogleType::MeasureAdvertisingPerfomance);
    EXPECT_EQ(interest->vendorName, "Qorvel");
    // The new lines change the height of the list. A few frames let the layout settle, so that
    // ScrollTo measures final positions.
    Tick(3);
    ScrollTo(interest->gameObject());
    TapObject(interest->gameObject());
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Qorvel"));

    // Its learn-more link, by finger.
    TapLink("LM_MeasureAdvertising");
    Slide();
    EXPECT_EQ(ShownPage(), 6);
    EXPECT_TRUE(View()->learnMorePage->toogleController->isEnabled) << "the page shows the same flag";
    Tap("LearnMoreBackButton");
    Slide();

    ScrollTo(row->expandButton->gameObject());
    TapObject(row->expandButton->gameObject());
    EXPECT_FALSE(row->isExpanded);
    EXPECT_FLOAT_EQ(row->expandButton->transform()->localEulerAngles().z, 0.0f);
    EXPECT_EQ(row->descriptionText->text, title);
    EXPECT_FALSE(row->currentExpandedText);
    EXPECT_FALSE(row->currentLegitimateToogle);
}

TEST_F(ConsentViewsTest, APartnersDetailsCarryItsPolicyAndItsOwnLegitimateInterest) {
    Open(4);
    struct Case {
        const char* row;
        const char* policy;          // empty: no link
        const char* interestVendor;  // empty: no legitimate-interest row
    };
    const Case cases[] = {{"PartnerApplovin", "Privacy Policy | AppLovin", "Applovin"},
                          {"PartnerGoogle", "Privacy Policy | Google", ""},
                          {"PartnerTappex", "", "Tappex"},
                          {"PartnerGameAnalytics", "Privacy Policy | GameAnalytics", ""}};
    for (const Case& c : cases) {
        Qorvel::CMP::TextExpander* row = Row(c.row);
        ASSERT_NE(row, nullptr) << c.row;
        // Called directly and not by finger, so the rows need not be scrolled into view; the
        // toggle further down is tapped through its own method for the same reason.
        row->Expand();
        Tick(2);
        ASSERT_TRUE(row->currentPartnersInfo) << c.row;
        auto* info = row->currentPartnersInfo->GetComponent<Qorvel::CMP::PartnersInfoController>();
        EXPECT_EQ(info->partnerType, row->legitimateToogleType) << c.row;
        EXPECT_FALSE(info->infoText->text.empty()) << c.row;
        // A partner without a policy page still has the link object, switched off. The same holds
        // for the legitimate-interest row below, so activeSelf is compared and not whether the
        // object exists.
        EXPECT_EQ(info->policyLinkText->gameObject()->activeSelf(), *c.policy != '\0') << c.row;
        if (*c.policy) {
            EXPECT_EQ(info->policyLinkText->GetParsedText(), c.policy) << c.row;
        }
        EXPECT_EQ(info->legitimateInterestRow->activeSelf(), *c.interestVendor != '\0') << c.row;
        if (*c.interestVendor) {
            // Partners share the kind VendorLegitimateInterest, so the vendor name is what keeps
            // their flags apart. With a wrong name here the tap would set another partner's flag.
            EXPECT_EQ(info->legitimateInterestToogle->vendorName, c.interestVendor);
            info->legitimateInterestToogle->Tap();
            EXPECT_TRUE(
                CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, c.interestVendor));
        }
        row->Collapse();
    }
}

// ---- the privacy settings ----

TEST_F(ConsentViewsTest, TheEmailGoesToTheHandlersOnceAndIsNeverLoggedOrKept) {
    std::vector<int32_t> versions;
    CMP::AddEventListener(
        [&](int32_t version, const Qorvel::CMP::TCData&, bool) { versions.push_back(version); });
    std::vector<std::string> received;
    CMP::OnUserEmailReceivedEventHandler.Add([&](const std::string& email) { received.push_back(email); });
    CMP::OpenSettingsScreen();
    Tick();
    const std::string address = "barber.fan@example.com";
    Tap("accessToDataButton");
    Tap("emailInputField");
    world->Scripted().Type("not-an-address");
    Tick();
    Tap("sendEmailButton");
    EXPECT_TRUE(received.empty()) << "no address, nothing sent";
    EXPECT_NE(world->Find("EmailHint"), nullptr);
    EXPECT_NE(world->Find("accessDataHelpBox"), nullptr) << "left open to correct it";

    auto* field = world->FindObjectOfType<snip::InputField>();
    // The refused text stays in the field for correction, so it is cleared before the second
    // address is typed.
    field->SetText("");
    Tap("emailInputField");
    world->Scripted().Type(address);
    Tick();
    Tap("sendEmailButton");
    EXPECT_EQ(received, std::vector<std::string>{address});
    EXPECT_EQ(field->text(), "") << "the field forgets it";
    EXPECT_EQ(world->Find("accessDataHelpBox"), nullptr);
    // Saved before the scan, so that an address left in the preferences would be on disk where the
    // loop below can find it.
    snip::PlayerPrefs::Save();
    ASSERT_TRUE(std::filesystem::exists(dataDir));
    for (const snip::LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("barber.fan"), std::string::npos) << line.text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             dataDir, std::filesystem::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Files are read as raw bytes, whatever their format, and searched for the part before the
        // @ sign, so an address stored without its domain would be found too.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("barber.fan"), std::string::npos) << entry.path();
    }

    Tap("deleteMyDataButton");
    EXPECT_NE(world->Find("deleteDataHelpBox"), nullptr);
    Tap("removeDataButton");
    EXPECT_EQ(world->Find("deleteDataHelpBox"), nullptr);

    // From here on just the events of the close count. Both BtnClose calls come before the next
    // frame, so the second one meets a view that is already closing and must stay silent.
    versions.clear();
    auto* view = world->FindObjectOfType<Qorvel::CMP::PrivacySettingsView>();
    view->BtnClose();
    view->BtnClose();
    Tick();
    EXPECT_EQ(versions, std::vector<int32_t>{1}) << "one close, told as version 1";
    EXPECT_EQ(world->Find("PrivacySettingsView"), nullptr);
}

TEST_F(ConsentViewsTest, TheSettingsScreensPrivacyButtonOpensThePrivacySettingsInAConsentCountry) {
    Qorvel::CMP::RegionIdentifier::region = snip::RegionInfo::FromCode("DE");
    ASSERT_TRUE(world->GetSystem<snip::SceneManager>().LoadScene(2));
    Tick(3);
    ASSERT_NE(dynamic_cast<CmpConsent*>(world->Services().Find<IConsent>()), nullptr)
        << "the salon installs it";
    // The argument includes inactive objects, since the settings screen is not open yet when it is
    // looked up.
    SettingScreen* screen = world->FindObjectOfType<SettingScreen>(true);
    ASSERT_NE(screen, nullptr);
    screen->Open();
    Tick();
    EXPECT_TRUE(screen->ConsentButton->activeSelf());
    Tap("PrivacyBtn");
    Tick();
    EXPECT_NE(world->Find("PrivacySettingsView"), nullptr);
    EXPECT_EQ(CMP::TCData.eventStatus, "cmpuishown");

    // Elsewhere the button stays hidden and does nothing.
    Qorvel::CMP::RegionIdentifier::region = snip::RegionInfo::FromCode("US");
    // The region is static, so a new CmpConsent answers for the changed country without the scene
    // being loaded again.
    CmpConsent consent;
    EXPECT_FALSE(consent.CheckCountryForGDPR());
}

// ---- the bot ----

TEST_F(ConsentViewsTest, TheBotAcceptsOrCustomisesByFinger) {
    struct Case {
        ConsentPlay play;
        bool consentAll;
        int purposes;
        std::set<int> vendors;
        bool interest;
        const char* line;
    };
    const Case cases[] = {
        {ConsentPlay::Accept, true, 0, {}, false, "bot: consent accepted"},
        {ConsentPlay::Customise, false, 9, {597, 1301, 1697}, true, "bot: consent customised"}};
    for (const Case& c : cases) {
        // Each case starts as a first run. Without the reset, the answer stored by the accepting
        // bot would carry over into the customising one.
        CMP::ResetStatics();
        Bot bot;
        bot.consent.play = c.play;
        Open(2);
        std::vector<std::string> lines;
        // The limit of 3600 frames turns a bot that is stuck on a page into a failed assertion
        // below instead of an endless loop.
        for (int frame = 0; frame < 60 * 60 && View(); ++frame) {
            bot.Step(*world);
            Tick();
            for (std::string& l : bot.Drain()) lines.push_back(std::move(l));
        }
        // One more step without the view lets the bot notice that the screens are gone. The line
        // expected last may be written only then, so the output is drained once more.
        bot.Step(*world);
        for (std::string& l : bot.Drain()) lines.push_back(std::move(l));
        ASSERT_EQ(View(), nullptr) << "the bot got through";
        EXPECT_EQ(CMP::TCData.consentAll, c.consentAll);
        EXPECT_EQ(PurposesOn(), c.purposes);
        EXPECT_EQ(ConsentedVendors(), c.vendors);
        EXPECT_EQ(CMP::GetLegitimateInterestStatus(ToogleType::MeasureContentPerfomance, "Qorvel"),
                  c.interest);
        EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

// ---- a process ended on the screens ----

// The first run in a consent country, ended at two moments: after the choices were stored but
// before the decision (the next start asks again, and shows them), and right after the decision
// (the next start goes on, with the choices and their keys). Each restart begins from the files as
// they were at that moment; nothing written later counts.
TEST_F(ConsentViewsTest, AProcessEndedOnTheScreensLeavesTheDecisionWholeOrAsksAgain) {
    const std::filesystem::path snapshot = dataDir.string() + "-snapshot";
    // Runs inside the event handlers, in the middle of an accept or a confirm. The preferences are
    // closed before their files are copied, and the old snapshot is removed first because copy
    // fails on files that already exist.
    auto keep = [&] {
        snip::PlayerPrefs::Close();
        std::filesystem::remove_all(snapshot);
        std::filesystem::copy(dataDir, snapshot, std::filesystem::copy_options::recursive);
    };
    // The order matters: the old world goes first, so anything it writes on the way out lands in
    // the directory that is then replaced by the snapshot. The statics are reset before the new
    // world starts, so what it shows can only have come from the files. The member world is
    // replaced, and View() and the tap helpers follow it.
    auto restart = [&] {
        world.reset();
        CMP::ResetStatics();
        RestartProcess();
        std::filesystem::remove_all(dataDir);
        std::filesystem::copy(snapshot, dataDir, std::filesystem::copy_options::recursive);
        snip::WorldOptions options;
        options.seed = 12345;
        world = std::make_unique<snip::World>(options);
        InstallGame(*world);
        world->GetSystem<snip::SceneManager>().LoadScene(0);
        Tick(5);
    };
    snip::ServiceSettings::Set("region", "device_region", "DE");
    world->GetSystem<snip::SceneManager>().LoadScene(0);
    Tick(5);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(ShownPage(), 2);
    TapLink("ourPartners");
    Slide();
    Tap("ApplovinToogle");
    // Ended inside the accept, once the toggles are stored and before the decision.
    CMP::acceptAllEventHandler.Add(keep);
    Tap("acceptPartnersPageButton");
    // In the running process the accept went on to its decision after the handler had copied the
    // files. The restart discards that part, which is how a process ended halfway is played.
    restart();
    ASSERT_NE(View(), nullptr) << "not decided: asked again";
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked);
    EXPECT_FALSE(CMP::TCData.consentAll) << "the accept is part of the decision";
    EXPECT_EQ(ConsentedVendors(), std::set<int>{1301}) << "the stored choice is shown again";
    EXPECT_EQ(CMP::step, Qorvel::CMP::ConsentStep::ConsentScreens);

    // Ended as the decision is told: it was saved, with its keys, before anyone heard of it.
    CMP::AddEventListener([&](int32_t, const Qorvel::CMP::TCData& r, bool) {
        // Without this condition a later event would take a new snapshot over the one made at the
        // moment of the decision.
        if (r.eventStatus == "useractioncomplete") keep();
    });
    TapLink("customizeOptions");
    Slide();
    Tap("AllPurposesToogle");
    Tap("confirmChoisesPurposesPageButton");
    restart();
    EXPECT_EQ(View(), nullptr) << "decided: not asked again";
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
    EXPECT_EQ(PurposesOn(), 9);
    // This vendor was switched on before the first restart and not touched since, so the choice
    // has survived both restarts.
    EXPECT_EQ(ConsentedVendors(), std::set<int>{1301});
    EXPECT_EQ(snip::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents", ""),
              "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    // The character at position n stands for purpose n, counted from 1: the leading 0 is purpose
    // 1, the nine 1s are purposes 2 to 10, and the last 0 is purpose 11. The key above lists the
    // same nine purposes as pairs.
    EXPECT_EQ(snip::PlayerPrefs::GetString("IABTCF_PurposeConsents", ""), "01111111110");
    std::filesystem::remove_all(snapshot);
}

// ---- the words ----

TEST(ConsentTexts, TheShippedFileHasEveryText) {
    const ConsentTexts t =
        ReadConsentTexts(ContentRoot() / "data" / "consent.json", "content/data/consent.json");
    EXPECT_EQ(t.learnMoreTexts.size(), 18u);
    EXPECT_EQ(t.partnerRows.size(), 21u) << "the nineteen partners and the two analytics services";
}

TEST(ConsentTexts, ABrokenFileNamesTheField) {
    const std::filesystem::path shipped = ContentRoot() / "data" / "consent.json";
    std::ifstream in(shipped);
    // An ordered parse keeps the keys in the order of the shipped file, so a broken copy differs
    // from it by the one edit alone.
    const nlohmann::ordered_json good = nlohmann::ordered_json::parse(in);
    struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* message;
    };
    // The edits reach into the shipped file by index, so its order matters: welcomeLinks[1] must
    // be the ourPartners link, and partners[8] the one whose vendor id is 1697. Reordering the
    // lists there means adjusting the cases here.
    const Case cases[] = {
        {"label missing", [](auto& j) { j["labels"].erase("accept"); }, "labels.accept: missing field"},
        {"unknown page",
         [](auto& j) {
             j["pages"]["extra"] = {{"title", "x"}};
         },
         "pages.extra: unknown field"},
        {"no way to the partners", [](auto& j) { j["welcomeLinks"].erase(1); },
         "welcomeLinks: needs the link \"ourPartners\""},
        {"unknown learn-more link", [](auto& j) { j["purposes"][0]["learnMore"] = "LM_Nothing"; },
         "purposes[0].learnMore"},
        {"interest the record does not keep",
         [](auto& j) { j["purposes"][0]["legitimateInterest"] = "StoreAndAccessInformation"; },
         "purposes[0].legitimateInterest: the consent record keeps no such legitimate interest"},
        {"partner twice", [](auto& j) { j["partners"][1]["kind"] = "Adjust"; },
         "partners[1].kind: this partner is listed twice"},
        {"partner left out", [](auto& j) { j["partners"].erase(8); }, "vendor id 1697 has no toggle"},
        {"toggle with no record entry", [](auto& j) { j["partners"][2]["toogle"] = true; },
         "partners[2].toogle: this partner has no consent in the record to toggle"},
        {"unknown policy page", [](auto& j) { j["partners"][0]["policy"] = "Nobody"; }, "partners[0].policy"},
    };
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snip-consent-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        // Each case edits a new copy, so that a message can come from its own fault and not from
        // an earlier one.
        nlohmann::ordered_json j = good;
        c.edit(j);
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before it is read below.
        std::ofstream(dir / "consent.json") << j.dump(2);
        try {
            ReadConsentTexts(dir / "consent.json", "content/data/consent.json");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            // The file was read from the temporary directory, yet the error must carry the name
            // passed as the second argument, which is the one a content author knows.
            EXPECT_EQ(e.File(), "content/data/consent.json") << c.name;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace snipwell::content
