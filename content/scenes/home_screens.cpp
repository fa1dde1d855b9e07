/*
 * Builds three canvases, for the main screen, the level's result and the game over, and leaves
 * them switched off. BuildHomeScreens makes one effects object in the salon and hands it to the
 * three builders, which hang their particles on it. A builder adds the screen's component to its
 * canvas, stores the widgets in the component's fields and ties the buttons to its methods through
 * OnClick. From then on the component works through those fields, so a new widget it must reach
 * needs one too. Widgets that wait for their moment start inactive or at zero scale, and the
 * screen has to undo the same one of the two.
 */
#include "content/scenes/home_screens.h"

#include <cmath>
#include <string>

#include "content/scenes/scene_kit.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_complete_screen.h"
#include "game/game_manager.h"
#include "game/gameover_screen.h"
#include "game/main_screen.h"
#include "grooming/ps_anim.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

/// Calls `method` of the screen behind `screen` when `button` is clicked, while the screen lives.
template <typename T>
void OnClick(snip::Button* button, T* screen, void (T::*method)()) {
    // A handle is captured, not the pointer, so a click that comes after the screen is destroyed
    // finds null and is dropped. The method must be declared in the screen's own class, since T is
    // deduced from both arguments.
    snip::Handle<T> h(screen);
    button->onClick.Add([h, method] {
        if (T* s = h.Get()) (s->*method)();
    });
}

