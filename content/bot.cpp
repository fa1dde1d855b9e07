// The bot's step loop: what it looks at each frame and in what order (the consent screens, an
// ad, the training centre, the decorating, the buttons), and the dispatch of a task to the
// finger's work of its kind (each kind in its own bot_<kind>.cpp, the sweep in bot_sweep.cpp).
#include "content/bot.h"

#include <algorithm>
#include <cmath>

#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/services/ads_service.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/tool.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

// A person reads the screen before acting, and does not tap faster than this.
constexpr double kLookInterval = 0.4;
// The video claim is taken only when no plain claim has been offered for this long.
constexpr double kClaimPatience = 4.0;
// Seconds the bot waits after pressing a video button before it looks for buttons again.
constexpr double kVideoPatience = 6.0;
// The sloppy bot's early end of a task.
constexpr float kEarlyEnd = 0.80f;
// Seconds without progress after which the bot ends a task with Next (when it is offered).
constexpr double kGiveUp = 20.0;

// Buttons in the order a player would press them when several are shown: the salon rating's
// celebration and apron offer first (BotRating). The Next button and the video claim
// are pressed only when the bot chooses to (see FindButton).
const char* const kPreference[] = {"StarClaimBtn", "ApronClaimBtn", "StarNoThanksBtn", "ApronNoThanksBtn",
                                   "SureBtn", "PlayBtn", "SpecialPlayBtn", "BtnOK", "FinishBtn", "TTCBtn",
                                   "TTCbtn", "TapToContinueBtn", "ContinueBtn", "NoThanksBtn", "ClaimBtn",
                                   "BtnNext", "LaterBtn", "CloseBtn", "OkBtn",
                                   // The review prompt: five stars.
                                   "Star5"};

bool IsNamed(const std::string& name, const char* what) {
    return name == what;
}

}  // namespace

bool ParseBotSkill(const std::string& text, BotSkill& out) {
    if (text == "perfect")
        out = BotSkill::Perfect;
    else if (text == "sloppy")
        out = BotSkill::Sloppy;
    else
        return false;
    return true;
}

Bot::Bot(const std::string& skillName) : skill(BotSkill::Perfect) {
    if (!ParseBotSkill(skillName, skill))
        reports.push_back("bot: unknown skill \"" + skillName + "\", playing perfectly");
    tools = BotTools(skill == BotSkill::Sloppy);
}

void Bot::Press(snip::World& world, Vector2 p) {
    world.Scripted().Press(p);
    fingerDown = true;
    fingerAt = p;
}

void Bot::MoveTo(snip::World& world, Vector2 p) {
    if (!fingerDown) return;
    if (p.x == fingerAt.x && p.y == fingerAt.y) return;
    world.Scripted().Move(p);
    fingerAt = p;
}

void Bot::Lift(snip::World& world) {
    EndTurn(world);
    if (!fingerDown) return;
    world.Scripted().Release(fingerAt);
    fingerDown = false;
    stamping = false;
    work = Work::None;
    workTool = {};
}

void Bot::NewLevel(Client& client) {
    if (planFor && surpriseStage > 0) ++surprisesPlayed;
    surpriseStage = 0;
    surpriseWork = 0.0;
    planFor = &client;
    plan = Plan::Clean;
    turning = false;
    rotateFrames = 0;
    pressTries = 0;
    // What the bot remembers of the hair is keyed by the hair's vertex lists: the last client's
    // lists are gone, and a new list may sit where an old one was.
    stamping = false;
    stampTargets = {};
    stampMissed = {};
    afterWear = {};
    if (skill == BotSkill::Sloppy) {
        // Drawn from the run's random numbers, so the same seed makes the same mistakes.
        float r = snip::Random::value();
        plan = r < 0.35f ? Plan::Stray : r < 0.7f ? Plan::EndEarly : Plan::Clean;
        const char* names[] = {"clean", "stray", "end-early"};
        reports.push_back(std::string("bot: plays ") + client.gameObject()->name + " " +
                          names[static_cast<int>(plan)]);
    }
}

float Bot::GoodShown(snip::World&) const {
    UIManager* ui = UIManager::Instance.Get();
    GameplayScreen* hud = ui ? ui->gameplayScreen.Get() : nullptr;
    snip::Image* bar = hud ? hud->HappyProgressBar.Get() : nullptr;
    return bar ? bar->fillAmount() : -1.0f;
}

