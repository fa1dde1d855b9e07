/*
 * Picks the bot's taps on the tool screens and, separately, turns changes in the tools' state into
 * report lines. WantTap tries the offer, the tools screen and the home screen in that order, and
 * gives the caller a button's centre and name to tap. The home-screen step arms one look at the
 * prices, and that look decides whether the tools screen is worth opening again. ToolWatch shares
 * no state with the bot: it compares each frame with the one before, so Observe has to run every
 * frame.
 */
#include "content/bot_tools.h"

#include <cstdio>

#include "content/tool_data_file.h"
#include "engine/core/game_object.h"
#include "engine/storage/checked_number.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "game/ui_manager.h"
#include "grooming/tool_set.h"
#include "progression/tool_data_view.h"
#include "progression/tool_unlock_screen.h"
#include "progression/tools_screen.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

// Taps on an offer's video button that bring no video before the bot declines the offer.
constexpr int kVideoTries = 3;

// The centre of `t` when it is shown at full size and nothing covers it there.
bool Tappable(snip::World& world, snip::Transform* t, Vector2& centre) {
    // The scale test turns away a button not yet at full size: an x of 0.9 is refused, 1.0 passes.
    // A null `t` fails the cast and gives false.
    auto* rt = dynamic_cast<snip::RectTransform*>(t);
    if (!rt || !rt->gameObject()->activeInHierarchy() || rt->localScale().x < 0.99f) return false;
    if (auto* button = rt->gameObject()->GetComponent<snip::Button>(); button && !button->interactable)
        return false;
    centre = rt->ScreenRect().center();
    // The ray may stop at a label or picture inside the button, so a descendant counts as the
    // button.
    snip::GameObject* hit = world.GetSystem<snip::EventSystem>().RaycastTop(centre).gameObject.Get();
    return hit && (hit == rt->gameObject() || hit->transform()->IsChildOf(rt));
}

IdleCurrency Balance() {
    return DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money;
}

std::string Amount(const IdleCurrency& a) {
    char number[64];
    std::snprintf(number, sizeof number, "%.0f", a.RealValue());
    return number;
}

}  // namespace

bool BotTools::WantTap(snip::World& world, Vector2& where, std::string& name) {
    if (!UIManager::Instance) return false;
    // Each call can change counters and flags, so the short circuit matters: a later screen is
    // asked only when the earlier ones want no tap.
    return OnOffer(world, where, name) || OnToolsScreen(world, where, name) ||
           OnHomeScreen(world, where, name);
}

bool BotTools::OnOffer(snip::World& world, Vector2& where, std::string& name) {
    ToolUnlockScreen* offer = UIManager::Instance->toolUnlockScreen.Get();
    if (!offer || !offer->IsShown()) {
        offerFor = nullptr;
        return false;
    }
    if (offer->Data != offerFor) {
        offerFor = offer->Data;
        ++offers;
        // With declineSome set, offers 2, 4 and 6 are declined; the count is kept for the life of
        // the bot.
        declineThis = declineSome && offers % 2 == 0;
        videoTaps = 0;
    }
    // videoTaps counts taps handed out, so after three of them the fourth request goes to
    // NothanksBtn and stays there until another offer opens.
    if (videoTaps >= kVideoTries) declineThis = true;
    snip::Transform* button = declineThis ? offer->NothanksBtn.Get() : offer->GetItBtn.Get();
    if (!button || !Tappable(world, button, where)) return false;
    name = button->gameObject()->name;
    if (!declineThis) ++videoTaps;
    return true;
}

bool BotTools::OnToolsScreen(snip::World& world, Vector2& where, std::string& name) {
    ToolsScreen* tools = UIManager::Instance->toolsScreen.Get();
    if (!tools || !tools->IsShown()) return false;
    if (!boughtThisVisit) {
        // Set before the cards are read, so prices are looked at once a visit; a later call, also
        // the one after a purchase, goes straight to the close button.
        boughtThisVisit = true;
        const IdleCurrency balance = Balance();
        std::string wanted;
        if (GameManager* gm = GameManager::Instance.Get())
            if (Client* c = gm->currentClient.Get())
                if (const TaskDetails* task = c->CurrentTaskDetails()) wanted = task->tool.name;
        ToolDataView* best = nullptr;
        bool anyForSale = false;
        for (const snip::Handle<ToolSet>& row : tools->toolSets) {
            ToolSet* r = row.Get();
            if (!r) continue;
            for (const snip::Handle<ToolDataView>& card : r->toolDataViews) {
                ToolDataView* v = card.Get();
                snip::GameObject* coin = v ? v->CoinBtn.Get() : nullptr;
                if (!coin || !coin->activeSelf() || !v->tCoins) continue;
                anyForSale = true;
                const auto price = snip::TextNumber<int64_t>(v->tCoins->text, 0);
                if (!price) continue;
                // Ends as the last readable price, affordable or not: cards at 100 and then 300
                // leave 300, the amount OnHomeScreen waits for before the next visit.
                lastPrice = IdleCurrency(*price);
                if (!CanPay(balance, lastPrice)) continue;
                // The first affordable card is kept unless it belongs to another set than the
                // wanted one; then the first affordable card of the wanted set replaces it.
                if (!best || (r->ToolSetName == wanted && best->Data->ToolSetName != wanted)) best = v;
            }
        }
        nothingForSale = !anyForSale;
        if (best && Tappable(world, best->transform(), where)) {
            name = best->gameObject()->name;
            return true;
        }
    }
    snip::Transform* close = tools->transform()->Find("ToolsCloseBtn");
    if (!close || !Tappable(world, close, where)) return false;
    name = close->gameObject()->name;
    return true;
}

