#pragma once
// The bot's part in the tool unlocks, and the lines --progress prints for them.
//
// BotTools decides the bot's taps on the tools' screens: on the home screen it opens the tools
// screen once a visit while it has coins to spend and something may be for sale; there it buys
// the first coin variant it can pay for (of the waiting client's tool, if one is for sale) and
// goes back; the level-complete meter's offer is taken with its video (the sloppy bot declines
// every second one). It reads the screens as a player sees them.
//
// ToolWatch writes one line per tool action, whoever made it (the bot, a script, a player):
//   meta=tool buy set=Trimmer item=1 price=100 balance=100
//   meta=tool unlock set=Razor item=2 by=video        (a card's video)
//   meta=tool offer set=Trimmer item=2                 (the meter's offer opened)
//   meta=tool won set=Trimmer item=2                   (the offer's video watched)
//   meta=tool declined set=Trimmer item=2
//   meta=tool select set=Shampoo item=0

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "idle/idle_currency.h"

namespace snipwell {
class Client;
class ToolData;
}  // namespace snipwell

namespace snipwell::content {

class BotTools {
  public:
    explicit BotTools(bool declineEverySecondOffer = false) : declineSome(declineEverySecondOffer) {}

    /// The tap the tools want now (a button's centre and name); false when they want none.
    bool WantTap(snip::World& world, snip::Vector2& where, std::string& name);

  private:
    bool OnOffer(snip::World& world, snip::Vector2& where, std::string& name);
    bool OnToolsScreen(snip::World& world, snip::Vector2& where, std::string& name);
    bool OnHomeScreen(snip::World& world, snip::Vector2& where, std::string& name);

    bool declineSome;
    // The offer on screen: which one it is, whether this one is declined, and the taps on its
    // video button so far (a video that never comes is given up after a few).
    std::shared_ptr<ToolData> offerFor;
    bool declineThis = false;
    int offers = 0;
    int videoTaps = 0;
    // The home-screen visit the tools screen was opened for, and what was bought in it.
    snip::Handle<Client> visitFor;
    bool boughtThisVisit = false;
    // The price a coin card showed last; before the first look anything may be for sale.
    IdleCurrency lastPrice;
    bool nothingForSale = false;
};

class ToolWatch {
  public:
    /// Call after every frame.
    void Observe(snip::World& world);
    /// The lines since the last call.
    std::vector<std::string> Drain();

  private:
    struct Variant {
        std::string set;
        size_t item = 0;
        std::shared_ptr<ToolData> data;
        bool unlocked = false;
    };
    bool started = false;
    std::vector<Variant> variants;
    std::vector<std::pair<std::string, int>> selections;
    IdleCurrency balance;
    bool offerShown = false;
    std::shared_ptr<ToolData> offered;
    std::vector<std::string> lines;
};

}  // namespace snipwell::content
