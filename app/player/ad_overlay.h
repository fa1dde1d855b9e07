#pragma once
// The ad stand-in's ads on the desktop screen, as a phone shows a real SDK's: a full-screen card
// over everything while a full-screen ad is on (it says it is a test ad and shows the format, the
// network, a countdown and a close button), and the banner in its slot at the screen's edge.
//
// While the card is up it takes the window's pointer input: the game under it hears nothing, a
// press released on the close button closes the ad (a rewarded ad closed before its countdown
// is over pays no reward), and a tap elsewhere on the card is a click on the ad. A visible banner
// takes the taps that land on it. Pointers the game already held keep reaching it until they
// lift, so none is left stuck down. Headless runs have no overlay; the ads there are played by
// the stand-in's configured player.
//
// Everything is in logical pixels (1080 x 1920, y up), the space of the game's pointer events.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/rect.h"
#include "engine/core/input.h"
#include "engine/services/ads_service.h"

namespace snipwell::player {

class AdOverlay {
  public:
    /// Logical pixels per density-independent pixel of a banner's size (a 1080-pixel-wide phone).
    static constexpr float kPixelsPerDp = 2.625f;

    /// The card's close button.
    static snip::desktop::Rect CloseButton();
    /// Where a banner of `view`'s size and position lies on the screen.
    static snip::desktop::Rect BannerSlot(const snip::BannerView& view);
    /// The countdown's whole seconds, rounded up.
    static int SecondsLeft(const snip::ShowingAd& ad);

    /// Hands the window's `events` to `game`, except those the card or a banner of `ads` (null:
    /// none) takes, as described above.
    void Route(const std::vector<snip::InputEvent>& events, snip::AdsService* ads, snip::InputQueue& game);

    /// Appends one screen pass with the banners that show an ad and, while a full-screen ad is
    /// on, the card over them; nothing when `ads` is null or nothing shows.
    static void AddPass(const snip::AdsService* ads, snip::desktop::DrawList& list);

  private:
    /// The visible banner with an ad under `p`, or null.
    static const snip::BannerView* BannerAt(const snip::AdsService& ads, snip::Vector2 p);

    /// Pointers whose press went to the game and that have not lifted yet.
    std::set<int> gameHeld;
    struct Press {
        int pointer = 0;
        bool onClose = false;
        bool onCard = false;
        /// The banner unit pressed, when the press landed on one.
        std::string banner;
    };
    /// Pointers pressed on the card or a banner, until they lift.
    std::vector<Press> overlayHeld;
};

}  // namespace snipwell::player
