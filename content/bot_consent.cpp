/*
 * Works the consent screens with one simulated finger, giving it at most one press, move or
 * release per call of Step. Step finishes a drag or tap already under way before it looks for a
 * view, then hands the page in view to Accept or Customise, which choose the next tap from what
 * the page shows at that moment. TapObject, TapLink and ScrollTowards turn the choice into a press
 * and return false when nothing was pressed. The finger's state outlives the call, so Step must
 * run again after a press for the release to happen.
 */
#include "content/bot_consent.h"

#include <algorithm>
#include <cmath>

#include "consent/gdpr_view.h"
#include "consent/learn_more_page_controller.h"
#include "consent/privacy_settings_view.h"
#include "consent/text_expander.h"
#include "consent/toogle_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace snipwell::content {
namespace {

using Qorvel::CMP::GDPRView;
using Qorvel::CMP::ToogleController;
using Qorvel::CMP::ToogleType;
using snip::Vector2;

// A person reads the page before tapping.
constexpr double kLook = 0.35;
// After a drag the list may still glide: look again once it has settled.
constexpr double kAfterDrag = 0.8;
// A drag takes these 15 moving frames plus 20 still ones, so its release comes on the 35th Step
// after the press.
constexpr int kDragMoveFrames = 15;
// Held still before the release, so the list does not fling on.
constexpr int kDragHoldFrames = 20;
constexpr float kMaxDrag = 520.0f;
// How far inside the list a target must be before it is tapped.
constexpr float kListMargin = 70.0f;

// The purpose whose legitimate interest the customising bot switches on.
constexpr const char* kInterestPurpose = "Measure content performance";
// The partners it allows.
constexpr ToogleType kPartners[] = {ToogleType::Adjust, ToogleType::Applovin, ToogleType::Unity};

// A handle that yields null gives a null object, which TapObject turns into "not tapped", so
// callers need no check of their own.
snip::GameObject* ObjectOf(const snip::Handle<snip::Button>& b) {
    snip::Button* button = b.Get();
    return button ? button->gameObject() : nullptr;
}

snip::RectTransform* RectOf(snip::GameObject& g) {
    return dynamic_cast<snip::RectTransform*>(g.transform());
}

// Returns the first entry of that kind and skips handles that yield null. A null result means the
// page has no such toggle.
ToogleController* FindToogle(const std::vector<snip::Handle<ToogleController>>& list, ToogleType kind) {
    for (const snip::Handle<ToogleController>& h : list)
        if (ToogleController* t = h.Get(); t && t->toogleType == kind) return t;
    return nullptr;
}

}  // namespace

// On false, `out` is left as it was, so a caller's default survives an unknown word.
bool ParseConsentPlay(const std::string& text, ConsentPlay& out) {
    if (text == "accept")
        out = ConsentPlay::Accept;
    else if (text == "customise")
        out = ConsentPlay::Customise;
    else
        return false;
    return true;
}

// Starts a touch and leaves its release to a later Step. ScrollTowards sets dragFrames after
// calling this, which is what makes Step treat the touch as a drag rather than a tap.
void BotConsent::Press(snip::World& world, Vector2 p) {
    world.Scripted().Press(p);
    fingerDown = true;
    fingerAt = p;
}

bool BotConsent::Step(snip::World& world, std::vector<std::string>& reports) {
    // The helpers add their report lines through this pointer, so it is set on each call before
    // any of them can run.
    out = &reports;
    const double now = world.UnscaledTimeSeconds();
    // Must come before the fingerDown test: a drag keeps fingerDown set too, and would otherwise
    // be released as a tap on its first frame.
    if (dragFrames > 0) {
        // Counts 35 down to 21 move the finger, which makes 15 steps; counts 20 down to 1 hold it
        // still, and the last of them releases it.
        if (dragFrames > kDragHoldFrames) {
            fingerAt += dragStep;
            world.Scripted().Move(fingerAt);
        }
        if (--dragFrames == 0) {
            world.Scripted().Release(fingerAt);
            fingerDown = false;
            nextLook = now + kAfterDrag;
        }
        return true;
    }
    if (fingerDown) {
        // The tap's release, on the frame after its press.
        world.Scripted().Release(fingerAt);
        fingerDown = false;
        return true;
    }
    // The screens are looked for as often as a person looks, not every frame of a level.
    if (!open && now < nextLook) return false;
    GDPRView* view = world.FindObjectOfType<GDPRView>();
    auto* privacy = world.FindObjectOfType<Qorvel::CMP::PrivacySettingsView>();
    // Kept for the next call: while it is true the early return above is skipped, so a view that
    // closes is noticed on the next free frame rather than at the next look.
    open = view || privacy;
    if (!open) {
        nextLook = now + kLook;
        // viewSeen is set by a consent view alone, so closing just the privacy settings reports
        // nothing. Clearing it here gives one line per closing.
        if (viewSeen) {
            viewSeen = false;
            reports.push_back(std::string("bot: consent ") +
                              (play == ConsentPlay::Customise && confirmed ? "customised" : "accepted"));
        }
        return false;
    }
    // Between looks the answer is still true, because the open view must keep the rest of the bot
    // idle.
    if (now < nextLook) return true;
    nextLook = now + kLook;
    // The privacy settings are closed only when no consent view exists; with both present the
    // consent view is worked first.
    if (!view) {
        TapObject(world, ObjectOf(privacy->closeButton), "closeButton");
        return true;
    }
    viewSeen = true;
    // A sliding page's buttons are moving and a completed view needs no more taps, so the bot
    // waits and looks again.
    if (view->IsSliding() || view->IsCompleted()) return true;
    if (play == ConsentPlay::Customise)
        Customise(world, *view);
    else
        Accept(world, *view);
    return true;
}