bool BotTools::OnHomeScreen(snip::World& world, Vector2& where, std::string& name) {
    MainScreen* home = UIManager::Instance->mainScreen.Get();
    GameManager* gm = GameManager::Instance.Get();
    Client* client = gm ? gm->currentClient.Get() : nullptr;
    snip::Canvas* canvas = home ? home->canvas.Get() : nullptr;
    snip::GameObject* button = home ? home->ToolBtn.Get() : nullptr;
    if (!client || !canvas || !canvas->IsShown() || !button || client->State() != LevelState::Waiting)
        return false;
    // One look a visit, and only with the coins for what was on sale last time.
    if (visitFor.Get() == client || nothingForSale || !CanPay(Balance(), lastPrice)) return false;
    if (!Tappable(world, button->transform(), where)) return false;
    // Recorded only once the button can be tapped, so a covered button does not use up the
    // client's visit.
    visitFor = client;
    boughtThisVisit = false;
    name = button->name;
    return true;
}

// ---- ToolWatch ----

void ToolWatch::Observe(snip::World&) {
    // The live records are the salon's: its cards load them.
    UIManager* ui = UIManager::Instance.Get();
    if (!GameManager::Instance || !ui) return;
    const IdleCurrency now = Balance();
    // The first frame only takes a baseline, so tools already unlocked produce no lines.
    if (!started) {
        started = true;
        for (const ToolSetRow& row : InstalledToolCatalog()->sets) {
            for (size_t k = 0; k < row.variants.size(); ++k) {
                std::shared_ptr<ToolData> data = DataAssets::Get<ToolData>(row.variants[k]);
                variants.push_back({row.ToolSetName, k, data, data->MyData.IsUnlock});
            }
            selections.emplace_back(row.ToolSetName,
                                    snip::PlayerPrefs::GetInt(row.ToolSetName + "_item", 0));
        }
        balance = now;
        return;
    }
    ToolUnlockScreen* offer = ui->toolUnlockScreen.Get();
    const bool shown = offer && offer->IsShown();
    auto name = [](const Variant& v) { return "set=" + v.set + " item=" + std::to_string(v.item); };
    // Matches by object, not by name: the offer has to hold the same ToolData instance the catalog
    // loaded, or no line is written.
    auto variantOf = [this](const std::shared_ptr<ToolData>& d) -> const Variant* {
        for (const Variant& v : variants)
            if (v.data == d) return &v;
        return nullptr;
    };
    if (shown && !offerShown && offer->Data) {
        offered = offer->Data;
        if (const Variant* v = variantOf(offered)) lines.push_back("meta=tool offer " + name(*v));
    }

    std::vector<std::string> changedSets;
    for (Variant& v : variants) {
        if (v.unlocked || !v.data->MyData.IsUnlock) continue;
        v.unlocked = true;
        changedSets.push_back(v.set);
        // The cause is inferred. A balance that fell since the last frame means coins: 200 before
        // and 100 now gives price=100 balance=100. Otherwise offerShown, still last frame's value,
        // tells a win from a card's video even if the offer closed on this frame.
        if (now < balance)
            lines.push_back("meta=tool buy " + name(v) + " price=" + Amount(balance - now) +
                            " balance=" + Amount(now));
        else if (offerShown && v.data == offered)
            lines.push_back("meta=tool won " + name(v));
        else
            lines.push_back("meta=tool unlock " + name(v) + " by=video");
    }
    if (offerShown && !shown && offered && !offered->MyData.IsUnlock)
        if (const Variant* v = variantOf(offered)) lines.push_back("meta=tool declined " + name(*v));

    for (auto& [set, item] : selections) {
        const int stored = snip::PlayerPrefs::GetInt(set + "_item", 0);
        if (stored == item) continue;
        item = stored;
        // An unlock selects what it unlocked; its line says so.
        bool unlockedHere = false;
        for (const std::string& s : changedSets) unlockedHere = unlockedHere || s == set;
        if (!unlockedHere) lines.push_back("meta=tool select set=" + set + " item=" + std::to_string(stored));
    }
    // Updated last, since the comparisons above need the previous frame's values.
    offerShown = shown;
    balance = now;
}

std::vector<std::string> ToolWatch::Drain() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
}

}  // namespace snipwell::content
