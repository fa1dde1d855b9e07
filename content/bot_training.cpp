/*
 * Plays the training centre through scripted input and reports what happened there.
 * TrainingBot::Step first releases a tap still held, then gives the frame to InCentre while a
 * TraningCenterManager exists, or else to InSalon while a GameManager does; a tap therefore spans
 * two calls and a camera drag many. In the centre the order is fixed: away cash, the open item
 * panel, an empty slot, the upgrades, then watching and leaving, with nextLook spacing the
 * decisions. TrainingWatch works apart from the bot, reading the centre's events from where it
 * last stopped and summing the money for each visit.
 */
#include "content/bot_training.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "idle/idle_game_data.h"
#include "idle/item_box.h"
#include "idle/item_data.h"
#include "idle/item_list_view.h"
#include "idle/traning_center_manager.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

// Seconds between two decisions of the bot, on the clock passed to Step.
constexpr double kLook = 0.4;
/// A drag of the camera: frames and pixels a frame.
constexpr int kDragFrames = 12;
constexpr float kDragStep = 30.0f;

/// The centre of `b` when it is shown, interactable and on top there; false otherwise.
bool Tappable(snip::World& world, snip::Button* b, Vector2& where) {
    // A null button is accepted and gives false, so a ButtonIn result can be passed straight in.
    // `where` is written before the ray test and means something only when the result is true.
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
    auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
    if (!rt) return false;
    where = rt->ScreenRect().center();
    snip::GameObject* hit = world.GetSystem<snip::EventSystem>().RaycastTop(where).gameObject.Get();
    return hit && (hit == b->gameObject() || hit->transform()->IsChildOf(b->transform()));
}

// The first button of that name under `t` wins; a null `t` gives null.
snip::Button* ButtonIn(snip::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    for (snip::Button* b : t->gameObject()->GetComponentsInChildren<snip::Button>(true))
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

/// The salon's home screen, active or not; null outside the salon.
MainScreen* HomeScreen() {
    GameManager* gm = GameManager::Instance.Get();
    snip::Behaviour* canvas = gm ? gm->mainScreenCanvas.Get() : nullptr;
    return canvas ? canvas->gameObject()->GetComponent<MainScreen>() : nullptr;
}

// The salon is looked at every frame until its training button is tapped, so the button and its
// hand are reached through the home screen; a salon without one is searched.

bool HandShown(snip::World& world) {
    MainScreen* home = HomeScreen();
    const snip::GameObject* g = home ? home->HandOnTrainingBtn.Get() : world.Find("HandOnTrainingBtn");
    return g && g->activeInHierarchy();
}

/// The training button's centre when it can be tapped.
bool TrainingButton(snip::World& world, Vector2& where) {
    if (MainScreen* home = HomeScreen()) {
        const snip::GameObject* g = home->TrainingBtn.Get();
        // When there is a home screen, its own TrainingBtn is the sole candidate: a missing or
        // differently named one gives false and starts no search.
        return g && g->name == "TrainingBtn" && Tappable(world, g->GetComponent<snip::Button>(), where);
    }
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>())
        if (b->gameObject()->name == "TrainingBtn" && Tappable(world, b, where)) return true;
    return false;
}

std::string Amount(const IdleCurrency& a) {
    const double real = a.RealValue();
    char buf[64];
    if (std::fabs(real) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.4f", real);
        std::string s = buf;
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    IdleCurrency shown = a;
    return shown.ToShortString("#.##");
}

// Keeps a name with spaces in one piece within the space-separated key=value lines.
std::string Word(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

}  // namespace

// ---- the bot ----

bool TrainingBot::Tap(snip::World& world, Vector2 where, const std::string& name) {
    // Only presses; the next Step releases at `at`. The result is true in every case so that
    // callers can return it directly.
    world.Scripted().Press(where);
    down = true;
    at = where;
    reports.push_back("bot: tapped " + name);
    return true;
}

bool TrainingBot::TapNamed(snip::World& world, const std::string& name) {
    // Goes on past hidden or covered buttons of the same name until one can be tapped.
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        Vector2 where;
        if (b->gameObject()->name == name && Tappable(world, b, where)) return Tap(world, where, name);
    }
    return false;
}