// The panel lets touches through, so a hint never blocks what lies under it. The returned object
// is the panel, and switching it on brings its text along as a child.
snip::GameObject* Hint(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       const std::string& text) {
    snip::Image* panel = MakePanel(w, parent, name, place, palette::kGold, "shape:round:28");
    panel->raycastTarget = false;
    MakeLabel(w, panel->transform(), "Text", UiPlace::Fill(16), text, 40, palette::kInk);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The anchor is the button's own, and the offset drops the hand 120 units below it. For a 130 unit
// high button at 0.30 of 1920, the button is centred at 576 with its lower edge at 511; the hand
// is centred at 456 with its top at 516, so the triangle just meets the button.
snip::GameObject* Hand(snip::World& w, snip::Transform* parent, const std::string& name, Vector2 anchor) {
    // A pointer under the button it points at.
    snip::Text* hand = MakeLabel(w, parent, name, UiPlace::At(anchor, {140, 120}, {0, -120}), "\xE2\x96\xB2",
                                 100, palette::kAccentDark);
    hand->gameObject()->SetActive(false);
    return hand->gameObject();
}

void BuildMainScreen(snip::World& w, GameManager& gm, snip::Transform* effects) {
    snip::Canvas* canvas = MakeCanvas(w, "MainScreenCanvas", 10);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<MainScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;
    // Both the screen and the game manager hold this canvas.
    gm.mainScreenCanvas = canvas;

    // The request bubble over the waiting client; its layout fits the text.
    snip::Image* bubble = MakePanel(w, root, "BubbleSpeech", UiPlace::At({0.5f, 0.80f}, {860, 220}),
                                    palette::kPanel, "shape:round:60");
    bubble->raycastTarget = false;
    // The layout sizes the text, so the Fill place given to the label below is only a start. With
    // the padding taken off the 860 x 220 bubble, 764 x 148 units are left for the request.
    auto* layout = bubble->gameObject()->AddComponent<snip::HorizontalLayoutGroup>();
    layout->padding = {48, 48, 36, 36};
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = true;
    snip::Text* details =
        MakeLabel(w, bubble->transform(), "tDetails", UiPlace::Fill(), "", 50, palette::kInk);
    details->enableWordWrapping = true;
    bubble->gameObject()->SetActive(false);
    screen->BubbleSpeech = bubble->transform();
    screen->tDetails = details;

    // This shares its place with the request bubble, so only one of the two can be shown at a
    // time.
    snip::Image* surprise = MakePanel(w, root, "SurpriseBubble", UiPlace::At({0.5f, 0.80f}, {760, 200}),
                                      palette::kGold, "shape:round:60");
    MakeLabel(w, surprise->transform(), "Text", UiPlace::Fill(24), "<b>Surprise me!</b>\nAny style you like.",
              52, palette::kInk);
    surprise->gameObject()->SetActive(false);
    screen->SurpriseBubbleGO = surprise->gameObject();

    // Sits just under whichever bubble is up: its top is at 1419 of 1920 units, and the request
    // bubble ends at 1426.
    snip::Image* specialBubble =
        MakePanel(w, root, "SpecialClientBubble", UiPlace::At({0.5f, 0.70f}, {760, 150}), palette::kSky,
                  "shape:round:50");
    MakeLabel(w, specialBubble->transform(), "Text", UiPlace::Fill(16),
              "I only trust the best barber in town!", 44, palette::kInk);
    specialBubble->gameObject()->SetActive(false);
    screen->SpecialClientBubble = specialBubble->gameObject();

    snip::Image* badge = MakePanel(w, root, "SpecialClientBadge", UiPlace::At({0.5f, 0.91f}, {820, 150}),
                                   palette::kAccentDark, "shape:round:40");
    MakeLabel(w, badge->transform(), "Text", UiPlace::Fill(12),
              "<b>\xE2\x98\x85 SPECIAL CLIENT \xE2\x98\x85</b>", 60, palette::kGold);
    badge->gameObject()->SetActive(false);
    screen->SpecialClientBadge = badge->transform();

    // Play for a normal client; play after a video, or skip, for a special one. All below the
    // seated client's chin.
    snip::Button* play =
        MakeButton(w, root, "PlayBtn", UiPlace::At({0.5f, 0.11f}, {620, 180}), "<b>PLAY</b>", palette::kGood);
    OnClick(play, screen, &MainScreen::BtnPlayNow);
    screen->StartBtnGO = play->gameObject();
    // These two buttons take the same area as the play button, which spans 121 to 301 units from
    // the bottom, so the normal and the special set must not be up together. Between themselves
    // they fit closely: this one starts at 155 and the skip button ends at 151.
    snip::Button* special = MakeButton(w, root, "SpecialPlayBtn", UiPlace::At({0.5f, 0.125f}, {620, 170}),
                                       "\xE2\x96\xB6 <b>Play</b> (video)", palette::kGood);
    OnClick(special, screen, &MainScreen::btnPlaySpecialClient);
    screen->SpecialCleintBtnGO = special->gameObject();
    snip::Button* skip = MakeButton(w, root, "SkipClientBtn", UiPlace::At({0.5f, 0.045f}, {440, 130}),
                                    "Next client", palette::kShadow);
    OnClick(skip, screen, &MainScreen::btnSkipLevel);
    screen->SpecialSkinBtn = skip->gameObject();
    // These three stay active but have no size, so they can be neither seen nor pressed. The
    // screen has to scale them up; activating them changes nothing.
    for (snip::GameObject* g : {play->gameObject(), special->gameObject(), skip->gameObject()})
        g->transform()->SetLocalScale({0, 0, 0});

    snip::Button* decorate = MakeButton(w, root, "DecorateBtn", UiPlace::At({0.16f, 0.30f}, {300, 130}),
                                        "Decorate", palette::kAccent);
    OnClick(decorate, screen, &MainScreen::BtnDecorate);
    decorate->gameObject()->SetActive(false);
    screen->DecorateBtnGO = decorate->gameObject();
    // The particles hang on the effects object in the salon, not on the canvas, so they play in
    // the world and not in screen space.
    screen->SparkleDecPS = Burst(w, effects, "SparkleDecPS", palette::kGold, 25);

    // Clear of the decorating hint, which shows just above the Decorate button.
    snip::Button* tools = MakeButton(w, root, "ToolsBtn", UiPlace::At({0.16f, 0.47f}, {300, 130}), "Tools",
                                     palette::kSky, palette::kInk);
    OnClick(tools, screen, &MainScreen::BtnTools);
    tools->gameObject()->SetActive(false);
    screen->ToolBtn = tools->gameObject();

    snip::Button* training = MakeButton(w, root, "TrainingBtn", UiPlace::At({0.84f, 0.30f}, {300, 130}),
                                        "Training", palette::kSky, palette::kInk);
    OnClick(training, screen, &MainScreen::BtnTraining);
    training->gameObject()->SetActive(false);
    screen->TrainingBtn = training->gameObject();

    // The one widget of this canvas that is neither inactive nor at zero scale, so it shows as
    // soon as the canvas is enabled.
    snip::Button* settings = MakeButton(w, root, "SettingsBtn", UiPlace::At({0.91f, 0.96f}, {150, 110}),
                                        "\xE2\x9A\x99", palette::kPanel, palette::kInk);
    OnClick(settings, screen, &MainScreen::BtnSetting);

    // The hands repeat the anchors of the Decorate and Training buttons, and the hints below are
    // set by the same places. Moving a button means moving its hand and its hint as well.
    screen->HandOnDecorBtn = Hand(w, root, "HandOnDecorBtn", {0.16f, 0.30f});
    screen->HandOnTrainingBtn = Hand(w, root, "HandOnTrainingBtn", {0.84f, 0.30f});
    // Each hint above its button, toward the screen's edge: the client's face is in the middle.
    screen->DT0 = Hint(w, root, "DT0", UiPlace::At({0.185f, 0.37f}, {370, 130}), "Make your salon shine!");
    screen->TrainingTut0 = Hint(w, root, "TrainingTut0", UiPlace::At({0.815f, 0.37f}, {370, 130}),
                                "Your training centre is open!");

    // A warm light over the chair while the client is worked on.
    snip::GameObject* light = w.CreateGameObject("GameLight", effects);
    // The light gets no position of its own and takes its place from the effects object.
    auto* lamp = light->AddComponent<snip::Light>();
    lamp->type = snip::LightType::Point;
    lamp->color = {1.0f, 0.92f, 0.8f, 1.0f};
    lamp->intensity = 0.6f;
    lamp->range = 4.0f;
    // The whole object is switched off, so the screen lights the chair by activating it.
    light->SetActive(false);
    screen->GameLight = light;

    // Just the canvas component is disabled. The object stays active, so the MainScreen on it can
    // still run and switch the canvas on.
    canvas->SetEnabled(false);
}

/// The multiplier dial: four bands under a swinging arrow whose pivot is at the dial's foot.
snip::Transform* BuildDial(snip::World& w, snip::Transform* parent) {
    // On the 1700 unit high card the dial spans 505 to 905. That fits it between the top of the
    // video button at 469 and the money line, whose lower edge is at 907; the hub reaches 28 below
    // the dial's foot and still clears the button.
    snip::RectTransform* dial = MakeRect(w, parent, "Dial", UiPlace::At({0.5f, 0.415f}, {800, 400}));
    // Bands from the left (positive angles) to the right: the arrow's angle picks the multiplier.
    struct Band {
        const char* label;
        float angle;
        snip::Color colour;
    };
    // The angles are degrees from straight up, and they place the labels only. They have to agree
    // with how the screen turns an arrow angle into a multiple, or the arrow would point at one
    // number while another is paid.
    const Band bands[] = {{"x3", 26.0f, palette::kSky},
                          {"x4", 4.5f, palette::kGood},
                          {"x5", -16.5f, palette::kGold},
                          {"x6", -30.0f, palette::kAccent}};
    for (const Band& b : bands) {
        // The chips lie on a circle of radius 360 about the dial's foot. A positive angle goes
        // left, hence the minus on the sine, and 200 is taken off because positions count from the
        // dial's centre, half its 400 height above the foot. For x3, 26 degrees give a sine of
        // 0.438 and a cosine of 0.899, so the chip lands at about (-158, 124); x6 at -30 degrees
        // lands at (180, 112).
        const float rad = b.angle * 3.14159265f / 180.0f;
        const Vector2 at{-std::sin(rad) * 360.0f, std::cos(rad) * 360.0f - 200.0f};
        snip::Image* chip = MakePanel(w, dial, std::string("Band ") + b.label,
                                      UiPlace::At({0.5f, 0.5f}, {84, 64}, at), b.colour, "shape:round:30");
        chip->raycastTarget = false;
        MakeLabel(w, chip->transform(), "Text", UiPlace::Fill(), std::string("<b>") + b.label + "</b>", 36,
                  palette::kInk);
    }
    // The pivot is moved to the arrow's lower end so that it swings about the dial's foot; with a
    // central pivot it would spin about its own middle. At 300 units long it stops short of the
    // chips, whose centres are 360 out.
    UiPlace arrowPlace = UiPlace::At({0.5f, 0.0f}, {22, 300});
    arrowPlace.pivot = {0.5f, 0.0f};
    snip::Image* arrow = MakePanel(w, dial, "Arrow", arrowPlace, palette::kInk, "shape:round:10");
    arrow->raycastTarget = false;
    // Made after the arrow, so it is drawn over the arrow's foot and covers the turning point.
    MakePanel(w, dial, "Hub", UiPlace::At({0.5f, 0.0f}, {56, 56}), palette::kInk, "shape:circle")
        ->raycastTarget = false;
    // The arrow is returned, not the dial, because it is the part the screen turns.
    return arrow->transform();
}

void BuildGameCompleteScreen(snip::World& w, snip::Transform* effects) {
    // Order 12 puts this canvas over the main screen's 10 and under the game over's 14.
    snip::Canvas* canvas = MakeCanvas(w, "GameCompleteCanvas", 12);
    snip::Transform* root = canvas->transform();
    // The tap to continue opens it with the level's earnings, through the UI manager it joins.
    auto* screen = canvas->gameObject()->AddComponent<GameCompleteScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;

    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.55f});
    // Opaque: the client's verdict bubble waits under it.
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {980, 1700}),
                  {palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f}, "shape:round:60");
    // The places from here on are fractions of the 980 x 1700 card, not of the screen.
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.955f}, {900, 110}), "<b>Level complete!</b>", 76,
              palette::kAccentDark);

    // Before and after pictures from the picture cameras.
    const char* pictures[][2] = {{"BeforePicture", "Before"}, {"CurrentPicture", "After"}};
    // The first string of a pair is the texture's name and has to match the one the picture camera
    // draws to. The second is the caption and also names the objects. They differ for the right
    // picture: k = 1 shows the texture "CurrentPicture" under the caption "After".
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? 0.27f : 0.73f;
        snip::RectTransform* frame =
            MakeRect(w, c, std::string(pictures[k][1]) + "Picture", UiPlace::At({x, 0.83f}, {300, 300}));
        auto* raw = frame->gameObject()->AddComponent<snip::RawImage>();
        raw->texture = pictures[k][0];
        raw->raycastTarget = false;
        MakeLabel(w, c, std::string(pictures[k][1]) + "Label", UiPlace::At({x, 0.725f}, {300, 56}),
                  pictures[k][1], 40, palette::kInk);
    }

    // The heart and the cross share one place, and both start hidden, so the screen shows one
    // according to the verdict.
    snip::Text* like = MakeLabel(w, c, "LikeHand", UiPlace::At({0.2f, 0.67f}, {160, 110}), "\xE2\x99\xA5",
                                 100, palette::kAccent);
    snip::Text* dislike = MakeLabel(w, c, "DislikeHand", UiPlace::At({0.2f, 0.67f}, {160, 110}),
                                    "\xE2\x9C\x96", 90, palette::kBad);
    like->gameObject()->SetActive(false);
    dislike->gameObject()->SetActive(false);
    screen->LikeHand = like->gameObject();
    screen->DislikeHand = dislike->gameObject();
    screen->tLikes = MakeLabel(w, c, "tLikes", UiPlace::At({0.55f, 0.68f}, {600, 70}), "", 52, palette::kInk);
    screen->tXP = MakeLabel(w, c, "tXP", UiPlace::At({0.55f, 0.645f}, {600, 56}), "", 44, palette::kGood);
    snip::Text* line =
        MakeLabel(w, c, "tSucessText", UiPlace::At({0.5f, 0.605f}, {880, 80}), "", 44, palette::kAccentDark);
    line->enableWordWrapping = true;
    screen->tSucessText = line;

    screen->tMoney =
        MakeLabel(w, c, "tMoney", UiPlace::At({0.5f, 0.56f}, {600, 90}), "0", 72, palette::kGold);
    MakeLabel(w, c, "Coin", UiPlace::At({0.5f, 0.56f}, {90, 90}, {-150, 0}), "\xE2\x97\x8F", 72,
              palette::kGold);

    screen->Arrow = BuildDial(w, c);
    // The curve runs from 0 to 1 over a time of 0 to 1 and is flat at both ends, so movement
    // driven by it starts and stops gently. Halfway through the time it gives 0.5.
    screen->arrowCurve = snip::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // The video claim: the arrow's multiple of the coins after a rewarded video.
    snip::Button* video =
        MakeButton(w, c, "ClaimBtn", UiPlace::At({0.5f, 0.22f}, {700, 190}), "", palette::kGood);
    // The button's own caption is its first child and is not wanted here, since two labels and an
    // icon are added instead. It is looked up by index before they are added.
    if (snip::Transform* label = video->transform()->GetChild(0)) label->gameObject()->SetActive(false);
    screen->tClaimx = MakeLabel(w, video->transform(), "tClaimx", UiPlace::At({0.5f, 0.68f}, {560, 80}),
                                "Get <color=yellow>3x", 60, snip::Color::White());
    screen->tClaimMoney = MakeLabel(w, video->transform(), "tClaimMoney",
                                    UiPlace::At({0.5f, 0.3f}, {560, 70}), "0", 50, snip::Color::White());
    snip::Text* icon = MakeLabel(w, video->transform(), "VideoIcon", UiPlace::At({0.1f, 0.5f}, {100, 100}),
                                 "\xE2\x96\xB6", 70, snip::Color::White());
    // VideoBtn is the play icon inside the button, not the button. The object that takes the
    // press, and that is scaled up to appear, is ClaimBtn.
    screen->VideoBtn = icon->transform();
    OnClick(video, screen, &GameCompleteScreen::BtnClaim5X);
    screen->ClaimBtn = video->gameObject();

    // The plain claim: the coins as they are.
    snip::Button* plain =
        MakeButton(w, c, "NoThanksBtn", UiPlace::At({0.5f, 0.1f}, {440, 120}), "Claim", palette::kShadow);
    OnClick(plain, screen, &GameCompleteScreen::BtnNoThanks);
    screen->NoThanksBtn = plain->gameObject();
    // Both claims start at zero scale, like the play buttons of the main screen, so they cannot be
    // pressed until the screen scales them up.
    video->transform()->SetLocalScale({0, 0, 0});
    plain->transform()->SetLocalScale({0, 0, 0});

    // The salon's day bar and the meter towards the next tool.
    snip::Image* sc = MakeBar(w, c, "SC", UiPlace::At({0.35f, 0.035f}, {420, 40}), {0.85f, 0.82f, 0.8f, 1.0f},
                              palette::kAccent);
    screen->SC = sc;
    screen->tPercentage =
        MakeLabel(w, c, "tPercentage", UiPlace::At({0.62f, 0.035f}, {160, 60}), "0%", 40, palette::kInk);
    snip::Image* base = MakePanel(w, c, "NextToolBase", UiPlace::At({0.86f, 0.12f}, {150, 150}),
                                  {0.3f, 0.3f, 0.3f, 0.4f}, "shape:round:30");
    base->raycastTarget = false;
    snip::Image* fill = MakePanel(w, base->transform(), "NextToolProgress", UiPlace::Fill(), palette::kGold,
                                  "shape:round:30");
    // The fill amount counts only for an image of the Filled type. It runs from 0 to 1: at 0
    // nothing is drawn, and 0.4 would cover 60 of the 150 units of height.
    fill->type = snip::Image::Type::Filled;
    fill->fillMethod = snip::Image::FillMethod::Vertical;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    screen->NextToolBase = base;
    screen->NextToolProgress = fill;
    screen->tNextToolProgress = MakeLabel(w, c, "tNextToolProgress", UiPlace::At({0.86f, 0.045f}, {200, 60}),
                                          "0%", 40, palette::kInk);
    // Hiding the base hides the fill, which is its child. The percentage label is a child of the
    // card, so it needs hiding, and later showing, by itself.
    base->gameObject()->SetActive(false);
    screen->tNextToolProgress->gameObject()->SetActive(false);

    screen->ConfettiPS = Burst(w, effects, "LevelConfetti", palette::kAccent, 60);
    // The coins fly up towards the balance over the salon.
    snip::ParticleSystem* coins = Burst(w, effects, "CoinFlight", palette::kGold, 30);
    auto* flight = coins->gameObject()->AddComponent<PSAnim>();
    // The target is an empty object in the salon, not the balance on the HUD, because the coins
    // are particles in the world and need a point in the same space. As a child of the effects
    // object it moves along with the burst.
    flight->target = MakeEmpty(w, effects, "CoinTarget", {0.6f, 1.2f, 0.0f})->transform();
    flight->speed = 4.0f;
    flight->delay = 0.4f;
    // Unlike the confetti, the coins are handed over as their PSAnim and not as the particle
    // system, so the screen starts the flight through it.
    screen->MoneyPS = flight;
    canvas->SetEnabled(false);
}

