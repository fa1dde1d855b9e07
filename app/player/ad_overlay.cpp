/*
 * Draws test ads over the game and decides which input events still reach the game while they
 * show. AddPass builds one pass from quads and labels, banners first and the full-screen card
 * last, so the card lies on top. Route tests pointers against the same rectangles the drawing
 * uses. It remembers which side took each press, so a release is handled by that side even if an
 * ad opens or closes in between.
 */
#include "app/player/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace snipwell::player {
namespace dk = snip::desktop;
using snip::Color;
using snip::InputEvent;

namespace {

constexpr float kScreenWidth = 1080.0f;
constexpr float kScreenHeight = 1920.0f;

const dk::Rect kScreen{0.0f, 0.0f, kScreenWidth, kScreenHeight};
// With y pointing up, a rect's y is its bottom edge: the card spans 500 to 1420 and the close
// button 540 to 660. The button lies inside the card, so hit tests for the card have to exclude
// it.
const dk::Rect kCard{90.0f, 500.0f, 900.0f, 920.0f};
const dk::Rect kClose{240.0f, 540.0f, 600.0f, 120.0f};

const Color kBackdrop{0.06f, 0.06f, 0.09f, 1.0f};
const Color kCardColour{0.97f, 0.97f, 0.98f, 1.0f};
const Color kBadge{0.99f, 0.78f, 0.18f, 1.0f};
const Color kInk{0.12f, 0.12f, 0.15f, 1.0f};
const Color kMuted{0.38f, 0.39f, 0.45f, 1.0f};
const Color kDisc{0.20f, 0.45f, 0.85f, 1.0f};
const Color kEarned{0.18f, 0.62f, 0.35f, 1.0f};
const Color kCloseColour{0.15f, 0.15f, 0.19f, 1.0f};
const Color kForfeit{0.78f, 0.24f, 0.24f, 1.0f};

// Commands are painted in the order they are added, so a background must be added before the label
// on it.
void Quad(dk::UiPass& pass, dk::Rect rect, Color colour, float corner = 0.0f) {
    dk::UiQuad q;
    q.rect = rect;
    q.color = colour;
    q.cornerRadius = corner;
    pass.commands.emplace_back(q);
}

void Label(dk::UiPass& pass, dk::Rect rect, std::string text, float size, Color colour, bool bold = false,
           dk::TextAnchor anchor = dk::TextAnchor::MiddleCenter) {
    dk::UiText t;
    t.rect = rect;
    t.style.alignment = anchor;
    dk::TextSpan s;
    s.text = std::move(text);
    s.size = size;
    s.color = colour;
    s.bold = bold;
    t.spans.push_back(std::move(s));
    pass.commands.emplace_back(std::move(t));
}

std::string NetworkOf(const snip::AdInfo& info) {
    return info.networkName.empty() ? std::string("unknown network") : info.networkName;
}

void DrawCard(const snip::ShowingAd& ad, dk::UiPass& pass) {
    const bool rewarded = ad.format == snip::AdFormat::Rewarded;
    // The ad covers the whole game, as a full-screen ad activity does.
    Quad(pass, kScreen, kBackdrop);
    Quad(pass, kCard, kCardColour, 48.0f);
    const float left = kCard.x + 50.0f, width = kCard.width - 100.0f, top = kCard.Top();

    // A corner radius of half the height, 33 of 66, rounds the ends fully into a pill.
    Quad(pass, {left, top - 110.0f, 250.0f, 66.0f}, kBadge, 33.0f);
    Label(pass, {left, top - 110.0f, 250.0f, 66.0f}, "Test ad", 36.0f, kInk, true);
    Label(pass, {left, top - 250.0f, width, 110.0f}, rewarded ? "Rewarded video" : "Interstitial", 76.0f,
          kInk, true, dk::TextAnchor::MiddleLeft);
    Label(pass, {left, top - 330.0f, width, 70.0f}, "Network: " + NetworkOf(ad.info), 44.0f, kMuted, false,
          dk::TextAnchor::MiddleLeft);

    // The countdown: whole seconds left in a disc, or a tick once a rewarded ad has paid.
    const bool earned = rewarded && ad.rewardGranted;
    const float radius = 110.0f;
    // Heights are measured down from the card's top at 1420, which puts the centre at 910 and the
    // disc from 800 to 1020. The caption below takes 685 to 765, just clear of the close button's
    // top at 660.
    const snip::Vector2 centre{kScreenWidth * 0.5f, top - 510.0f};
    // A square whose corner radius is half its side is drawn as a circle.
    Quad(pass, {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius}, earned ? kEarned : kDisc,
         radius);
    const std::string count = earned ? "\u2713" : std::to_string(AdOverlay::SecondsLeft(ad));
    Label(pass, {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius}, count, 100.0f,
          Color::White(), true);
    std::string caption;
    if (!rewarded)
        caption = "Close it any time";
    else if (earned)
        caption = "Reward earned";
    else
        caption = "Reward in " + std::to_string(AdOverlay::SecondsLeft(ad)) + " s";
    Label(pass, {left, centre.y - radius - 115.0f, width, 80.0f}, caption, 48.0f, kInk, true);

    // An interstitial has nothing to lose, so only a rewarded ad that has not paid yet gets the
    // red button and the warning.
    const bool forfeits = rewarded && !earned;
    Quad(pass, kClose, forfeits ? kForfeit : kCloseColour, kClose.height * 0.5f);
    Label(pass, kClose, forfeits ? "Close (no reward)" : "Close", 52.0f, Color::White(), true);
}

// The view's ad is dereferenced for the network name, so only banners that have one may be passed
// in.
void DrawBanner(const snip::BannerView& view, dk::UiPass& pass) {
    const dk::Rect slot = AdOverlay::BannerSlot(view);
    // A fully transparent background counts as none and is replaced by black.
    Quad(pass, slot, view.backgroundColor.a > 0.0f ? view.backgroundColor : Color::Black());
    // Inset, badge and text shrink with a low banner. A slot 131.25 high gets the full inset of 8
    // and badge of 56, while one 40 high gets an inset of 4 and a badge of 12.
    const float inset = std::min(8.0f, slot.height * 0.1f);
    const dk::Rect inner{slot.x + inset, slot.y + inset, slot.width - 2.0f * inset,
                         slot.height - 2.0f * inset};
    Quad(pass, inner, kCardColour, 10.0f);
    const float badge = std::min(56.0f, inner.height - 20.0f);
    const dk::Rect ad{inner.x + 16.0f, inner.y + (inner.height - badge) * 0.5f, 80.0f, badge};
    Quad(pass, ad, kBadge, 8.0f);
    Label(pass, ad, "Ad", badge * 0.55f, kInk, true);
    // The 36 taken off the width is the gap of 20 before the text plus a margin of 16 after it.
    Label(pass, {ad.Right() + 20.0f, inner.y, inner.Right() - ad.Right() - 36.0f, inner.height},
          "Test banner \u00b7 " + NetworkOf(*view.ad), std::min(38.0f, inner.height * 0.4f), kInk, false,
          dk::TextAnchor::MiddleLeft);
}

}  // namespace