bool TrainingBot::Step(snip::World& world, double now) {
    // The release comes before any other decision, so the press is completed even when the scene
    // changed in between.
    if (down) {
        world.Scripted().Release(at);
        down = false;
        return true;
    }
    if (TraningCenterManager* centre = TraningCenterManager::Instance.Get())
        return InCentre(world, *centre, now);
    dragging = false;
    if (GameManager::Instance) return InSalon(world, now);
    return false;
}

bool TrainingBot::InSalon(snip::World& world, double now) {
    if (!visits || now < nextLook) return false;
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    // A missing record gives -1, which equals the starting visitedLevel, so no first visit is
    // tried without one.
    const int level = data ? data->MyData.Client : -1;
    // Once a level index: the first time the button shows in this run, then when the hand asks.
    if (level == visitedLevel || (visited && !HandShown(world))) return false;
    Vector2 where;
    if (!TrainingButton(world, where)) return false;
    // Marked only after the button proved tappable, so a covered button does not spend the level.
    // After a visit at index 2 the bot stays away for the rest of 2, and at 3 it goes only if the
    // hand shows.
    visitedLevel = level;
    visited = true;
    nextLook = now + kLook;
    return Tap(world, where, "TrainingBtn");
}

bool TrainingBot::DragToward(snip::World& world, TraningCenterManager& centre, float z) {
    snip::Transform* cam = centre.cameraPos.Get();
    if (!cam) return false;
    const float camZ = cam->position().z;
    // Closer than 3 units counts as already there: from 10 to 12 no drag starts, from 10 to 20 one
    // does. This only presses the finger down; InCentre carries the drag on over the next frames.
    if (std::fabs(camZ - z) < 3.0f) return false;
    // Dragging the finger left moves the camera toward -z.
    const float direction = z < camZ ? -1.0f : 1.0f;
    at = {direction < 0 ? 760.0f : 320.0f, 1000.0f};
    world.Scripted().Press(at);
    dragging = true;
    dragFrames = 0;
    reports.push_back(std::string("bot: dragged the training camera ") + (direction < 0 ? "left" : "right"));
    return true;
}

