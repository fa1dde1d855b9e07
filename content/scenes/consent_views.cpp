// The consent screens and the privacy settings as the build carries them ("GDPRView" and
// "PrivacySettingsView"): readable pages for the 1080 x 1920 screen, with the words of
// content/data/consent.json. Links sit on lines of their own, under the text they belong to.
#include <memory>
#include <string>

#include "consent/gdpr_view.h"
#include "consent/learn_more_page_controller.h"
#include "consent/partners_info_controller.h"
#include "consent/privacy_settings_view.h"
#include "consent/text_expander.h"
#include "consent/toogle_controller.h"
#include "content/consent_texts.h"
#include "content/scenes/scenes.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "sdk/link_handler_for_tmp_text.h"

namespace snipwell::content {
namespace {

using Qorvel::CMP::GDPRView;
using Qorvel::CMP::ToogleController;
using Qorvel::CMP::ToogleType;
using Texts = std::shared_ptr<const ConsentTexts>;

constexpr snip::Color kPage{1.0f, 0.97f, 0.93f, 1.0f};
// Shows as the frame around and between the white rows of a list, through the column's padding and
// spacing.
constexpr snip::Color kListBack{0.94f, 0.90f, 0.86f, 1.0f};
constexpr snip::Color kRow{1.0f, 1.0f, 1.0f, 1.0f};
// Serves both as the pill's starting colour and as its disabledColor, so a new toggle already
// looks off before its controller has done anything.
constexpr snip::Color kOff{0.62f, 0.60f, 0.64f, 1.0f};
// A string and not a Color, because it is spliced into rich-text tags by LinkText and handed to
// PartnersInfoController as linkColor.
constexpr const char* kLinkColour = "#BC3D52";
// The publisher's own legitimate interests.
constexpr const char* kPublisher = "Qorvel";
constexpr float kBodySize = 40.0f;
constexpr float kRowSize = 36.0f;
// Gives both the header its fixed height and the row its starting height; the column then grows
// the row when something is added below the header.
constexpr float kHeaderHeight = 124.0f;
// The pages' lowest buttons sit above a banner's slot at the bottom of the screen (the views also
// open from the salon, where the banner shows and takes the taps on it).
constexpr float kBottomRow = 255.0f;

// Nests the link, colour and underline tags around the text. Nothing is escaped, so an id must not
// hold a double quote, and markup inside the text takes effect.
std::string LinkText(const std::string& id, const std::string& text) {
    return "<link=\"" + id + "\"><color=" + kLinkColour + "><u>" + text + "</u></color></link>";
}

/// A place stretched across the parent's width (inset `side` on both sides), `height` high, its
/// centre `fromTop` below the parent's top.
UiPlace Band(float fromTop, float height, float side = 60.0f) {
    // With the anchors at both ends of the parent's top edge, the width is counted relative to the
    // parent, so -2 * side leaves `side` free at each end. Band(610, 130, 40) on a page 1080 wide
    // is 1000 wide and covers 545 to 675 below the top. Y grows upwards, hence the minus sign.
    UiPlace p;
    p.anchorMin = {0, 1};
    p.anchorMax = {1, 1};
    p.size = {-2 * side, height};
    p.position = {0, -fromTop};
    return p;
}

/// Calls `action` when `button` is clicked, while `view` lives.
void OnClickView(snip::Button* button, GDPRView* view, void (*action)(GDPRView&)) {
    // The callback keeps a handle and looks the view up at click time, so a view destroyed before
    // then turns the click into nothing. `action` is a plain function pointer: only lambdas
    // without captures can be passed, and they get the view as their argument.
    snip::Handle<GDPRView> h(view);
    button->onClick.Add([h, action] {
        if (GDPRView* v = h.Get()) action(*v);
    });
}

/// A rich text whose links raise the link event.
snip::Text* LinkedText(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       const std::string& text, float size, snip::TextAnchor alignment) {
    snip::Text* label = MakeLabel(w, parent, name, place, text, size, palette::kInk, alignment);
    label->enableWordWrapping = true;
    // The link component sits on the label's own object, so the label itself has to be hit by taps
    // for a link to be found.
    label->raycastTarget = true;
    label->gameObject()->AddComponent<Qorvel::LinkHandlerForTMPText>();
    return label;
}

// Takes the top edge of the text, where Band takes the centre: fromTop 260 with height 1000 gives
// Band(760, 1000), which covers 260 to 1260. The label is returned so that a page can fill it in
// later, as the learn-more page needs.
snip::Text* Body(snip::World& w, snip::Transform* parent, const std::string& text, float fromTop,
                 float height, float size = kBodySize) {
    snip::Text* body = MakeLabel(w, parent, "Body", Band(fromTop + height / 2, height), text, size,
                                 palette::kInk, snip::TextAnchor::UpperLeft);
    body->enableWordWrapping = true;
    body->lineSpacing = 1.1f;
    return body;
}

/// A page: an opaque panel over the whole screen with its title; hidden unless `shown`.
snip::Transform* MakePage(snip::World& w, snip::Transform* root, const std::string& name,
                          const std::string& title, bool shown, bool belowBack) {
    snip::Image* page = MakePanel(w, root, name, UiPlace::Fill(), kPage);
    snip::Transform* p = page->transform();
    // A back button covers 42 to 138 below the top, so pages that have one move the title from 150
    // to 230. The title, 150 high, then covers 155 to 305 and stays clear of it; centred at 150 it
    // would start at 75 and overlap.
    snip::Text* heading = MakeLabel(w, p, "Title", Band(belowBack ? 230 : 150, 150), "<b>" + title + "</b>",
                                    56, palette::kAccentDark);
    heading->enableWordWrapping = true;
    // The builders add their content after this call, so everything they put under a hidden page
    // is hidden with it.
    page->gameObject()->SetActive(shown);
    return p;
}

/// The page's back button, top left.
snip::Button* BackButton(snip::World& w, snip::Transform* page, const std::string& name,
                         const std::string& label) {
    return MakeButton(w, page, name, UiPlace::At({0, 1}, {240, 96}, {170, -90}), "\xE2\x80\xB9 " + label,
                      palette::kShadow);
}

/// A toggle: a pill that turns green when on, with a white knob sliding to its side.
ToogleController* MakeToogle(snip::World& w, snip::Transform* parent, const std::string& name,
                             const UiPlace& place, ToogleType kind, const std::string& vendorName,
                             bool legitimateInterest) {
    // The pill is the toggle's root: the controller sits on it and the knob is its child, so the
    // knob's offset is measured from the pill's centre. The knob starts at -kKnobX, the off side,
    // in step with the kOff colour.
    snip::Image* bg = MakePanel(w, parent, name, place, kOff, "shape:round:56");
    snip::Image* knob = MakePanel(w, bg->transform(), "Knob",
                                  UiPlace::At({0.5f, 0.5f}, {92, 92}, {-ToogleController::kKnobX, 0}),
                                  snip::Color::White(), "shape:circle");
    // Taps on the knob must pass to the pill beneath it, the object that holds the controller.
    knob->raycastTarget = false;
    auto* toogle = bg->gameObject()->AddComponent<ToogleController>();
    toogle->toogleType = kind;
    toogle->toogleBG = bg;
    // The cast is unchecked. It relies on panels being UI objects, whose transform is a
    // RectTransform.
    toogle->toogleToMove = static_cast<snip::RectTransform*>(knob->transform());
    toogle->enabledColor = palette::kGood;
    toogle->disabledColor = kOff;
    // The name is kPublisher for the publisher's own toggles and empty for the switches that cover
    // all purposes, all partners or one partner, which are told apart by their kind.
    toogle->vendorName = vendorName;
    toogle->isLegitimateInterest = legitimateInterest;
    return toogle;
}

/// A white row with a label on the left and a toggle on the right.
ToogleController* ToogleRow(snip::World& w, snip::Transform* parent, const std::string& name,
                            const UiPlace& place, const std::string& label, ToogleType kind,
                            const std::string& vendorName, bool legitimateInterest,
                            snip::Image** rowOut = nullptr) {
    snip::Image* row = MakePanel(w, parent, name, place, kRow, "shape:round:28");
    // The label stretches with the row and stops short of the toggle. For a row 1000 wide it is
    // 620 wide with its centre at 350, so it covers 40 to 660, while the toggle covers 672 to 968.
    // A wider toggle needs both label numbers changed together.
    UiPlace text;
    text.anchorMin = {0, 0};
    text.anchorMax = {1, 1};
    text.size = {-380, 0};
    text.position = {-150, 0};
    snip::Text* l =
        MakeLabel(w, row->transform(), "Label", text, label, 40, palette::kInk, snip::TextAnchor::MiddleLeft);
    l->enableWordWrapping = true;
    ToogleController* toogle =
        MakeToogle(w, row->transform(), name + "Toogle", UiPlace::At({1, 0.5f}, {296, 112}, {-180, 0}), kind,
                   vendorName, legitimateInterest);
    // The function returns the toggle, so a caller that also needs the whole row, label included,
    // gets it through this pointer; null means it is not wanted.
    if (rowOut) *rowOut = row;
    return toogle;
}

/// A scrolling list: a framed viewport that clips, holding a column that grows with its rows.
snip::RectTransform* MakeList(snip::World& w, snip::Transform* page, const std::string& name, float fromTop,
                              float height) {
    snip::Image* frame =
        MakePanel(w, page, name, Band(fromTop + height / 2, height, 40), kListBack, "shape:round:30");
    // The mask sits on the frame itself, so rows scrolled past its edges are cut off there and do
    // not draw over the title or the buttons.
    frame->gameObject()->AddComponent<snip::RectMask2D>();
    // Both the anchors and the pivot are at the top edge, so the column grows downwards and its
    // first row keeps its place when a row expands. The height of 100 is only a start; the fitter
    // below replaces it with the height the rows ask for.
    UiPlace top;
    top.anchorMin = {0, 1};
    top.anchorMax = {1, 1};
    top.pivot = {0.5f, 1};
    top.size = {0, 100};
    snip::RectTransform* content = MakeRect(w, frame->transform(), "Content", top);
    auto* column = content->gameObject()->AddComponent<snip::VerticalLayoutGroup>();
    column->padding = {16, 16, 16, 16};
    column->spacing = 12;
    // The column sets its children's sizes from their layout elements and texts. Without control
    // of the height, a row that expands would keep its old size and run over the next one.
    column->childControlWidth = true;
    column->childControlHeight = true;
    // Keeps spare height from being shared out among the rows, which would stretch short rows.
    column->childForceExpandHeight = false;
    auto* fitter = content->gameObject()->AddComponent<snip::ContentSizeFitter>();
    fitter->verticalFit = snip::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = frame->gameObject()->AddComponent<snip::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    // Stops the content at its ends, with no pull past the first or last row.
    scroll->movementType = snip::ScrollRect::MovementType::Clamped;
    scroll->content = content;
    // The framed panel is the viewport as well as the mask, so the scroll range is measured
    // against the same rectangle that clips.
    scroll->viewport = static_cast<snip::RectTransform*>(frame->transform());
    return content;
}

// Equal minimum and preferred heights keep a layout group from squeezing the object. Bare rects
// need this, since they have no text or image to ask for a height, and the column above them would
// give them none.
snip::LayoutElement* FixedHeight(snip::GameObject* g, float height) {
    auto* e = g->AddComponent<snip::LayoutElement>();
    e->minHeight = height;
    e->preferredHeight = height;
    return e;
}

/// What expanding a row adds: a text whose links work.
snip::Prefab ExpandedTextTemplate() {
    // A prefab here is a name and a function that builds the object under a given parent. The text
    // is built empty; the words belong to each row and are set on its expander as expandedText.
    return {"ExpandedText", [](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
                snip::Text* t = LinkedText(w, parent, "ExpandedText", UiPlace::At({0.5f, 0.5f}, {900, 60}),
                                           "", kRowSize, snip::TextAnchor::UpperLeft);
                t->lineSpacing = 1.15f;
                return t->gameObject();
            }};
}

/// What expanding a purpose adds: the publisher's legitimate-interest toggle, in a row.
snip::Prefab LegitimateToogleTemplate(const std::string& label) {
    // The label is captured by value because the function runs later, when the string it was made
    // from may be gone.
    return {"LegitimateToogle", [label](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
                snip::RectTransform* row =
                    MakeRect(w, parent, "LegitimateInterestRow", UiPlace::At({0.5f, 0.5f}, {900, 120}));
                FixedHeight(row->gameObject(), 120);
                // In a row 900 wide the label covers 0 to 560 and the toggle 592 to 888; -340 and
                // -170 work as a pair to keep the label's left edge at 0.
                UiPlace text;
                text.anchorMin = {0, 0};
                text.anchorMax = {1, 1};
                text.size = {-340, 0};
                text.position = {-170, 0};
                MakeLabel(w, row, "Label", text, label, kRowSize, palette::kInk,
                          snip::TextAnchor::MiddleLeft);
                // All purposes share this template, so the toggle is built with Dedault. The kind
                // that belongs to a purpose is set on its row, in legitimateToogleType.
                MakeToogle(w, row, "LegitimateInterestToogle", UiPlace::At({1, 0.5f}, {296, 112}, {-160, 0}),
                           ToogleType::Dedault, kPublisher, true);
                return row->gameObject();
            }};
}

/// What expanding a partner adds: what it receives, its privacy policy and its own legitimate
/// interest.
snip::Prefab PartnerInfoTemplate(const Texts& texts) {
    // Capturing the shared pointer keeps the texts alive for as long as any copy of the prefab
    // exists. Each partner row holds such a copy, and the function may run long after the page was
    // built.
    return {
        "PartnersInfo", [texts](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
            snip::RectTransform* box =
                MakeRect(w, parent, "PartnersInfo", UiPlace::At({0.5f, 0.5f}, {900, 200}));
            auto* column = box->gameObject()->AddComponent<snip::VerticalLayoutGroup>();
            column->spacing = 8;
            column->childControlWidth = true;
            column->childControlHeight = true;
            column->childForceExpandHeight = false;
            auto* info = box->gameObject()->AddComponent<Qorvel::CMP::PartnersInfoController>();
            // Every box gets the entries of all partners, not just its own, because one template
            // serves every row. The kind in each entry tells them apart, and the row carries its
            // own kind in legitimateToogleType.
            for (const ConsentTexts::PartnerRow& p : texts->partnerRows)
                info->partners.push_back({p.kind, p.receives, p.policy});
            info->linkColor = kLinkColour;
            snip::Text* details = MakeLabel(w, box, "PartnerDetails", UiPlace::At({0.5f, 0.5f}, {900, 60}),
                                            "", kRowSize, palette::kInk, snip::TextAnchor::UpperLeft);
            // No height is fixed for this text: it wraps and asks the column for what its words
            // need, whereas the link and the toggle row below have set heights.
            details->enableWordWrapping = true;
            info->infoText = details;
            // The link on a line of its own: where it is drawn and where it is tapped agree.
            snip::Text* link = LinkedText(w, box, "PartnerPolicyLink", UiPlace::At({0.5f, 0.5f}, {900, 60}),
                                          "", kRowSize, snip::TextAnchor::MiddleLeft);
            FixedHeight(link->gameObject(), 64);
            info->policyLinkText = link;
            snip::RectTransform* row =
                MakeRect(w, box, "LegitimateInterestRow", UiPlace::At({0.5f, 0.5f}, {900, 120}));
            FixedHeight(row->gameObject(), 120);
            UiPlace text;
            text.anchorMin = {0, 0};
            text.anchorMax = {1, 1};
            text.size = {-340, 0};
            text.position = {-170, 0};
            MakeLabel(w, row, "Label", text, texts->Label("legitimateInterest"), kRowSize, palette::kInk,
                      snip::TextAnchor::MiddleLeft);
            // The kind is the same for every partner and the name is empty here, so neither says
            // which partner the toggle belongs to.
            info->legitimateInterestToogle =
                MakeToogle(w, row, "PartnerInterestToogle", UiPlace::At({1, 0.5f}, {296, 112}, {-160, 0}),
                           ToogleType::VendorLegitimateInterest, "", true);
            // Kept beside the toggle so that the label and the toggle can be shown or hidden as
            // one.
            info->legitimateInterestRow = row->gameObject();
            return box->gameObject();
        }};
}

/// An expandable row of a list: an arrow, a title (tapping either expands) and, on the right,
/// what `right` puts there. Returns the row's expander.
Qorvel::CMP::TextExpander* ExpanderRow(snip::World& w, snip::Transform* list, const std::string& name,
                                       const std::string& title, float rightWidth) {
    snip::Image* row =
        MakePanel(w, list, name, UiPlace::At({0.5f, 0.5f}, {960, kHeaderHeight}), kRow, "shape:round:28");
    // The row is itself a column: the header comes first and whatever expanding adds goes under
    // it. As the list controls its rows' heights in turn, a taller row pushes the later ones down.
    auto* column = row->gameObject()->AddComponent<snip::VerticalLayoutGroup>();
    column->padding = {24, 24, 0, 14};
    column->spacing = 4;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    // This must stay the row's first child, since BuildPartnersPage fetches it with GetChild(0) to
    // place the partner's toggle in it. Its height is fixed so that it does not change when the
    // row expands.
    snip::RectTransform* header =
        MakeRect(w, row->transform(), "Header", UiPlace::At({0.5f, 0.5f}, {900, kHeaderHeight}));
    FixedHeight(header->gameObject(), kHeaderHeight);
    snip::Button* arrow = MakeButton(w, header, "ExpandButton", UiPlace::At({0, 0.5f}, {84, 84}, {42, 0}), "",
                                     palette::kSky, palette::kInk);
    // A chevron of two bars, pointing right; the row turns the button to point it down.
    for (float side : {1.0f, -1.0f}) {
        // Each bar is shifted 9 up or down and turned 45 degrees the opposite way, so the two
        // slope towards each other. Half a bar reaches about 11 sideways, which brings their right
        // ends together near x = 13, within about 2 of the middle; that is the tip.
        snip::Image* bar =
            MakePanel(w, arrow->transform(), "Chevron", UiPlace::At({0.5f, 0.5f}, {32, 9}, {2, 9 * side}),
                      palette::kInk, "shape:round:4");
        // The bars cover part of the button, so they let taps through to it.
        bar->raycastTarget = false;
        bar->transform()->SetLocalEulerAngles({0, 0, -45.0f * side});
    }
    // The title begins 110 from the left, past the arrow's 84, and ends rightWidth before the
    // right edge. In a header 900 wide with rightWidth 330 it is 460 wide, shifted by -110, and
    // covers 110 to 570; with 0 it runs from 110 to 900. The -8 leaves 4 free above and below.
    UiPlace text;
    text.anchorMin = {0, 0};
    text.anchorMax = {1, 1};
    text.size = {-(110 + rightWidth), -8};
    text.position = {(110 - rightWidth) / 2, 0};
    snip::Text* label =
        MakeLabel(w, header, "Title", text, title, kRowSize, palette::kInk, snip::TextAnchor::MiddleLeft);
    label->enableWordWrapping = true;
    // The title acts as a second button, so the label has to take taps. Only this button is wired
    // here; the arrow is handed to the expander as its expandButton.
    label->raycastTarget = true;
    auto* titleButton = label->gameObject()->AddComponent<snip::Button>();

    auto* expander = row->gameObject()->AddComponent<Qorvel::CMP::TextExpander>();
    expander->descriptionText = label;
    expander->expandButton = arrow;
    expander->expandedTextTemplate = ExpandedTextTemplate();
    // The title's callback goes through a handle, so a click after the expander is gone does
    // nothing.
    snip::Handle<Qorvel::CMP::TextExpander> h(expander);
    titleButton->onClick.Add([h] {
        if (Qorvel::CMP::TextExpander* e = h.Get()) e->Toggle();
    });
    return expander;
}

// The heading goes straight into the list's column, where order is position, so call this before
// adding the rows it stands over. The fixed 80 gives it space above its text, which is aligned to
// the bottom.
void SectionHeading(snip::World& w, snip::Transform* list, const std::string& text) {
    snip::Text* heading =
        MakeLabel(w, list, "Section", UiPlace::At({0.5f, 0.5f}, {900, 80}), "<b>" + text + "</b>", 38,
                  palette::kAccentDark, snip::TextAnchor::LowerLeft);
    FixedHeight(heading->gameObject(), 80);
}

/// The two buttons at the bottom of the purposes and partners pages.
void ChoiceButtons(snip::World& w, snip::Transform* page, const ConsentTexts& t,
                   snip::Handle<snip::Button>& confirm, snip::Handle<snip::Button>& accept,
                   const std::string& confirmName, const std::string& acceptName) {
    // The handles are references to the view's own fields, so assigning them is how the view gets
    // its buttons; no click is wired here. The two are 470 wide and centred at -250 and 250, which
    // leaves a gap of 30 between them.
    confirm = MakeButton(w, page, confirmName, UiPlace::At({0.5f, 0}, {470, 130}, {-250, kBottomRow}),
                         t.Label("confirm"), palette::kSky, palette::kInk);
    accept = MakeButton(w, page, acceptName, UiPlace::At({0.5f, 0}, {470, 130}, {250, kBottomRow}),
                        "<b>" + t.Label("accept") + "</b>", palette::kGood);
}

// ---- the pages ----

void BuildPersonalisePage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    snip::Transform* page = MakePage(w, root, "Page0", t.personalise.title, false, false);
    // The text covers 260 to 1260 below the top. On a page 1920 high the first button's upper edge
    // is at 1290, so raising the height by more than 30 makes them overlap.
    Body(w, page, t.personalise.body, 260, 1000);
    // EnablePage takes the index of this page, then that of the page to open. The buttons here
    // pass true when going deeper and false when going back.
    OnClickView(MakeButton(w, page, "HowDataIsUsedButton", UiPlace::At({0.5f, 0}, {700, 120}, {0, 570}),
                           t.Label("howDataIsUsed"), palette::kSky, palette::kInk),
                view, [](GDPRView& v) { v.EnablePage(0, 1, true); });
    // Buttons stored in a field of the view get no handler here, while those that only change
    // pages are wired through OnClickView and not stored.
    view->acceptPersonalizeYourExperiencePageButton = MakeButton(
        w, page, "acceptPersonalizeYourExperiencePageButton", UiPlace::At({0.5f, 0}, {700, 140}, {0, 410}),
        "<b>" + t.Label("accept") + "</b>", palette::kGood);
    OnClickView(
        MakeButton(w, page, "PersonaliseBackButton", UiPlace::At({0.5f, 0}, {500, 110}, {0, kBottomRow}),
                   t.Label("back"), palette::kShadow),
        view, [](GDPRView& v) { v.EnablePage(0, 2, false); });
    view->pages.emplace_back(page->gameObject());
}

void BuildDataUsePage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    snip::Transform* page = MakePage(w, root, "Page1", t.dataUse.title, false, true);
    view->backButton = BackButton(w, page, "backButton", t.Label("back"));
    // Starts under the title, which ends at 305 on a page with a back button, and runs down to
    // 1740.
    Body(w, page, t.dataUse.body, 340, 1400);
    view->pages.emplace_back(page->gameObject());
}

