/*
 * Decides, one frame at a time, what a bot's finger should do about decorating the salon, and
 * separately records decorations that gained levels. DecorBot::Step asks whether the decoration
 * screen is open and passes control to InView or AtHome; both return a DecorFinger for the caller
 * to carry out and touch no input themselves. They share nextLook, which spaces out decisions,
 * while strokeFrame carries a swipe across calls. DecorWatch works from the saved levels instead:
 * Observe compares them with those it last saw, and Drain hands out the resulting lines.
 */
#include "content/bot_decor.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/world_anchor.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/game_data.h"
#include "game/main_screen.h"
#include "progression/decor_items.h"
#include "progression/decor_screen.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

// The logical screen.
constexpr float kScreenW = 1080.0f;
constexpr float kScreenH = 1920.0f;

bool Shown(const snip::Handle<snip::GameObject>& g) {
    const snip::GameObject* o = g.Get();
    return o && o->activeInHierarchy();
}

/// The centre of `g` on the screen when it is the topmost thing there (or under it).
std::optional<Vector2> TopmostCentre(snip::World& world, snip::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return std::nullopt;
    auto* rect = dynamic_cast<snip::RectTransform*>(g->transform());
    if (!rect) return std::nullopt;
    const Vector2 centre = rect->ScreenRect().center();
    snip::GameObject* hit = world.GetSystem<snip::EventSystem>().RaycastTop(centre).gameObject.Get();
    // A hit on a child of `g` still counts as `g`; anything else on top means a tap would land
    // elsewhere.
    if (!hit || (hit != g && !hit->transform()->IsChildOf(g->transform()))) return std::nullopt;
    return centre;
}

// The bot looks every frame, so it reaches the screens through the game's own references
// rather than a search of the whole world.

DecorScreen* OpenScreen(snip::World& world) {
    // The service may be absent or of another type, and either gives null here. An active object
    // is not enough: its canvas must be shown as well.
    auto* s = dynamic_cast<DecorScreen*>(world.Services().Find<IDecorations>());
    if (!s || !s->gameObject()->activeInHierarchy()) return nullptr;
    snip::Canvas* c = s->canvas.Get();
    return c && c->IsShown() ? s : nullptr;
}

/// The salon's home screen, active or not; null outside the salon.
MainScreen* HomeScreen() {
    GameManager* gm = GameManager::Instance.Get();
    snip::Behaviour* canvas = gm ? gm->mainScreenCanvas.Get() : nullptr;
    return canvas ? canvas->gameObject()->GetComponent<MainScreen>() : nullptr;
}

/// The salon's decorations on active objects, in the home screen's order; searched for in a
/// salon without a home screen.
std::vector<DecorItems*> ActiveDecorations(snip::World& world) {
    MainScreen* home = HomeScreen();
    // This fallback searches the whole world, unlike the usual path through the home screen's own
    // list.
    if (!home) return world.FindObjectsOfType<DecorItems>();
    std::vector<DecorItems*> out;
    for (const snip::Handle<snip::Behaviour>& d : home->decorDatas)
        if (auto* item = dynamic_cast<DecorItems*>(d.Get()); item && item->gameObject()->activeInHierarchy())
            out.push_back(item);
    return out;
}

IdleCurrency Balance() {
    return DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money;
}

/// The price button of a decoration's tag, when the tag is in sight.
snip::GameObject* TagButton(const DecorItems& item) {
    snip::GameObject* tag = item.Tag.Get();
    // The price button is the tag's second child, so a tag with fewer than two children has none
    // to offer.
    if (!tag || !tag->activeInHierarchy() || tag->transform()->childCount() < 2) return nullptr;
    // A tag without an anchor is taken as in sight; one with an anchor must also be visible
    // through it.
    if (const auto* anchor = tag->GetComponent<snip::WorldAnchor>(); anchor && !anchor->isVisible()) return nullptr;
    return tag->transform()->GetChild(1)->gameObject();
}

/// A money step the balance covers.
bool Affordable(const DecorItems& item) {
    const std::optional<int32_t> price = item.NextPrice();
    // No next price means nothing to buy with money, and a negative price is the kind DecorWatch
    // prints as "video". Both are left out.
    return price && *price >= 0 && CanPay(Balance(), IdleCurrency(*price));
}

}  // namespace