// Pages 0, 2, 3 and 4 are accepted as they stand, while 1, 5 and 6 are left by their back button.
// False means no tap was made, and the page is tried again at the next look.
bool BotConsent::Accept(snip::World& world, GDPRView& view) {
    switch (view.currentPageIndex) {
        case 0:
            return TapObject(world, ObjectOf(view.acceptPersonalizeYourExperiencePageButton),
                             "acceptPersonalizeYourExperiencePageButton");
        case 2:
            return TapObject(world, ObjectOf(view.acceptWelcomePageButton), "acceptWelcomePageButton");
        case 3:
            return TapObject(world, ObjectOf(view.acceptPurposesPageButton), "acceptPurposesPageButton");
        case 4:
            return TapObject(world, ObjectOf(view.acceptPartnersPageButton), "acceptPartnersPageButton");
        case 1:
            return TapObject(world, ObjectOf(view.backButton), "backButton");
        case 5:
            return TapObject(world, ObjectOf(view.advertisingAndContentMeasurementSeeMoreBackButton),
                             "advertisingAndContentMeasurementSeeMoreBackButton");
        case 6:
            if (auto* learnMore = view.learnMorePage.Get())
                return TapObject(world, ObjectOf(learnMore->backButton), "LearnMoreBackButton");
            return false;
        default:
            return false;
    }
}

// Makes at most one press per look and reads the toggles afresh the next time, so a tap that did
// not switch its toggle is repeated.
bool BotConsent::Customise(snip::World& world, GDPRView& view) {
    switch (view.currentPageIndex) {
        case 2:
            return TapLink(world, view, "customizeOptions");
        case 3: {
            ToogleController* all = FindToogle(view.purposesToogles, ToogleType::EnableAllPurposes);
            if (all && !all->isEnabled) return TapObject(world, all->gameObject(), "AllPurposesToogle");
            // This takes several looks: one taps the expand button, the next taps the toggle that
            // the expanded row holds, and a third finds it on and sets interestDone. The look
            // after that goes on to the partners.
            if (!interestDone) {
                for (auto* row : view.gameObject()->GetComponentsInChildren<Qorvel::CMP::TextExpander>()) {
                    snip::Text* title = row->descriptionText.Get();
                    if (!title || title->GetParsedText() != kInterestPurpose) continue;
                    snip::GameObject* target = nullptr;
                    std::string name = "ExpandButton";
                    if (!row->isExpanded) {
                        target = ObjectOf(row->expandButton);
                    } else if (snip::GameObject* made = row->currentLegitimateToogle.Get()) {
                        auto* toogle = made->GetComponentInChildren<ToogleController>();
                        if (!toogle) break;
                        if (toogle->isEnabled) {
                            interestDone = true;
                            return false;
                        }
                        target = toogle->gameObject();
                        name = "LegitimateInterestToogle";
                    }
                    if (!target) break;
                    // TapObject refuses a target that is covered or too near the list's edge, and
                    // scrolling is the answer to both. If the list cannot move either, the break
                    // below gives this purpose up.
                    if (TapObject(world, target, name)) return true;
                    if (auto* list = row->gameObject()->GetComponentInParent<snip::ScrollRect>())
                        if (ScrollTowards(world, *list, *target)) return true;
                    break;
                }
                // A purpose the page does not show cannot be chosen: go on without it.
                interestDone = true;
                return false;
            }
            return TapObject(world, ObjectOf(view.openPartnersButton), "openPartnersButton");
        }
        case 4: {
            // Each look deals with the first partner that is still off. Partners that are missing
            // or already on are passed over, so once all are settled the loop falls through to the
            // confirm button.
            for (ToogleType kind : kPartners) {
                ToogleController* toogle = FindToogle(view.partnersToogles, kind);
                if (!toogle || toogle->isEnabled) continue;
                const std::string name(Qorvel::CMP::ToogleTypeName(kind));
                if (TapObject(world, toogle->gameObject(), name + "Toogle")) return true;
                if (auto* list = toogle->gameObject()->GetComponentInParent<snip::ScrollRect>())
                    if (ScrollTowards(world, *list, *toogle->gameObject())) return true;
                // No return here: an unreachable partner is reported and the next one is tried, so
                // it cannot block the confirmation.
                out->push_back("bot: cannot reach the " + name + " toggle");
            }
            // Remembered until the view closes, when Step uses it to choose between "customised"
            // and "accepted".
            confirmed = TapObject(world, ObjectOf(view.confirmChoisesPartnersPageButton),
                                  "confirmChoisesPartnersPageButton");
            return confirmed;
        }
        default:
            // Pages off the way: back to where the choices are.
            return Accept(world, view);
    }
}