dk::Rect AdOverlay::CloseButton() {
    return kClose;
}

dk::Rect AdOverlay::BannerSlot(const snip::BannerView& view) {
    const float w = static_cast<float>(view.width) * kPixelsPerDp;
    const float h = static_cast<float>(view.height) * kPixelsPerDp;
    // Both axes start centred and each switch moves one of them, so a position that names no edge
    // on an axis stays centred there. A 320 x 50 banner becomes 840 x 131.25 pixels: centred it
    // has x = 120, and at the top right it lies at x = 240, y = 1788.75.
    float x = (kScreenWidth - w) * 0.5f, y = (kScreenHeight - h) * 0.5f;
    switch (view.position) {
        case snip::BannerPosition::TopLeft:
        case snip::BannerPosition::CenterLeft:
        case snip::BannerPosition::BottomLeft:
            x = 0.0f;
            break;
        case snip::BannerPosition::TopRight:
        case snip::BannerPosition::CenterRight:
        case snip::BannerPosition::BottomRight:
            x = kScreenWidth - w;
            break;
        default:
            break;
    }
    switch (view.position) {
        case snip::BannerPosition::TopLeft:
        case snip::BannerPosition::TopCenter:
        case snip::BannerPosition::TopRight:
            y = kScreenHeight - h;
            break;
        case snip::BannerPosition::BottomLeft:
        case snip::BannerPosition::BottomCenter:
        case snip::BannerPosition::BottomRight:
            y = 0.0f;
            break;
        default:
            break;
    }
    return {x, y, w, h};
}