// Call once per frame, as a swipe advances by one step per call. `fingerDown` tells whether the
// finger is still pressed from earlier.
DecorFinger DecorBot::Step(snip::World& world, bool fingerDown) {
    const double now = world.UnscaledTimeSeconds();
    if (OpenScreen(world)) {
        // Runs once on each opening: the stroke allowance starts afresh and the first look is
        // delayed by kLook.
        if (!inView) {
            inView = true;
            viewSince = now;
            nextLook = now + kLook;
            strokes = 0;
            strokeFrame = -1;
            ++visits;
        }
        return InView(world, now, fingerDown);
    }
    inView = false;
    strokeFrame = -1;
    return AtHome(world, now);
}

DecorFinger DecorBot::AtHome(snip::World& world, double now) {
    MainScreen* home = HomeScreen();
    if (home && !home->gameObject()->activeInHierarchy()) home = nullptr;
    if (!home || !home->canvas || !home->canvas->IsShown()) {
        homeSince = -1.0;
        return {};
    }
    const int32_t level = home->Data ? home->Data->MyData.Client : 0;
    // One visit per level: after a tap on the decorate button this stays true until the client
    // number changes.
    if (level == visitedLevel) return {};
    if (homeSince < 0.0) homeSince = now;
    // A player lets the buttons finish appearing before choosing between play and decorating.
    const snip::GameObject* decorate = home->DecorateBtnGO.Get();
    // Wait holds the bot back while the button is shown but not yet tappable. After kSettle the
    // empty answer is returned instead, so a button that stays untappable cannot hold things up
    // for good.
    if (decorate && decorate->activeInHierarchy() && !home->IsCanTap && now - homeSince < kSettle)
        return {DecorFinger::Kind::Wait, {0, 0}, ""};
    if (now < nextLook || !home->IsCanTap) return {};
    // The game's own cues: the first decoration hint, or the hand pointing at the button.
    if (!Shown(home->DT0) && !Shown(home->HandOnDecorBtn)) return {};
    const std::optional<Vector2> at = TopmostCentre(world, home->DecorateBtnGO.Get());
    if (!at) return {};
    // Recorded only once a tap point is found, so a covered button does not use up this level's
    // visit.
    visitedLevel = level;
    nextLook = now + kLook;
    return {DecorFinger::Kind::Tap, *at, "bot: tapped DecorateBtn"};
}

DecorFinger DecorBot::InView(snip::World& world, double now, bool fingerDown) {
    // A swipe in progress goes on frame by frame.
    if (strokeFrame >= 0) {
        // The press was frame 0, so a kStrokeFrames of 10 would give nine moves and then the
        // release.
        if (++strokeFrame >= kStrokeFrames) {
            strokeFrame = -1;
            nextLook = now + kLook;
            return {DecorFinger::Kind::Up, strokeAt, ""};
        }
        strokeAt.x += kStrokePixels;
        return {DecorFinger::Kind::Move, strokeAt, ""};
    }
    if (fingerDown) return {DecorFinger::Kind::Up, strokeAt, ""};
    if (now < nextLook) return {DecorFinger::Kind::Wait, {0, 0}, ""};
    nextLook = now + kLook;
    DecorScreen* screen = OpenScreen(world);
    // While the swipe tutorial runs the bot just waits; it makes no swipe for it.
    if (!screen || screen->IsSwipeTut) return {DecorFinger::Kind::Wait, {0, 0}, ""};

    std::vector<DecorItems*> items = ActiveDecorations(world);
    if (screen->IsFirstTutorialShown()) {
        // The hint asks for the sofa: its tag, or the sofa itself when the tag is out of sight.
        for (DecorItems* item : items) {
            // During the hint this item alone is considered, and its price is not compared with
            // the balance. If its tag cannot be tapped, the bot waits and tries again at the next
            // look.
            if (!item->Data || item->Data->decorName != DecorItems::kHintedDecor) continue;
            if (snip::GameObject* button = TagButton(*item))
                if (std::optional<Vector2> at = TopmostCentre(world, button)) {
                    ++priceTaps;
                    nextLook = now + kAfterPurchase;
                    return {DecorFinger::Kind::Tap, *at, "bot: decorates " + item->Data->decorName};
                }
        }
        return {DecorFinger::Kind::Wait, {0, 0}, ""};
    }

    // The cheapest tag in sight that the balance covers.
    DecorItems* best = nullptr;
    Vector2 bestAt{0, 0};
    int32_t bestPrice = std::numeric_limits<int32_t>::max();
    bool anyAffordable = false;
    for (DecorItems* item : items) {
        if (!Affordable(*item)) continue;
        anyAffordable = true;
        snip::GameObject* button = TagButton(*item);
        const std::optional<Vector2> at = button ? TopmostCentre(world, button) : std::nullopt;
        // With a balance of 500 and prices 300, 200 and 800, the 200 wins; if its tag is hidden,
        // the 300 does. On equal prices the earlier item stays. NextPrice holds a value here
        // because Affordable has checked it.
        if (at && *item->NextPrice() < bestPrice) {
            best = item;
            bestAt = *at;
            bestPrice = *item->NextPrice();
        }
    }
    if (best) {
        ++priceTaps;
        nextLook = now + kAfterPurchase;
        return {DecorFinger::Kind::Tap, bestAt, "bot: decorates " + best->Data->decorName};
    }
    // Reached when no affordable tag can be tapped. kMaxStrokes bounds the search, after which the
    // bot leaves the screen.
    if (anyAffordable && strokes < kMaxStrokes) {
        // Look around: a stroke to the right, started where no button or tag is.
        ++strokes;
        snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
        // The start is at x 216, and the heights tried in turn are 1056, 768, 1344 and 576. If all
        // are blocked, the code goes on to the exit buttons in the same look.
        for (float y : {0.55f, 0.4f, 0.7f, 0.3f}) {
            const Vector2 start{0.2f * kScreenW, y * kScreenH};
            bool clear = true;
            // Probes the whole path at 60 pixel steps, since a stroke that crosses a button or tag
            // could act on it instead of turning the view.
            for (float dx = 0.0f; dx <= kStrokeFrames * kStrokePixels && clear; dx += 60.0f)
                clear = !events.RaycastTop({start.x + dx, start.y}).gameObject.Get();
            if (!clear) continue;
            strokeAt = start;
            strokeFrame = 0;
            return {DecorFinger::Kind::Down, strokeAt, ""};
        }
    }
    // Continue is preferred; Back is used when Continue is missing, hidden or covered.
    for (const snip::Handle<snip::GameObject>* exit : {&screen->ContinueBtnGO, &screen->BackBtnGO})
        if (std::optional<Vector2> at = TopmostCentre(world, exit->Get()))
            return {DecorFinger::Kind::Tap, *at, "bot: tapped " + exit->Get()->name};
    return {DecorFinger::Kind::Wait, {0, 0}, ""};
}