void BuildWelcomePage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    // The one page built visible. Its index must match currentPageIndex in GDPRViewTemplate, so to
    // open the view on another page, change both.
    snip::Transform* page = MakePage(w, root, "Page2", t.welcome.title, true, false);
    Body(w, page, t.welcome.body, 260, 820);
    std::string links;
    for (const ConsentTexts::Link& l : t.welcomeLinks) {
        // The break goes between links only: two links give one break, a single link none, and an
        // empty list leaves the label empty.
        if (!links.empty()) links += "\n";
        links += LinkText(l.id, l.text);
    }
    snip::Text* linkText = LinkedText(w, page, "WelcomeLinks", UiPlace::At({0.5f, 0}, {900, 360}, {0, 700}),
                                      links, 48, snip::TextAnchor::MiddleCenter);
    linkText->lineSpacing = 1.45f;
    OnClickView(MakeButton(w, page, "WhyWeAskButton", UiPlace::At({0.5f, 0}, {600, 110}, {0, 410}),
                           t.Label("whyWeAsk"), palette::kSky, palette::kInk),
                view, [](GDPRView& v) { v.EnablePage(2, 0, true); });
    view->acceptWelcomePageButton =
        MakeButton(w, page, "acceptWelcomePageButton", UiPlace::At({0.5f, 0}, {700, 140}, {0, kBottomRow}),
                   "<b>" + t.Label("accept") + "</b>", palette::kGood);
    view->pages.emplace_back(page->gameObject());
}

