/*
 * Asks for a star rating and acts on it: a high answer opens the store page, a lower one plays a
 * timed thank-you routine. Awake must save the star pictures before that routine overwrites them
 * with FillStar, since ShowReview restores them from there. The thanking flag and the routine id
 * let a new prompt stop a running thank-you.
 */
#include "game/review_screen.h"

#include "engine/core/log.h"
#include "engine/services/service_settings.h"
#include "engine/services/url_opener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace snipwell {
namespace {

constexpr int kStoreFromStar = 3;
constexpr int kFilledStars = 3;
constexpr float kStarScale = 1.1f;
constexpr float kStarSeconds = 0.2f;
constexpr float kStarGap = 0.5f;
constexpr float kThanksSeconds = 2.0f;

}  // namespace

ReviewScreen::~ReviewScreen() = default;

std::string ReviewScreen::StoreUrl() {
    const std::string host = snip::ServiceSettings::Get<std::string>("store", "host", kDefaultStoreHost);
    return "https://" + host + "/store/apps/details?id=" + kPackage;
}

void ReviewScreen::Awake() {
    // An unset star still adds an empty sprite, so emptyStars[i] stays the picture of Star[i].
    emptyStars.clear();
    for (const snip::Handle<snip::Image>& star : Star)
        emptyStars.push_back(star ? star->sprite : snip::Sprite{});
}

void ReviewScreen::ShowReview() {
    // A prompt that thanked the player before starts again with its stars, so it can be answered.
    if (thanking) StopRoutine(thanks);
    thanking = false;
    for (size_t i = 0; i < Star.size() && i < emptyStars.size(); ++i)
        if (snip::Image* star = Star[i].Get()) star->sprite = emptyStars[i];
    snip::SetActive(StarPopup, true);
    snip::SetActive(ThanksPopup, false);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    snip::SetActive(NoThanksBtn, false);
}

void ReviewScreen::btnRate() {
    const std::string url = StoreUrl();
    snip::Log::Info("ReviewScreen: opening the store page " + url);
    snip::UrlOpener::OpenURL(url);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void ReviewScreen::btnRate(int star) {
    // One answer per prompt: taps while the thanks play change nothing.
    if (thanking) return;
    // Star 3 already goes to the store; 1 and 2 fall through to the thanks.
    if (star >= kStoreFromStar) {
        btnRate();
        return;
    }
    thanking = true;
    thanks = StartRoutine(IeThanks());
}

snip::Routine ReviewScreen::IeThanks() {
    for (int i = 0; i < kFilledStars; ++i) {
        if (static_cast<size_t>(i) < Star.size())
            if (snip::Image* star = Star[static_cast<size_t>(i)].Get()) {
                star->sprite = FillStar;
                // Two yoyo loops grow and shrink the star in 2 x 0.2 = 0.4 s, within the 0.5 s gap
                // before the next one.
                snip::Tweens::Scale(star->transform(), kStarScale, kStarSeconds)
                    .SetLoops(2, snip::LoopType::Yoyo)
                    .SetLink(star);
            }
        co_await snip::Wait(kStarGap);
    }
    // Three gaps and this one put the thanks at about 2 s, and the prompt closes about 2 s later.
    co_await snip::Wait(kStarGap);
    snip::SetActive(ThanksPopup, true);
    snip::SetActive(StarPopup, false);
    co_await snip::Wait(kThanksSeconds);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    thanking = false;
}

void ReviewScreen::Btnlater() {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

}  // namespace snipwell