bool BotConsent::TapObject(snip::World& world, snip::GameObject* object, const std::string& name) {
    if (!object || !object->activeInHierarchy()) return false;
    snip::RectTransform* rt = RectOf(*object);
    if (!rt) return false;
    const Vector2 centre = rt->ScreenRect().center();
    // Only what is really on top under the finger can be tapped (a list clips what it hides).
    snip::GameObject* hit = world.GetSystem<snip::EventSystem>().RaycastTop(centre).gameObject.Get();
    // A hit on a child counts, since a button's label or picture may lie on top of the button
    // itself.
    if (!hit || (hit != object && !hit->transform()->IsChildOf(object->transform()))) return false;
    if (auto* list = object->GetComponentInParent<snip::ScrollRect>()) {
        snip::RectTransform* viewport = list->viewport.Get();
        if (viewport) {
            const snip::Rect v = viewport->ScreenRect();
            // For a viewport from y 400 with height 1000, centres from 470 to 1330 are accepted.
            // Outside that the caller gets false and may scroll first.
            if (centre.y < v.y + kListMargin || centre.y > v.y + v.height - kListMargin) return false;
        }
    }
    Press(world, centre);
    out->push_back("bot: tapped " + name);
    return true;
}

// Finds the link's index in the parsed text, builds a box around its glyphs and presses the
// middle. Texts without the link, or covered at that point, are skipped in favour of the next.
bool BotConsent::TapLink(snip::World& world, GDPRView& view, const std::string& id) {
    for (snip::Text* text : view.gameObject()->GetComponentsInChildren<snip::Text>()) {
        const snip::RichText& rich = text->Parsed();
        int link = -1;
        for (size_t i = 0; i < rich.links.size(); ++i)
            if (rich.links[i].id == id) link = static_cast<int>(i);
        if (link < 0) continue;
        // The middle of the link's first line, where the word surely is.
        const snip::TextLayout& layout = text->Layout();
        bool any = false;
        int line = -1;
        snip::Rect box;
        for (const snip::TextGlyph& g : layout.glyphs) {
            // A glyph knows its run and the run knows its link, which is how the link's place on
            // the screen is found.
            if (rich.runs[static_cast<size_t>(g.run)].link != link) continue;
            if (!any) {
                box = g.box;
                line = g.line;
                any = true;
            } else if (g.line == line) {
                // Only the width grows; top and height stay those of the first glyph. Glyphs on
                // later lines are left out, as a box over two lines could have its middle outside
                // the link.
                const float right = std::max(box.x + box.width, g.box.x + g.box.width);
                box.x = std::min(box.x, g.box.x);
                box.width = right - box.x;
            }
        }
        if (!any) continue;
        snip::RectTransform* rt = text->rectTransform();
        if (!rt) continue;
        const Vector2 at = rt->LocalPointToScreen(box.center());
        snip::GameObject* hit = world.GetSystem<snip::EventSystem>().RaycastTop(at).gameObject.Get();
        if (hit != text->gameObject()) continue;
        Press(world, at);
        out->push_back("bot: tapped the link " + id);
        return true;
    }
    return false;
}

// Starts one drag that brings the target towards the middle of the viewport. A far target needs
// several, one per look, as the caller measures again each time.
bool BotConsent::ScrollTowards(snip::World& world, snip::ScrollRect& list, snip::GameObject& target) {
    snip::RectTransform* viewport = list.viewport.Get();
    snip::RectTransform* rt = RectOf(target);
    if (!viewport || !rt) return false;
    const snip::Rect v = viewport->ScreenRect();
    const float y = rt->ScreenRect().center().y;
    const float middle = v.y + v.height / 2;
    // With the middle at 900 and the target at 100, the gap of 800 is cut to 520: the finger goes
    // from 640 to 1160, about 34.7 per frame.
    float by = std::clamp(middle - y, -kMaxDrag, kMaxDrag);
    // Content moves with the finger: a target below the middle needs an upward drag.
    const float position = list.verticalNormalizedPosition();
    // Position 0 is the bottom end and 1 the top. Refusing a drag past either end, or one under a
    // pixel, stops the caller from scrolling for ever.
    if ((by > 0 && position <= 0.001f) || (by < 0 && position >= 0.999f) || std::abs(by) < 1.0f) return false;
    // Starting half the distance before the middle centres the stroke on the viewport.
    const Vector2 from{v.x + 28.0f, middle - by / 2};
    Press(world, from);
    dragStep = {0.0f, by / kDragMoveFrames};
    dragFrames = kDragMoveFrames + kDragHoldFrames;
    out->push_back("bot: scrolled the list");
    return true;
}

}  // namespace snipwell::content