void BuildPurposesPage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    snip::Transform* page = MakePage(w, root, "Page3", t.purposes.title, false, true);
    view->closeAdvertisingPreferencesButton =
        BackButton(w, page, "closeAdvertisingPreferencesButton", t.Label("back"));
    Body(w, page, t.purposes.body, 330, 190, 36);
    // This switch is the only one stored in purposesToogles while the page is built. The purposes'
    // own toggles are not built with the page; they come from the template given to their rows.
    view->purposesToogles.emplace_back(ToogleRow(w, page, "AllPurposes", Band(610, 130, 40),
                                                 "<b>" + t.Label("allPurposes") + "</b>",
                                                 ToogleType::EnableAllPurposes, "", false));
    // The parts are stacked by hand. On a page 1920 high the text covers 330 to 520, the switch
    // 545 to 675, the list 690 to 1460, the two middle buttons 1470 to 1570 and the bottom pair
    // 1600 to 1730. Moving one means checking its neighbours.
    snip::RectTransform* list = MakeList(w, page, "PurposesList", 690, 770);
    const snip::Prefab toogleTemplate = LegitimateToogleTemplate(t.Label("legitimateInterest"));
    int index = 0;
    for (const ConsentTexts::PurposeRow& p : t.purposeRows) {
        // A purpose with a section text opens a new section and gets a heading above it; one with
        // an empty text falls under the heading before it.
        if (!p.section.empty()) SectionHeading(w, list, p.section);
        // The names count from Purpose1, and headings do not use up a number. Nothing sits on the
        // right of these rows, so the title gets the full width.
        Qorvel::CMP::TextExpander* row =
            ExpanderRow(w, list, "Purpose" + std::to_string(++index), p.title, 0);
        row->expandedText = p.summary;
        // The link follows the summary on a new line. A purpose without a learn-more id gets the
        // summary alone.
        if (!p.learnMore.empty()) row->expandedText += "\n" + LinkText(p.learnMore, t.Label("learnMore"));
        // These three fields go together: the flag asks for the toggle, the kind says which
        // interest it stands for, and the template builds it. Other purposes keep the expander's
        // defaults.
        if (p.hasLegitimateInterest) {
            row->isNeedToCreateLegitimateToogle = true;
            row->legitimateToogleType = p.legitimateInterest;
            row->toogleControllerTemplate = toogleTemplate;
        }
    }
    OnClickView(MakeButton(w, page, "MeasurementButton", UiPlace::At({0.5f, 0}, {470, 100}, {-250, 400}),
                           t.Label("measurement"), palette::kShadow),
                view, [](GDPRView& v) { v.EnablePage(3, 5, true); });
    view->openPartnersButton =
        MakeButton(w, page, "openPartnersButton", UiPlace::At({0.5f, 0}, {470, 100}, {250, 400}),
                   t.Label("partners"), palette::kShadow);
    ChoiceButtons(w, page, t, view->confirmChoisesPurposesPageButton, view->acceptPurposesPageButton,
                  "confirmChoisesPurposesPageButton", "acceptPurposesPageButton");
    view->pages.emplace_back(page->gameObject());
}