bool TrainingBot::InCentre(snip::World& world, TraningCenterManager& centre, double now) {
    // Another manager object means a new visit, so the limits and flags of the last one are
    // cleared. A negative doneAt stands for purchases not finished yet.
    if (centreSeen.Get() != &centre) {
        centreSeen = &centre;
        enteredAt = now;
        doneAt = -1.0;
        itemsBought = 0;
        boughtEarning = boughtSpeed = false;
        dragging = false;
        nextLook = now + 1.2;  // a player takes in the new scene first
    }
    if (dragging) {
        const float direction = at.x > 540.0f ? -1.0f : 1.0f;
        // Counts 1 to 12 move the finger and the 13th call releases it. The slots are looked at
        // again after kLook, and a slot still out of reach can start another drag.
        if (++dragFrames <= kDragFrames) {
            at.x += direction * kDragStep;
            world.Scripted().Move(at);
        } else {
            world.Scripted().Release(at);
            dragging = false;
            nextLook = now + kLook;
        }
        return true;
    }
    // Waiting also returns true, which keeps the rest of the bot idle while the centre is open.
    if (now < nextLook) return true;
    nextLook = now + kLook;
    if (!centre.gameData || !centre.idleGameData) return true;
    const IdleCurrency balance = centre.gameData->MyData.money;
    const SaveIdleData& economy = centre.idleGameData->MyData;

    // The away cash holds back everything else until it is gone, even while CollectBtn cannot be
    // tapped yet.
    if (centre.IsAwayCashShown()) {
        TapNamed(world, "CollectBtn");
        return true;
    }
    if (centre.IsCanvas) {
        const std::vector<ItemListView*> entries = centre.Entries();
        if (economy.IsFirstUpdate && !entries.empty()) {
            Vector2 where;
            if (Tappable(world, ButtonIn(entries.front()->FreeBtn.Get(), "FreeBtn"), where))
                Tap(world, where, "FreeBtn");
            return true;
        }
        // The affordable kind placed least often so far (the cheaper of equals), for variety.
        ItemListView* pick = nullptr;
        int pickCount = 0;
        // CP is matched with the item's index to count its placed copies. With a balance of 150, A
        // placed twice at 50, B once at 200 and C once at 120, B is too dear and C beats A on
        // count. A full tie keeps the earlier entry.
        for (ItemListView* e : entries) {
            if (!e->Data || e->Data->MyData.CurrentUnlockCost > balance) continue;
            int count = 0;
            for (const auto& slot : centre.itemBoxes)
                if (slot && slot->CP == e->ItemIndex()) ++count;
            if (!pick || count < pickCount ||
                (count == pickCount &&
                 e->Data->MyData.CurrentUnlockCost < pick->Data->MyData.CurrentUnlockCost)) {
                pick = e;
                pickCount = count;
            }
        }
        Vector2 where;
        if (pick && Tappable(world, ButtonIn(pick->BuyBtns ? pick->BuyBtns->transform() : nullptr, "BuyBtn"),
                             where)) {
            // Counted at the tap, which ends the buying for this visit. With nothing affordable,
            // or a button that cannot be tapped, the panel is closed instead.
            ++itemsBought;
            Tap(world, where, "BuyBtn " + Word(pick->Data->ItemName));
        } else {
            TapNamed(world, "CloseSelectionBtn");
        }
        return true;
    }

    // An empty slot to fill: the free item first, then one bought item a visit.
    IdleCurrency cheapest;
    // Tells whether `cheapest` holds a real cost yet; its default value must not take part in the
    // comparison.
    bool anyKind = false;
    for (const std::shared_ptr<ItemData>& k : centre.itemDatas)
        if (k && (!anyKind || k->MyData.CurrentUnlockCost < cheapest)) {
            cheapest = k->MyData.CurrentUnlockCost;
            anyKind = true;
        }
    // The free item ignores both the balance and the limit of one bought item a visit.
    const bool wantItem = economy.IsFirstUpdate || (itemsBought < 1 && anyKind && balance >= cheapest);
    if (wantItem) {
        ItemBox* nearest = nullptr;
        float nearestGap = 0.0f;
        const float camZ = centre.cameraPos ? centre.cameraPos->position().z : 0.0f;
        // A negative CP marks an empty slot. The first one whose icon can be tapped is used at
        // once; the others are only measured along z. With the camera at 0 and empty slots at -4
        // and 9, the drag goes toward -4.
        for (const auto& slot : centre.itemBoxes) {
            ItemBox* box = slot.Get();
            if (!box || box->CP >= 0) continue;
            snip::Transform* icon = box->AddIcon ? box->AddIcon->transform() : nullptr;
            Vector2 where;
            if (Tappable(world, ButtonIn(icon, "AddIcon"), where))
                return Tap(world, where, "AddIcon " + box->BoxCount);
            const float gap = std::fabs(box->transform()->position().z - camZ);
            if (!nearest || gap < nearestGap) {
                nearest = box;
                nearestGap = gap;
            }
        }
        if (nearest && DragToward(world, centre, nearest->transform()->position().z)) return true;
        if (!nearest) itemsBought = 1;  // every slot is taken
    }
    // The flag is set before the tap, so each upgrade gets one attempt a visit whether or not its
    // button could be tapped. One that costs too much keeps its attempt and may be taken later, as
    // clients pay.
    if (!boughtEarning && CanPay(balance, economy.EarningUpdate)) {
        boughtEarning = true;
        TapNamed(world, "EarningUpgradeBtn");
        return true;
    }
    if (!boughtSpeed && CanPay(balance, economy.SpeedUpdate)) {
        boughtSpeed = true;
        TapNamed(world, "SpeedUpgradeBtn");
        return true;
    }
    // Set once, the first time nothing is left to buy; `stay` is measured from here, while the
    // payments below are counted over the whole visit.
    if (doneAt < 0) doneAt = now;
    // A player watches a couple of clients pay (coins fly) before going back, but not for ever.
    int paid = 0;
    for (const TrainingEvent& e : centre.Events()) paid += e.kind == TrainingEvent::Kind::ClientPaid ? 1 : 0;
    const bool seenEnough = paid >= watchClients || now - doneAt >= stay;
    // However soon enough clients have paid, the bot does not leave until half a second past the
    // centre's kBackPreloadDelay, counted from its entry.
    if (seenEnough && now - enteredAt >= TraningCenterManager::kBackPreloadDelay + 0.5)
        TapNamed(world, "BackBtn");
    return true;
}

