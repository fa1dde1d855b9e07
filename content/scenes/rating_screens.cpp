/*
 * Builds the rating panel and two celebration canvases, then hands them to the UI manager. Each
 * builder makes a canvas, attaches its behaviour and fills in the references that behaviour works
 * with. The celebrations share Backdrop for the dim, rays and star, and hang their particles on
 * one world-space object made before them. Both celebrations leave their builders with the canvas
 * disabled, while the panel's builder doesn't disable its own.
 */
#include "content/scenes/rating_screens.h"

#include <string>

#include "content/rating_data_file.h"
#include "content/scenes/scene_kit.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "grooming/ps_anim.h"
#include "progression/apron_unlock_screen.h"
#include "progression/salon_rating_screen.h"
#include "progression/star_rating_screen.h"

namespace snipwell::content {
namespace {

// The S key's free XP is for testing the rating; a player's build leaves it out.
#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// Over the home screen (10) and under the level-complete card (12), which hides the panel.
constexpr int kPanelOrder = 11;
// The celebrations open over the level-complete card, tap to continue (15) and the tips (16),
// under the balance and the no-video notice (30).
constexpr int kStarOrder = 17;
// Above kStarOrder, so the apron offer covers the star celebration if both are enabled.
constexpr int kApronOrder = 19;

constexpr snip::Color kStarGold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr snip::Color kStarEmpty{0.13f, 0.11f, 0.17f, 0.28f};
constexpr snip::Color kRays{1.0f, 0.86f, 0.4f, 0.5f};
constexpr snip::Color kXpFill{0.2f, 0.62f, 0.36f, 1.0f};

// Registers the sprite again on each call. RatingStar is asked for by the panel and by both
// backdrops, so its size and file must stay the same in those places.
snip::Sprite Picture(const std::string& name, snip::Vector2 size, const std::string& file) {
    snip::Sprite s{name, size, file};
    snip::SpriteRegistry::Register(s);
    return s;
}

// Starts from a plain panel for the placement and tint, then gives it the sprite. These pictures
// never take the pointer, so rays or a star reaching over a button don't block it.
snip::Image* SpriteImage(snip::World& w, snip::Transform* parent, const std::string& name,
                         const UiPlace& place, const snip::Sprite& sprite, snip::Color colour) {
    snip::Image* image = MakePanel(w, parent, name, place, colour);
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

// Binds a button to a screen's method through a handle, so a click that comes after the screen is
// destroyed is ignored.
template <typename T>
void OnClick(snip::Button* button, T* screen, void (T::*method)()) {
    snip::Handle<T> h(screen);
    button->onClick.Add([h, method] {
        if (T* s = h.Get()) (s->*method)();
    });
}

SalonRatingScreen* BuildPanel(snip::World& w, int starImages) {
    snip::Canvas* canvas = MakeCanvas(w, "SalonRatingCanvas", kPanelOrder);
    snip::Transform* root = canvas->transform();
    auto* panel = canvas->gameObject()->AddComponent<SalonRatingScreen>();
    panel->Data = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
    panel->canvas = canvas;
    panel->DevShortcut = kDevelopmentBuild;
    const snip::Sprite starSprite = Picture("RatingStar", {256, 256}, "data/ui/star.png");

    // Top left, clear of the balance at the top right.
    snip::Image* card = MakePanel(w, root, "RatingPanel", UiPlace::At({0.0f, 1.0f}, {560, 190}, {300, -110}),
                                  palette::kPanel, "shape:round:48");
    card->raycastTarget = false;
    snip::Transform* c = card->transform();
    const float step = 96.0f;
    // Centres the row: five stars start at -0.5 * 96 * 4 = -192 and end at 192, and a single star
    // sits at 0. At 84 wide, five span 468 of the card's 560; six would span 564 and overrun it.
    const float first = -0.5f * step * static_cast<float>(starImages - 1);
    for (int i = 0; i < starImages; ++i) {
        const UiPlace at = UiPlace::At({0.5f, 0.68f}, {84, 84}, {first + step * static_cast<float>(i), 0});
        snip::Image* back = SpriteImage(w, c, "Star" + std::to_string(i), at, starSprite, kStarEmpty);
        // The gold star lies exactly over its faint twin as a child, so whatever part isn't filled
        // shows the empty star behind.
        snip::Image* fill = SpriteImage(w, back->transform(), "Fill", UiPlace::Fill(), starSprite, kStarGold);
        fill->type = snip::Image::Type::Filled;
        fill->fillMethod = snip::Image::FillMethod::Horizontal;
        // Starts empty. With the horizontal fill, an amount of 0.5 would show half the star's
        // width in gold.
        fill->SetFillAmount(0.0f);
        // Kept in left-to-right order, so index i is the star at position i + 1.
        panel->Stars.emplace_back(fill);
    }
    panel->Progress = MakeBar(w, c, "XpBar", UiPlace::At({0.5f, 0.25f}, {500, 50}), palette::kInk, kXpFill);
    // Parented beside the Progress object rather than under it, so the text takes its area from
    // the bar's parent and not from Progress's own rect.
    panel->tXpValue = MakeLabel(w, panel->Progress->transform()->parent(), "tXpValue", UiPlace::Fill(), "0/0",
                                32, palette::kGold);
    panel->tXpValue->fontStyle = snip::Text::FontStyle::Bold;

    // The gain label floats from above the level's end up to the bar.
    snip::RectTransform* space =
        MakeRect(w, root, "GainLabelSpace", UiPlace::At({0.5f, 0.5f}, {10, 10}, {0, -300}));
    // Centred on a small holder 300 below the middle of the screen, so the label's own offset
    // starts at zero and moves relative to that point.
    snip::Text* gain =
        MakeLabel(w, space, "taddValue", UiPlace::At({0.5f, 0.5f}, {600, 110}), "", 76, palette::kGood);
    // Zero alpha hides the label while its object stays active. Showing a gain means raising the
    // alpha as well as setting the text.
    gain->color.a = 0.0f;
    gain->fontStyle = snip::Text::FontStyle::Bold;
    panel->taddValue = gain;
    return panel;
}

/// The dimmed backdrop, the turning rays and the pulsing star of a celebration.
void Backdrop(snip::World& w, snip::Transform* root, snip::Vector2 centre, float starSize,
              snip::Handle<snip::Transform>& rays, snip::Handle<snip::Transform>& star,
              snip::Image** starImage) {
    // Creation order is drawing order here: dim, rays, star. Whatever a caller adds to the root
    // afterwards lands on top of all three.
    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.84f});
    const snip::Sprite raysSprite = Picture("CelebrationRays", {1024, 1024}, "data/ui/rays.png");
    rays = SpriteImage(w, root, "rays", UiPlace::At(centre, {1500, 1500}), raysSprite, kRays)->transform();
    const snip::Sprite starSprite = Picture("RatingStar", {256, 256}, "data/ui/star.png");
    snip::Image* s =
        SpriteImage(w, root, "star", UiPlace::At(centre, {starSize, starSize}), starSprite, kStarGold);
    // The star is given back twice: as a transform for the behaviour to animate, and as an image
    // on which the caller can hang a label or move the badge.
    star = s->transform();
    *starImage = s;
}

// Makes a burst of 40 coins and the point they are aimed at. The target is an empty beside the
// emitter, 0.6 across and 1.2 up in the space of the effects object.
PSAnim* CoinFlight(snip::World& w, snip::Transform* effects, const std::string& name) {
    snip::ParticleSystem* coins = Burst(w, effects, name, palette::kGold, 40);
    auto* flight = coins->gameObject()->AddComponent<PSAnim>();
    flight->target = MakeEmpty(w, effects, name + "Target", {0.6f, 1.2f, 0.0f})->transform();
    flight->speed = 4.0f;
    flight->delay = 0.4f;
    return flight;
}

StarRatingScreen* BuildStarScreen(snip::World& w, snip::Transform* effects) {
    snip::Canvas* canvas = MakeCanvas(w, "StarRatingCanvas", kStarOrder);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<StarRatingScreen>();
    screen->canvas = canvas;
    snip::Image* starImage = nullptr;
    Backdrop(w, root, {0.5f, 0.56f}, 520, screen->rays, screen->star, &starImage);
    // A child of the star, so the number moves and scales with it.
    screen->tStar = MakeLabel(w, starImage->transform(), "tStar", UiPlace::At({0.5f, 0.45f}, {300, 200}), "1",
                              170, palette::kAccentDark);
    screen->tStar->fontStyle = snip::Text::FontStyle::Bold;

    snip::RectTransform* headline = MakeRect(w, root, "awesome", UiPlace::At({0.5f, 0.84f}, {960, 260}));
    snip::Text* title = MakeLabel(w, headline, "Title", UiPlace::At({0.5f, 0.62f}, {960, 150}),
                                  "<b>AWESOME!</b>", 120, palette::kGold);
    title->fontStyle = snip::Text::FontStyle::Bold;
    MakeLabel(w, headline, "Line", UiPlace::At({0.5f, 0.14f}, {960, 80}), "Your salon earned a new star!", 54,
              snip::Color::White());
    screen->awesome = headline;

    snip::Button* claim = MakeButton(w, root, "StarClaimBtn", UiPlace::At({0.5f, 0.36f}, {700, 180}),
                                     "\xE2\x96\xB6 <b>Claim</b> <color=yellow>1500</color>", palette::kGood);
    OnClick(claim, screen, &StarRatingScreen::btnClaim);
    screen->ClaimBtn = claim->gameObject();
    snip::Button* no = MakeButton(w, root, "StarNoThanksBtn", UiPlace::At({0.5f, 0.26f}, {420, 120}),
                                  "No thanks", palette::kShadow);
    OnClick(no, screen, &StarRatingScreen::BtnNoThanks);
    // Only the claim button shows at first. The screen keeps the hidden button's object so that it
    // can bring it up later.
    no->gameObject()->SetActive(false);
    screen->NoThanksBtn = no->gameObject();

    screen->ConfettiPS = Burst(w, effects, "StarConfetti", palette::kGold, 80);
    screen->coinPS = CoinFlight(w, effects, "StarCoins");
    // Turns off the canvas only; the object stays active, and with it the screen's behaviour.
    canvas->SetEnabled(false);
    return screen;
}

ApronUnlockScreen* BuildApronScreen(snip::World& w, snip::Transform* effects) {
    snip::Canvas* canvas = MakeCanvas(w, "ApronUnlockCanvas", kApronOrder);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<ApronUnlockScreen>();
    screen->Data = DataAssets::Get<ApronData>(ApronData::kAssetName);
    screen->canvas = canvas;
    snip::Image* starImage = nullptr;
    // The star is the badge at the cape's shoulder; the rays turn behind the cape.
    Backdrop(w, root, {0.5f, 0.55f}, 200, screen->rays, screen->star, &starImage);
    // Moves the star from the shared centre toward the picture's upper right. The picture reaches
    // 310 from its centre and the badge 250 + 100 = 350 across and 230 + 100 = 330 up, so it
    // sticks out slightly at the corner.
    static_cast<snip::RectTransform*>(starImage->transform())->SetAnchoredPosition({250, 230});
    // Made without a sprite; the screen gets the image to put an apron's picture in. Keeping the
    // aspect fits pictures that aren't square inside the 620 box without stretching them.
    snip::Image* picture = SpriteImage(w, root, "ApronImage", UiPlace::At({0.5f, 0.55f}, {620, 620}),
                                       snip::Sprite{}, snip::Color::White());
    picture->preserveAspect = true;
    screen->ApronImage = picture;
    // The badge over the picture.
    starImage->transform()->SetAsLastSibling();
    MakeLabel(w, starImage->transform(), "New", UiPlace::At({0.5f, 0.45f}, {200, 80}), "<b>NEW</b>", 46,
              palette::kAccentDark);

    snip::RectTransform* headline = MakeRect(w, root, "awesome", UiPlace::At({0.5f, 0.85f}, {960, 260}));
    MakeLabel(w, headline, "Title", UiPlace::At({0.5f, 0.62f}, {960, 150}), "<b>NEW APRON!</b>", 110,
              palette::kGold);
    MakeLabel(w, headline, "Line", UiPlace::At({0.5f, 0.14f}, {960, 80}), "Dress your clients in it!", 48,
              snip::Color::White());
    screen->awesome = headline;

    snip::Button* claim = MakeButton(w, root, "ApronClaimBtn", UiPlace::At({0.5f, 0.34f}, {700, 180}),
                                     "\xE2\x96\xB6 <b>Unlock</b>", palette::kGood);
    OnClick(claim, screen, &ApronUnlockScreen::btnClaim);
    screen->ClaimBtn = claim->gameObject();
    snip::Button* no = MakeButton(w, root, "ApronNoThanksBtn", UiPlace::At({0.5f, 0.25f}, {420, 120}),
                                  "No thanks", palette::kShadow);
    OnClick(no, screen, &ApronUnlockScreen::BtnNoThanks);
    no->gameObject()->SetActive(false);
    screen->NoThanksBtn = no->gameObject();

    screen->ConfettiPS = Burst(w, effects, "ApronConfetti", palette::kAccent, 60);
    screen->ConfettiPSUnlcok = Burst(w, effects, "ApronUnlockConfetti", palette::kGold, 90);
    canvas->SetEnabled(false);
    return screen;
}

}  // namespace

void BuildRatingScreens(snip::World& world, UIManager& ui, GameManager& gm) {
    // Stands at the chair's x of -2.36, at 1.6 height, outside the canvases, so the particles play
    // in the room around the client.
    snip::GameObject* effects = MakeEmpty(world, nullptr, "RatingEffects", {-2.36f, 1.6f, 0.8f});
    // The asset is used straight away, so the RatingPanel data must be available before the
    // screens are built.
    const int stars = DataAssets::Get<RatingPanel>(RatingPanel::kAssetName)->StarImages;
    ui.salonRatingScreen = BuildPanel(world, stars);
    ui.starRatingScreen = BuildStarScreen(world, effects->transform());
    ApronUnlockScreen* aprons = BuildApronScreen(world, effects->transform());
    ui.apronUnlockScreen = aprons;
    gm.apronData = aprons->Data;
}

}  // namespace snipwell::content