void BuildPartnersPage(snip::World& w, snip::Transform* root, GDPRView* view, const Texts& texts) {
    // This builder takes the shared pointer and not just a reference, because the partner template
    // below has to hold on to the texts after the function returns.
    const ConsentTexts& t = *texts;
    snip::Transform* page = MakePage(w, root, "Page4", t.partners.title, false, true);
    view->closePartnersButton = BackButton(w, page, "closePartnersButton", t.Label("back"));
    Body(w, page, t.partners.body, 330, 150, 36);
    view->partnersToogles.emplace_back(ToogleRow(w, page, "AllPartners", Band(570, 130, 40),
                                                 "<b>" + t.Label("allPartners") + "</b>",
                                                 ToogleType::EnableAllPartners, "", false));
    // There is no middle row of buttons on this page, so the list can run from 650 to 1590, which
    // is 170 more than on the purposes page, and still end above the bottom pair at 1600.
    snip::RectTransform* list = MakeList(w, page, "PartnersList", 650, 940);
    const snip::Prefab info = PartnerInfoTemplate(texts);
    for (const ConsentTexts::PartnerRow& p : t.partnerRows) {
        // Made into a std::string so that it can be joined with the literals below. The kind names
        // both the row and its toggle, so two partners of one kind would get the same object
        // names.
        const std::string kind(Qorvel::CMP::ToogleTypeName(p.kind));
        Qorvel::CMP::TextExpander* row = ExpanderRow(w, list, "Partner" + kind, "<b>" + p.name + "</b>", 330);
        row->expandedText = p.does;
        // Partner rows do not set isNeedToCreateLegitimateToogle, since their interest toggle is
        // already part of the partnersInfo template.
        row->legitimateToogleType = p.kind;
        row->partnersInfo = info;
        snip::Transform* header = row->transform()->GetChild(0);
        // Only partners that can be switched add a toggle to partnersToogles, after the switch for
        // all partners. The others show a label in the same place, and the view gets no toggle for
        // them. Both fit in the 330 kept free by the title: they cover the strip from 298 to 2
        // before the header's right edge.
        if (p.toogle) {
            view->partnersToogles.emplace_back(MakeToogle(w, header, kind + "Toogle",
                                                          UiPlace::At({1, 0.5f}, {296, 112}, {-150, 0}),
                                                          p.kind, "", false));
        } else {
            MakeLabel(w, header, "AlwaysOn", UiPlace::At({1, 0.5f}, {296, 100}, {-150, 0}),
                      t.Label("alwaysOn"), kRowSize, palette::kAccentDark);
        }
    }
    ChoiceButtons(w, page, t, view->confirmChoisesPartnersPageButton, view->acceptPartnersPageButton,
                  "confirmChoisesPartnersPageButton", "acceptPartnersPageButton");
    view->pages.emplace_back(page->gameObject());
}