bool Bot::FindButton(snip::World& world, Vector2& where, std::string& name) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    const double now = world.UnscaledTimeSeconds();
    int bestRank = 1 << 30;
    bool found = false;
    bool plainClaim = false, videoClaim = false;
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
        if (!rt) continue;
        const std::string& n = b->gameObject()->name;
        int rank = -1;
        for (int i = 0; i < static_cast<int>(std::size(kPreference)); ++i)
            if (IsNamed(n, kPreference[i])) rank = i;
        if (rank < 0 || !rating.Wants(n, now)) continue;
        Vector2 centre = rt->ScreenRect().center();
        // Only what is really on top under the finger can be pressed.
        snip::RaycastResult top = events.RaycastTop(centre);
        snip::GameObject* hit = top.gameObject.Get();
        if (!hit || (hit != b->gameObject() && !hit->transform()->IsChildOf(b->transform()))) continue;
        if (n == "NoThanksBtn") plainClaim = true;
        if (n == "ClaimBtn") {
            videoClaim = true;
            if (claimSeenAt < 0) claimSeenAt = now;
            if (now - claimSeenAt < kClaimPatience) continue;
        }
        if (n == "BtnNext" && !wantNext) continue;
        if (rank < bestRank) {
            bestRank = rank;
            where = centre;
            name = n;
            found = true;
        }
    }
    if (!videoClaim || plainClaim) claimSeenAt = videoClaim ? claimSeenAt : -1.0;
    return found;
}

bool Bot::TapNamed(snip::World& world, const std::string& name) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    for (snip::Button* b : world.FindObjectsOfType<snip::Button>()) {
        if (b->gameObject()->name != name || !b->interactable || !b->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<snip::RectTransform*>(b->transform());
        if (!rt) continue;
        const Vector2 centre = rt->ScreenRect().center();
        snip::GameObject* hit = events.RaycastTop(centre).gameObject.Get();
        if (!hit || (hit != b->gameObject() && !hit->transform()->IsChildOf(b->transform()))) continue;
        Press(world, centre);
        tapping = true;
        reports.push_back("bot: tapped " + name);
        return true;
    }
    return false;
}

void Bot::WorkTask(snip::World& world, Client& client, double now) {
    GameManager* gm = GameManager::Instance.Get();
    const TaskDetails* task = client.CurrentTaskDetails();
    if (!gm || !task) {
        Lift(world);
        return;
    }
    if (task->taskType == TaskType::Spa) {
        PulseSpa(world, now);
        return;
    }
    Tool* tool = gm->CurrentTool.Get();
    if (client.IsSurpriseMeLevel && (!tool || !tool->isActiveAndEnabled())) {
        Tool* t1 = gm->tool1.Get();
        Tool* t2 = gm->tool2.Get();
        tool = t1 && t1->gameObject()->activeInHierarchy() ? t1 : t2;
        if (SurpriseTurn(world, tool, now)) return;
    }
    const bool toolShown = tool && tool->gameObject()->activeInHierarchy();
    if (task->taskType == TaskType::Wax && !toolShown) {
        SwipeStrip(world, client, *task, now);
        return;
    }
    if (!toolShown) {
        // Between pimples (or while a tool is being made) there is nothing to hold.
        Lift(world);
        return;
    }
    if (tool->IsPlucking) {
        wasPlucking = true;
        if (tool->toolType == ToolType::Plucker) PullDown(world, now);
        // A pimple grip holds still until the tool lets go.
        return;
    }
    if (wasPlucking) {
        wasPlucking = false;
        if (tool->toolType == ToolType::Plucker || !fingerDown) {
            // The hair is out: start over with a fresh press for the next one.
            Lift(world);
            return;
        }
        work = Work::Squeeze;
        squeezeFrame = 0;
    }
    if (work == Work::Squeeze && fingerDown && workTool.Get() == tool) {
        Squeeze(world, now);
        return;
    }
    Sweep(world, client, tool, *task, now);
}