void BuildGameoverScreen(snip::World& w, snip::Transform* effects) {
    snip::Canvas* canvas = MakeCanvas(w, "GameoverCanvas", 14);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<GameoverScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;
    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.6f});
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {900, 900}), palette::kPanel, "shape:round:60");
    snip::Text* angry = MakeLabel(w, card->transform(), "Angry", UiPlace::At({0.5f, 0.68f}, {300, 300}),
                                  "\xE2\x98\xB9", 260, palette::kBad);
    screen->Angry = angry->transform();
    MakeLabel(w, card->transform(), "Title", UiPlace::At({0.5f, 0.38f}, {820, 200}),
              "<b>Oh no!</b>\nThe client is not happy.", 60, palette::kInk);
    snip::Button* restart = MakeButton(w, card->transform(), "ContinueBtn",
                                       UiPlace::At({0.5f, 0.13f}, {520, 160}), "Try again", palette::kAccent);
    // The one button of this screen, so trying again is the way on from here.
    OnClick(restart, screen, &GameoverScreen::BtnRestart);
    screen->AngryPS = Burst(w, effects, "AngryPS", {0.4f, 0.4f, 0.45f, 1.0f}, 20);
    canvas->SetEnabled(false);
}

}  // namespace

void BuildHomeScreens(snip::World& world, GameManager& gm) {
    // Effects play in the salon, over the chair.
    snip::GameObject* effects = world.CreateGameObject("ScreenEffects");
    // The bursts, the chair light and the coins' target hang on this object, so moving it moves
    // them together.
    effects->transform()->SetLocalPosition({-2.36f, 1.6f, 0.8f});
    BuildMainScreen(world, gm, effects->transform());
    BuildGameCompleteScreen(world, effects->transform());
    BuildGameoverScreen(world, effects->transform());
}

}  // namespace snipwell::content