void BuildMeasurementPage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    snip::Transform* page = MakePage(w, root, "Page5", t.measurement.title, false, true);
    view->advertisingAndContentMeasurementSeeMoreBackButton =
        BackButton(w, page, "advertisingAndContentMeasurementSeeMoreBackButton", t.Label("back"));
    Body(w, page, t.measurement.body, 340, 1400);
    view->pages.emplace_back(page->gameObject());
}

void BuildLearnMorePage(snip::World& w, snip::Transform* root, GDPRView* view, const ConsentTexts& t) {
    snip::Transform* page = MakePage(w, root, "Page6", t.learnMore.title, false, true);
    // The controller sits on the page's own object, and the page is also stored in view->pages, so
    // it is switched like the others.
    auto* learnMore = page->gameObject()->AddComponent<Qorvel::CMP::LearnMorePageController>();
    learnMore->backButton = BackButton(w, page, "LearnMoreBackButton", t.Label("back"));
    // Built empty: one page serves all the descriptions, which are stored on the controller
    // further down. The text ends at 1140, above the toggle row that starts at 1195.
    learnMore->descriptionText = Body(w, page, "", 340, 800);
    // ToogleRow fills this in through its last argument, so it must be called before the row is
    // used for toogleRow below.
    snip::Image* row = nullptr;
    learnMore->toogleController =
        ToogleRow(w, page, "LearnMoreToogleRow", Band(1260, 130, 40), t.Label("legitimateInterest"),
                  ToogleType::Dedault, kPublisher, false, &row);
    learnMore->toogleRow = row->gameObject();
    // The descriptions by the page's fields, in the file's words.
    auto text = [&t](const char* name) { return t.learnMoreTexts.at(name); };
    // Each name has to be a key of learnMoreTexts, spelled as there, capital letters included. The
    // compiler cannot check these strings, so a renamed field or key has to be followed here by
    // hand.
    learnMore->storeAccessInformationOnADeviceText = text("storeAccessInformationOnADeviceText");
    learnMore->useLimitedDataToSelectAdvertisingText = text("useLimitedDataToSelectAdvertisingText");
    learnMore->createProfilesForPersonalizedAdvertisingText =
        text("createProfilesForPersonalizedAdvertisingText");
    learnMore->useProfilesToSelectPersonalizedAdvertisingText =
        text("useProfilesToSelectPersonalizedAdvertisingText");
    learnMore->createProfilesToPersonalizeContent = text("createProfilesToPersonalizeContent");
    learnMore->useProfilesToSelectPersonalizedContentText =
        text("useProfilesToSelectPersonalizedContentText");
    learnMore->measureAdvertisingPerformanceText = text("measureAdvertisingPerformanceText");
    learnMore->measureContentPerformanceText = text("measureContentPerformanceText");
    learnMore->understandAudiencesThroughStatisticsText = text("understandAudiencesThroughStatisticsText");
    learnMore->DevelopAndImproveServicesText = text("DevelopAndImproveServicesText");
    learnMore->useLimitedDataToSelectContent = text("useLimitedDataToSelectContent");
    learnMore->ensureSecurityText = text("ensureSecurityText");
    learnMore->deliverAndPresentAdvertising = text("deliverAndPresentAdvertising");
    learnMore->matchAndCombineOfflineDataSources = text("matchAndCombineOfflineDataSources");
    learnMore->linkDifferentDevices = text("linkDifferentDevices");
    learnMore->identifyDevicesBasedOnInformationTransmittedAutomatically =
        text("identifyDevicesBasedOnInformationTransmittedAutomatically");
    learnMore->usePreciseGeolocationData = text("usePreciseGeolocationData");
    learnMore->activelyScanDeviceCharacteristicsForIdentification =
        text("activelyScanDeviceCharacteristicsForIdentification");
    // The page is reached in two ways: as a controller through learnMorePage and as page 6 through
    // the list of pages.
    view->learnMorePage = learnMore;
    view->pages.emplace_back(page->gameObject());
}