std::vector<std::string> TrainingBot::Drain() {
    std::vector<std::string> out;
    out.swap(reports);
    return out;
}

// ---- the lines ----

void TrainingWatch::Observe(snip::World&) {
    TraningCenterManager* now = TraningCenterManager::Instance.Get();
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    // After the centre is gone its handle can read null just as `now` does, so inVisit is what
    // reveals the end of the visit. A direct change from one centre to another writes the closing
    // line first and then the entering one.
    if (now != centre.Get() || (inVisit && !now)) {
        if (inVisit) {
            // The visit ended: what it earned and spent, and the balance it left.
            balance = data ? data->MyData.money : balance;
            lines.push_back("meta=training back clients=" + std::to_string(clients) +
                            " earned=" + Amount(earned) + " spent=" + Amount(spent) +
                            " away=" + Amount(away) + " balance=" + Amount(balance));
        }
        centre = now;
        inVisit = now != nullptr;
        seen = 0;
        clients = 0;
        earned = spent = away = IdleCurrency();
        if (now)
            lines.push_back(
                "meta=training enter level=" + std::to_string(data ? data->MyData.Client + 1 : 0) +
                " balance=" + Amount(data ? data->MyData.money : IdleCurrency()));
    }
    if (!now) return;
    // `seen` carries over between frames so that each event is counted once; this relies on the
    // centre only appending to its list during a visit.
    const std::vector<TrainingEvent>& events = now->Events();
    for (; seen < events.size(); ++seen) {
        const TrainingEvent& e = events[seen];
        switch (e.kind) {
            case TrainingEvent::Kind::ClientPaid:
                // Payments get no line of their own and appear only in the closing summary.
                ++clients;
                earned = earned + e.amount;
                break;
            case TrainingEvent::Kind::Place:
                spent = spent + e.amount;
                lines.push_back("meta=training place item=" + Word(e.what) + " how=" + e.how +
                                " price=" + Amount(e.amount) + " balance=" + Amount(e.balance));
                break;
            case TrainingEvent::Kind::Upgrade:
                spent = spent + e.amount;
                lines.push_back("meta=training upgrade kind=" + e.what + " price=" + Amount(e.amount) +
                                " balance=" + Amount(e.balance));
                break;
            case TrainingEvent::Kind::AwayCollected: {
                away = away + e.amount;
                // How many clients' pay each station brought back from the time away.
                int stations = 0, most = 0;
                for (const auto& slot : now->itemBoxes) {
                    const ItemBox* box = slot.Get();
                    // A station counts when it brought back more than zero. Its clients are the
                    // away total divided by the pay for one, rounded: 600 at 200 each gives 3.
                    // Without a positive pay it still counts as a station but is left out of
                    // `most`, which avoids the division.
                    if (!box || !(box->AwayPaid() > IdleCurrency())) continue;
                    ++stations;
                    const IdleCurrency pay = box->Pay();
                    if (pay > IdleCurrency())
                        most = std::max(most,
                                        static_cast<int>(std::lround((box->AwayPaid() / pay).RealValue())));
                }
                lines.push_back("meta=training away cash=" + Amount(e.amount) +
                                " stations=" + std::to_string(stations) + " most=" + std::to_string(most) +
                                " balance=" + Amount(e.balance));
                break;
            }
        }
    }
}

std::vector<std::string> TrainingWatch::Drain() {
    std::vector<std::string> out;
    // The swap empties `lines`, so no line is handed out twice.
    out.swap(lines);
    return out;
}

}  // namespace snipwell::content