// ---- DecorWatch ----

std::string DecorWatch::Line(const DecorBought& b) {
    char buf[256];
    const double real = b.balance.RealValue();
    IdleCurrency shown = b.balance;
    const std::string balance = std::fabs(real) < 1e21 ? std::to_string(static_cast<long long>(std::llround(real)))
                                                        : shown.ToShortString("#.##");
    const std::string price = b.price < 0 ? std::string("video") : std::to_string(b.price);
    std::snprintf(buf, sizeof buf, "meta=decor item=%s level=%d price=%s balance=%s", b.item.c_str(),
                  static_cast<int>(b.level), price.c_str(), balance.c_str());
    return buf;
}

// Needs regular calls: several levels gained between two calls all get the balance at the time of
// the later one.
void DecorWatch::Observe(snip::World& world) {
    for (DecorItems* item : ActiveDecorations(world)) {
        // Data not yet loaded must not become the baseline, or the levels loaded later would look
        // like purchases.
        if (!item->IsLoaded() || !item->Data) continue;
        const DecorData& data = *item->Data;
        Seen* s = nullptr;
        for (Seen& e : seen)
            if (e.key == data.SAVE_KEY) s = &e;
        // The first sight of a decoration just notes its level, so what was owned before is not
        // reported as bought.
        if (!s) {
            seen.push_back({data.SAVE_KEY, data.MyData.Level});
            continue;
        }
        // Going from level 1 to 3 gives two records: level 2 at PriceAt(1) and level 3 at
        // PriceAt(2). A step without a price is recorded as 0.
        for (int32_t level = s->level; level < data.MyData.Level; ++level) {
            DecorBought b;
            b.item = data.decorName;
            b.level = level + 1;
            b.price = data.PriceAt(level).value_or(0);
            b.balance = DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money;
            bought.push_back(b);
        }
        s->level = data.MyData.Level;
    }
}

// `drained` keeps its place between calls, so each purchase is handed out once while `bought`
// keeps the full list.
std::vector<std::string> DecorWatch::Drain() {
    std::vector<std::string> out;
    for (; drained < bought.size(); ++drained) out.push_back(Line(bought[drained]));
    return out;
}

}  // namespace snipwell::content