// ---- the privacy settings ----

/// A help box over the settings card, hidden until its button opens it.
snip::Transform* HelpBox(snip::World& w, snip::Transform* card, const std::string& name,
                         const std::string& title, const std::string& text) {
    // The box is inset by 30, so on the card of 960 by 1480 it measures 900 by 1420, and the
    // places inside it are counted from its own top. Later children draw on top, so call this
    // after the card's own buttons are made.
    snip::Image* box =
        MakePanel(w, card, name, UiPlace::Fill(30), {0.98f, 0.93f, 0.88f, 1.0f}, "shape:round:44");
    MakeLabel(w, box->transform(), "Title", Band(100, 110, 50), "<b>" + title + "</b>", 54,
              palette::kAccentDark);
    snip::Text* body = MakeLabel(w, box->transform(), "Help", Band(350, 360, 50), text, kBodySize,
                                 palette::kInk, snip::TextAnchor::UpperLeft);
    body->enableWordWrapping = true;
    // The box is hidden before the caller adds its fields and buttons, and as its children they
    // stay hidden until it is opened.
    box->gameObject()->SetActive(false);
    return box->transform();
}

}  // namespace

snip::Prefab GDPRViewTemplate(std::shared_ptr<const ConsentTexts> texts) {
    // The parent is ignored, since the view brings its own canvas with its own sorting order. The
    // captured pointer keeps the texts alive until the last copy of the prefab is gone.
    return {"GDPRView", [texts](snip::World& w, snip::Transform* /*parent*/) -> snip::GameObject* {
                // Its own canvas over every screen; the backdrop keeps what is behind from showing
                // while a page slides.
                snip::Canvas* canvas = MakeCanvas(w, "GDPRView", kGDPRViewSortingOrder);
                snip::Transform* root = canvas->transform();
                MakePanel(w, root, "Backdrop", UiPlace::Fill(), kPage);
                // Added before the pages, because the builders store their buttons, toggles and
                // pages in its fields.
                auto* view = canvas->gameObject()->AddComponent<GDPRView>();
                const ConsentTexts& t = *texts;
                // Each builder appends its page to view->pages, so the order of these calls sets
                // the indices. The EnablePage calls and the starting index use those numbers: 0 is
                // the personalise page, 2 the welcome page, 5 the measurement page. A new page
                // belongs at the end, or all those numbers must change.
                BuildPersonalisePage(w, root, view, t);
                BuildDataUsePage(w, root, view, t);
                BuildWelcomePage(w, root, view, t);
                BuildPurposesPage(w, root, view, t);
                BuildPartnersPage(w, root, view, texts);
                BuildMeasurementPage(w, root, view, t);
                BuildLearnMorePage(w, root, view, t);
                // Both indices name the welcome page, the one built visible, so the view starts
                // with no earlier page to return to.
                view->currentPageIndex = 2;
                view->previousPageIndex = 2;
                return canvas->gameObject();
            }};
}

