#pragma once
// The bot's way through the consent screens, which are modal: while a consent view is open the
// bot works only that view, with its own finger on the real input path. It reads what the
// screen shows (the page in view, whether a page still slides, where a link or a toggle is and
// whether it is on) and taps what a player would:
//
//   accept     the start page's Accept;
//   customise  "Customise your choices", "Allow all purposes" on, one purpose's legitimate
//              interest on (Measure content performance, expanded first), Partners, the partners
//              Adjust, AppLovin and Unity on (scrolling the list to reach them), Confirm choices.
//
// An open privacy settings screen is closed. Lines of what it did go to the bot's report.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace snip {
class ScrollRect;
}  // namespace snip

namespace Qorvel::CMP {
class GDPRView;
}  // namespace Qorvel::CMP

namespace snipwell::content {

enum class ConsentPlay { Accept, Customise };

/// "accept" or "customise"; false for anything else.
bool ParseConsentPlay(const std::string& text, ConsentPlay& out);

class BotConsent {
  public:
    explicit BotConsent(ConsentPlay how = ConsentPlay::Accept) : play(how) {}

    ConsentPlay play;

    /// True while a consent view is open; then it has queued this frame's move of the finger
    /// (or waits) and the rest of the bot does nothing this frame.
    bool Step(snip::World& world, std::vector<std::string>& reports);

  private:
    /// The page's next tap for each way of playing; false when there is nothing to do yet.
    bool Accept(snip::World& world, Qorvel::CMP::GDPRView& view);
    bool Customise(snip::World& world, Qorvel::CMP::GDPRView& view);
    /// Taps the shown object `object` (by its centre) when nothing covers it.
    bool TapObject(snip::World& world, snip::GameObject* object, const std::string& name);
    /// Taps the link `id` of a shown text.
    bool TapLink(snip::World& world, Qorvel::CMP::GDPRView& view, const std::string& id);
    /// Drags `list` so that `target` comes into its view; false when it cannot move further.
    bool ScrollTowards(snip::World& world, snip::ScrollRect& list, snip::GameObject& target);

    void Press(snip::World& world, snip::Vector2 p);

    double nextLook = 0.0;
    bool fingerDown = false;
    snip::Vector2 fingerAt{0, 0};
    // A drag in progress: frames left and the step per frame.
    int dragFrames = 0;
    snip::Vector2 dragStep{0, 0};
    bool interestDone = false;
    // A consent view or the privacy settings were open at the last look.
    bool open = false;
    bool viewSeen = false;
    bool confirmed = false;
    std::vector<std::string>* out = nullptr;
};

}  // namespace snipwell::content
