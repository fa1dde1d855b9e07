/*
 * Finds the star and apron screens through the UIManager and compares their canvases with the last
 * frame's state to notice an opening or a closing. Look must run first in a frame, because Wants
 * judges buttons by the open flags, opening time and claim count it keeps, and Tapped raises that
 * count. RatingWatch holds separate flags of its own: Observe turns changes on the screens into
 * lines for Drain and adds star rewards to a sum that TakeRewards empties.
 */
#include "content/bot_rating.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/ui/canvas.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/ui_manager.h"
#include "progression/apron_unlock_screen.h"
#include "progression/star_rating_screen.h"

namespace snipwell::content {
namespace {

bool Shown(const snip::Handle<snip::Canvas>& canvas) {
    const snip::Canvas* c = canvas.Get();
    return c && c->IsShown();
}

StarRatingScreen* StarScreen() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->starRatingScreen.Get() : nullptr;
}

ApronUnlockScreen* ApronScreen() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->apronUnlockScreen.Get() : nullptr;
}

/// Whole coins while they stay readable, else the game's short form.
std::string Amount(IdleCurrency amount) {
    // An infinite or NaN value fails this comparison too and takes the short form. Below the limit
    // a number has at most 22 digits and a sign, so the buffer holds it.
    if (const double real = amount.RealValue(); std::fabs(real) < 1e21) {
        char number[64];
        std::snprintf(number, sizeof number, "%.0f", real);
        return number;
    }
    return amount.ToShortString("#.##");
}

bool IsClaim(const std::string& name) {
    return name == "StarClaimBtn" || name == "ApronClaimBtn";
}

bool IsNoThanks(const std::string& name) {
    return name == "StarNoThanksBtn" || name == "ApronNoThanksBtn";
}

}  // namespace

void BotRating::Look(snip::World& world) {
    const StarRatingScreen* stars = StarScreen();
    const ApronUnlockScreen* aprons = ApronScreen();
    const bool star = stars && Shown(stars->canvas);
    const bool apron = aprons && Shown(aprons->canvas);
    // A screen that opens is a new offer: its video gets its own tries.
    if ((star && !starOpen) || (apron && !apronOpen)) {
        claims = 0;
        openedAt = world.UnscaledTimeSeconds();
    }
    // Stored after the comparison above, which needs last frame's values to see an opening.
    starOpen = star;
    apronOpen = apron;
}

bool BotRating::Wants(const std::string& name, double now) const {
    // An open screen is answered before anything under it (tap to continue sits above it).
    if (!IsClaim(name) && !IsNoThanks(name)) return !starOpen && !apronOpen;
    // Opened at 10.0, both kinds of button are refused until 13.0. Then claims 0, 1 and 2 let the
    // claim button through, and the third tap hands over to no-thanks.
    if (now - openedAt < kLookAtScreen) return false;
    if (IsClaim(name)) return claims < kClaimTries;
    if (IsNoThanks(name)) return claims >= kClaimTries;
    return true;
}

void BotRating::Tapped(const std::string& name) {
    if (IsClaim(name)) ++claims;
}

bool BotRating::IsVideoButton(const std::string& name) {
    return IsClaim(name);
}

void RatingWatch::Observe(snip::World&) {
    if (const StarRatingScreen* s = StarScreen()) {
        const bool open = Shown(s->canvas);
        if (open && !starOpen) {
            starPaid = false;
            // Kept from the opening, so the line written at payment or closing names the star
            // first shown.
            star = s->shownStar;
        }
        // The flag limits an opening to one payment, though rewarded is read again every frame.
        if (open && s->rewarded && !starPaid) {
            starPaid = true;
            rewards = rewards + IdleCurrency(StarRatingScreen::kReward);
            const IdleCurrency balance = DataAssets::Get<GameData>(GameData::kAssetName)->MyData.money;
            lines.push_back("meta=star star=" + std::to_string(star) + " video reward=" +
                            std::to_string(StarRatingScreen::kReward) + " balance=" + Amount(balance));
        }
        if (!open && starOpen && !starPaid)
            lines.push_back("meta=star star=" + std::to_string(star) + " no-thanks");
        starOpen = open;
    }
    if (const ApronUnlockScreen* a = ApronScreen()) {
        const bool open = Shown(a->canvas);
        if (open && !apronOpen) offered = a->offeredAp;
        // The apron's line waits for the closing, when won tells a video from a refusal.
        if (!open && apronOpen) {
            std::string line = "meta=apron apron=" + std::to_string(offered);
            if (a->won)
                line += " video worn=" + std::to_string(a->currentAp);
            else
                line += " no-thanks";
            lines.push_back(line + " next=" + std::to_string(a->nextAp));
        }
        apronOpen = open;
    }
}

std::vector<std::string> RatingWatch::Drain() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
}

IdleCurrency RatingWatch::TakeRewards() {
    // Emptying the sum lets LevelWatch, which calls this every frame, take a reward off a level's
    // pay just once.
    return std::exchange(rewards, IdleCurrency());
}

}  // namespace snipwell::content