snip::Prefab PrivacySettingsViewTemplate(std::shared_ptr<const ConsentTexts> texts) {
    return {
        "PrivacySettingsView", [texts](snip::World& w, snip::Transform* /*parent*/) -> snip::GameObject* {
            const ConsentTexts& t = *texts;
            snip::Canvas* canvas = MakeCanvas(w, "PrivacySettingsView", kPrivacySettingsViewSortingOrder);
            snip::Transform* root = canvas->transform();
            MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.7f});
            auto* view = canvas->gameObject()->AddComponent<Qorvel::CMP::PrivacySettingsView>();
            // The centre lies at 0.53 of the height, a little above the middle. On a screen 1920
            // high the card's lower edge is then about 278 from the bottom, higher than the lowest
            // buttons of the consent pages.
            snip::Image* card =
                MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.53f}, {960, 1480}), kPage, "shape:round:60");
            snip::Transform* c = card->transform();
            MakeLabel(w, c, "Title", Band(120, 120), "<b>" + t.Privacy("title") + "</b>", 64,
                      palette::kAccentDark);
            Body(w, c, t.Privacy("body"), 210, 160);
            // The pointer to member lets one loop create the four buttons and store each in its
            // own field of the view. The label is a key for t.Label, not the text shown.
            struct Entry {
                const char* name;
                const char* label;
                snip::Handle<snip::Button> Qorvel::CMP::PrivacySettingsView::*field;
                snip::Color colour;
            };
            using V = Qorvel::CMP::PrivacySettingsView;
            const Entry entries[] = {
                {"preferencesButton", "preferences", &V::preferencesButton, palette::kSky},
                {"vendorsButton", "vendors", &V::vendorsButton, palette::kSky},
                {"accessToDataButton", "accessData", &V::accessToDataButton, palette::kSky},
                {"deleteMyDataButton", "deleteData", &V::deleteMyDataButton, palette::kSky}};
            // The centres come to 480, 650, 820 and 990. The last button ends at 1055, and the
            // close button starts at 1295 on this card, which leaves room for one more entry.
            float y = 480;
            for (const Entry& e : entries) {
                // The member access in e.field binds tighter than the ->* operator, so this picks
                // the field named by the entry and needs no brackets.
                view->*e.field =
                    MakeButton(w, c, e.name, Band(y, 130, 90), t.Label(e.label), e.colour, palette::kInk);
                y += 170;
            }
            view->closeButton = MakeButton(w, c, "closeButton", UiPlace::At({0.5f, 0}, {520, 130}, {0, 120}),
                                           "<b>" + t.Label("close") + "</b>", palette::kAccent);

            // Both help boxes are made after the card's buttons, so an open box covers them, the
            // close button included.
            snip::Transform* access =
                HelpBox(w, c, "accessDataHelpBox", t.Label("accessData"), t.Privacy("accessHelp"));
            view->accessDataHelpBox = access->gameObject();
            snip::InputField* email = MakeInputField(w, access, "emailInputField", Band(640, 130, 70),
                                                     t.Privacy("emailPlaceholder"), 44);
            email->contentType = snip::InputField::ContentType::EmailAddress;
            email->characterLimit = 254;
            view->emailInputField = email;
            // The hint is built hidden, in the gap between the input field, which ends at 705, and
            // the send button, which starts at 865. The view gets its object so that it can be
            // shown.
            snip::Text* hint = MakeLabel(w, access, "EmailHint", Band(770, 100, 70), t.Privacy("emailHint"),
                                         34, palette::kBad, snip::TextAnchor::UpperLeft);
            hint->enableWordWrapping = true;
            hint->gameObject()->SetActive(false);
            view->emailHint = hint->gameObject();
            view->sendEmailButton = MakeButton(w, access, "sendEmailButton", Band(930, 130, 200),
                                               "<b>" + t.Label("send") + "</b>", palette::kGood);
            snip::Button* cancel = MakeButton(w, access, "CancelEmailButton", Band(1090, 110, 260),
                                              t.Label("cancel"), palette::kShadow);
            // Cancel needs nothing from the view, so it is wired here and not stored. It only
            // hides the box; the typed address and the state of the hint are not touched by this
            // callback. The handle is captured in place of the raw object.
            snip::Handle<snip::GameObject> accessBox = access->gameObject();
            cancel->onClick.Add([accessBox] { snip::SetActive(accessBox, false); });

            snip::Transform* remove =
                HelpBox(w, c, "deleteDataHelpBox", t.Label("deleteData"), t.Privacy("deleteHelp"));
            view->deleteDataHelpBox = remove->gameObject();
            // Takes the same place as the send button in the other box, and like it is stored in
            // the view with no click wired here.
            view->removeDataButton = MakeButton(w, remove, "removeDataButton", Band(930, 130, 200),
                                                "<b>" + t.Label("gotIt") + "</b>", palette::kGood);
            return canvas->gameObject();
        }};
}

}  // namespace snipwell::content