int AdOverlay::SecondsLeft(const snip::ShowingAd& ad) {
    // With 3.2 s left this gives 4. The tiny amount taken off keeps rounding noise just above 3
    // from showing as 4.
    return static_cast<int>(std::ceil(ad.Remaining() - 1e-9));
}

const snip::BannerView* AdOverlay::BannerAt(const snip::AdsService& ads, snip::Vector2 p) {
    for (const snip::BannerView* view : ads.ShownBanners())
        if (BannerSlot(*view).Contains(p)) return view;
    return nullptr;
}

void AdOverlay::Route(const std::vector<InputEvent>& events, snip::AdsService* ads, snip::InputQueue& game) {
    for (const InputEvent& e : events) {
        // Asked again for each event, since a close or click handled earlier in the same batch can
        // change which ad is showing.
        const snip::ShowingAd* ad = ads ? ads->CurrentAd() : nullptr;
        auto press = std::find_if(overlayHeld.begin(), overlayHeld.end(),
                                  [&](const Press& p) { return p.pointer == e.pointerId; });
        const bool overlayHolds = press != overlayHeld.end();
        const bool gameHolds = gameHeld.count(e.pointerId) != 0;
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: {
                // A repeated press of a pointer that is still held is dropped, so a pointer never
                // belongs to both sides.
                if (overlayHolds || gameHolds) break;
                if (ad) {
                    Press p;
                    p.pointer = e.pointerId;
                    // At most one of the two flags is set. A press on the backdrop sets neither
                    // but is still recorded, so its later moves and release are kept from the
                    // game.
                    p.onClose = kClose.Contains(e.position);
                    p.onCard = !p.onClose && kCard.Contains(e.position);
                    overlayHeld.push_back(p);
                } else if (const snip::BannerView* banner = ads ? BannerAt(*ads, e.position) : nullptr) {
                    Press p;
                    p.pointer = e.pointerId;
                    // The unit's name is stored instead of the view's address, because the shown
                    // banners may change before the finger lifts.
                    p.banner = banner->adUnitIdentifier;
                    overlayHeld.push_back(p);
                } else {
                    gameHeld.insert(e.pointerId);
                    game.Push(e);
                }
                break;
            }
            // Moves of a pointer the overlay holds are swallowed even after the ad has gone. With
            // no card up, moves of a pointer nobody holds pass through to the game.
            case InputEvent::Kind::PointerMove:
                // Under the card the game sees no finger move, not even one it already held.
                if (!overlayHolds && !ad) game.Push(e);
                break;
            case InputEvent::Kind::PointerUp:
                // The game gets the release of its own press even under a card. A release that
                // neither side holds is dropped.
                if (gameHolds) {
                    gameHeld.erase(e.pointerId);
                    game.Push(e);
                } else if (overlayHolds) {
                    // Copied first, because erasing the entry invalidates the iterator.
                    const Press p = *press;
                    overlayHeld.erase(press);
                    // Press and release must both land on the button, so sliding off it before
                    // lifting cancels the close.
                    if (ad && p.onClose && kClose.Contains(e.position)) {
                        ads->Close();
                    } else if (ad && p.onCard && kCard.Contains(e.position) && !kClose.Contains(e.position)) {
                        ads->Click();
                    } else if (!ad && ads && !p.banner.empty()) {
                        // Looked up again where the finger lifted: the click counts only if the
                        // same unit is there and no full-screen ad has opened meanwhile.
                        const snip::BannerView* banner = BannerAt(*ads, e.position);
                        if (banner && banner->adUnitIdentifier == p.banner) ads->ClickBanner(p.banner);
                    }
                }
                break;
            case InputEvent::Kind::Scroll:
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyRepeat:
            case InputEvent::Kind::Text:
                // Under the card nothing is typed into the game's fields either.
                if (!ad) game.Push(e);
                break;
            case InputEvent::Kind::KeyUp:
                // A key the game saw go down must come up for it too; an extra release is harmless.
                game.Push(e);
                break;
        }
    }
}

void AdOverlay::AddPass(const snip::AdsService* ads, dk::DrawList& list) {
    if (!ads) return;
    dk::UiPass pass;
    // Banners are added even under a card; its opaque backdrop fills the screen and hides them.
    for (const snip::BannerView* view : ads->ShownBanners()) DrawBanner(*view, pass);
    if (const snip::ShowingAd* ad = ads->CurrentAd()) DrawCard(*ad, pass);
    if (!pass.commands.empty()) list.overlays.push_back(std::move(pass));
}

}  // namespace snipwell::player