void Bot::Step(snip::World& world) {
    const double now = world.UnscaledTimeSeconds();
    rating.Look(world);
    if (tapping) {
        Lift(world);
        tapping = false;
        lastFrame = now;
        return;
    }
    // The consent screens are modal: while one is open the bot works only them.
    if (consent.Step(world, reports)) {
        Lift(world);
        lastFrame = now;
        return;
    }
    // A full-screen ad covers the game: the bot watches it to the end with the finger off (a tap
    // on the screen below would ask for another video).
    if (snip::AdsService* ads = world.FindSystem<snip::AdsService>(); ads && ads->CurrentAd()) {
        Lift(world);
        lastFrame = now;
        nextLook = now + kLookInterval;
        return;
    }
    if (training.Step(world, now)) {
        lastFrame = now;
        return;
    }
    GameManager* gm = GameManager::Instance.Get();
    Client* client = gm ? gm->currentClient.Get() : nullptr;
    if (client && planFor.Get() != client) NewLevel(*client);
    const bool working = client && client->State() == LevelState::Working;

    // Next is the sloppy end of a task; the perfect bot lets every task complete itself.
    wantNext = false;
    if (working && plan == Plan::EndEarly) {
        float good = GoodShown(world);
        wantNext = good >= kEarlyEnd;
    }
    // Even a careful player stops when the last of it will not go: Next once nothing has
    // changed for a long while.
    if (working) {
        UIManager* ui = UIManager::Instance.Get();
        const float shampoo = ui && ui->ShampooBarProgress ? ui->ShampooBarProgress->fillAmount() : 0.0f;
        const float shown = GoodShown(world) + shampoo;
        if (std::abs(shown - progressShown) > 0.004f || progressTask != client->currentTask) {
            progressShown = shown;
            progressTask = client->currentTask;
            progressAt = now;
        }
        if (now - progressAt > kGiveUp) wantNext = true;
    } else {
        progressAt = now;
    }

    // A video on screen is watched to its end; a tap meanwhile would ask for another one.
    if (world.GetSystem<snip::AdsService>().CurrentAd()) {
        nextLook = std::max(nextLook, now + kLookInterval);
        Lift(world);
        lastFrame = now;
        return;
    }
    // A celebration opened by a decoration's XP is answered before the decorating goes on.
    if (!working && !rating.IsOpen() && DecorTurn(world)) {
        lastFrame = now;
        return;
    }
    if (now >= nextLook || wantNext) {
        nextLook = now + kLookInterval;
        Vector2 where;
        std::string name;
        // The tools' screens first: the home screen's Tools button comes before its Play.
        if (tools.WantTap(world, where, name) || FindButton(world, where, name)) {
            if (fingerDown) {
                // The work's finger comes off; the tap follows on the next frame, before the work
                // can press again.
                Lift(world);
                nextLook = now;
            } else {
                Press(world, where);
                tapping = true;
                reports.push_back("bot: tapped " + name);
                rating.Tapped(name);
                // A video button's video takes a moment to come up.
                if (name == "SpecialPlayBtn" || name == "ClaimBtn" || name == "GetItBtn" ||
                    BotRating::IsVideoButton(name))
                    nextLook = now + kVideoPatience;
            }
            lastFrame = now;
            return;
        }
    }
    if (working)
        WorkTask(world, *client, now);
    else
        Lift(world);
    lastFrame = now;
}

bool Bot::DecorTurn(snip::World& world) {
    const DecorFinger finger = decor.Step(world, fingerDown);
    if (!finger.report.empty()) reports.push_back(finger.report);
    switch (finger.kind) {
        case DecorFinger::Kind::None:
            return false;
        case DecorFinger::Kind::Wait:
            return true;
        case DecorFinger::Kind::Tap:
            if (fingerDown) {
                Lift(world);
                return true;
            }
            Press(world, finger.at);
            tapping = true;
            return true;
        case DecorFinger::Kind::Down:
            if (fingerDown) Lift(world);
            Press(world, finger.at);
            return true;
        case DecorFinger::Kind::Move:
            MoveTo(world, finger.at);
            return true;
        case DecorFinger::Kind::Up:
            Lift(world);
            return true;
    }
    return false;
}

std::vector<std::string> Bot::Drain() {
    std::vector<std::string> out;
    out.swap(reports);
    for (std::string& line : training.Drain()) out.push_back(std::move(line));
    return out;
}

}  // namespace snipwell::content
