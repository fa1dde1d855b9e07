#include "content/scenes/home_screens.h"

#include <cmath>
#include <string>

#include "content/scenes/scene_kit.h"
#include "content/tool_data_file.h"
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
    snip::Handle<T> h(screen);
    button->onClick.Add([h, method] {
        if (T* s = h.Get()) (s->*method)();
    });
}

snip::GameObject* Hint(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       const std::string& text) {
    snip::Image* panel = MakePanel(w, parent, name, place, palette::kGold, "shape:round:28");
    panel->raycastTarget = false;
    MakeLabel(w, panel->transform(), "Text", UiPlace::Fill(16), text, 40, palette::kInk);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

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
    gm.mainScreenCanvas = canvas;

    // The request bubble over the waiting client; its layout fits the text.
    snip::Image* bubble = MakePanel(w, root, "BubbleSpeech", UiPlace::At({0.5f, 0.80f}, {860, 220}),
                                    palette::kPanel, "shape:round:60");
    bubble->raycastTarget = false;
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

    snip::Image* surprise = MakePanel(w, root, "SurpriseBubble", UiPlace::At({0.5f, 0.80f}, {760, 200}),
                                      palette::kGold, "shape:round:60");
    MakeLabel(w, surprise->transform(), "Text", UiPlace::Fill(24), "<b>Surprise me!</b>\nAny style you like.",
              52, palette::kInk);
    surprise->gameObject()->SetActive(false);
    screen->SurpriseBubbleGO = surprise->gameObject();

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
    snip::Button* special = MakeButton(w, root, "SpecialPlayBtn", UiPlace::At({0.5f, 0.125f}, {620, 170}),
                                       "\xE2\x96\xB6 <b>Play</b> (video)", palette::kGood);
    OnClick(special, screen, &MainScreen::btnPlaySpecialClient);
    screen->SpecialCleintBtnGO = special->gameObject();
    snip::Button* skip = MakeButton(w, root, "SkipClientBtn", UiPlace::At({0.5f, 0.045f}, {440, 130}),
                                    "Next client", palette::kShadow);
    OnClick(skip, screen, &MainScreen::btnSkipLevel);
    screen->SpecialSkinBtn = skip->gameObject();
    for (snip::GameObject* g : {play->gameObject(), special->gameObject(), skip->gameObject()})
        g->transform()->SetLocalScale({0, 0, 0});

    snip::Button* decorate = MakeButton(w, root, "DecorateBtn", UiPlace::At({0.16f, 0.30f}, {300, 130}),
                                        "Decorate", palette::kAccent);
    OnClick(decorate, screen, &MainScreen::BtnDecorate);
    decorate->gameObject()->SetActive(false);
    screen->DecorateBtnGO = decorate->gameObject();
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

    // Top left: the balance shows at the top right once the first level has paid.
    snip::Button* settings = MakeButton(w, root, "SettingsBtn", UiPlace::At({0.09f, 0.96f}, {150, 110}),
                                        "\xE2\x9A\x99", palette::kPanel, palette::kInk);
    OnClick(settings, screen, &MainScreen::BtnSetting);

    screen->HandOnDecorBtn = Hand(w, root, "HandOnDecorBtn", {0.16f, 0.30f});
    screen->HandOnTrainingBtn = Hand(w, root, "HandOnTrainingBtn", {0.84f, 0.30f});
    // Each hint above its button, toward the screen's edge: the client's face is in the middle.
    screen->DT0 = Hint(w, root, "DT0", UiPlace::At({0.185f, 0.37f}, {370, 130}), "Make your salon shine!");
    screen->TrainingTut0 = Hint(w, root, "TrainingTut0", UiPlace::At({0.815f, 0.37f}, {370, 130}),
                                "Your training centre is open!");

    // A warm light over the chair while the client is worked on.
    snip::GameObject* light = w.CreateGameObject("GameLight", effects);
    auto* lamp = light->AddComponent<snip::Light>();
    lamp->type = snip::LightType::Point;
    lamp->color = {1.0f, 0.92f, 0.8f, 1.0f};
    lamp->intensity = 0.6f;
    lamp->range = 4.0f;
    light->SetActive(false);
    screen->GameLight = light;

    canvas->SetEnabled(false);
}

/// The multiplier dial: an arc of four bands over a swinging arrow whose pivot is the hub at the
/// dial's foot. Each band spans exactly the arrow angles that give its multiplier.
snip::Transform* BuildDial(snip::World& w, snip::Transform* parent) {
    snip::RectTransform* dial = MakeRect(w, parent, "Dial", UiPlace::At({0.5f, 0.262f}, {900, 460}, {0, 230}));
    // From the left (positive angles) to the right; the arrow swings between 35 and -35 degrees.
    struct Band {
        const char* label;
        float from, to;
        snip::Color colour;
    };
    const Band bands[] = {{"x3", 35.0f, 17.0f, palette::kSky},
                          {"x4", 17.0f, -8.0f, palette::kGood},
                          {"x5", -8.0f, -25.0f, palette::kGold},
                          {"x6", -25.0f, -35.0f, palette::kAccent}};
    constexpr float kRadius = 385.0f;
    constexpr float kGap = 8.0f;
    for (const Band& b : bands) {
        const float mid = 0.5f * (b.from + b.to);
        const float rad = mid * 3.14159265f / 180.0f;
        const float length = (b.from - b.to) * 3.14159265f / 180.0f * kRadius - kGap;
        UiPlace at = UiPlace::At({0.5f, 0.0f}, {length, 66}, {-std::sin(rad) * kRadius, std::cos(rad) * kRadius});
        snip::Image* chip = MakePanel(w, dial, std::string("Band ") + b.label, at, b.colour, "shape:round:14");
        chip->raycastTarget = false;
        chip->transform()->SetLocalEulerAngles({0, 0, mid});
        // Upright on its band (labels are not turned with their rect).
        MakeLabel(w, chip->transform(), "Text", UiPlace::Fill(), std::string("<b>") + b.label + "</b>", 32,
                  palette::kInk);
    }
    UiPlace arrowPlace = UiPlace::At({0.5f, 0.0f}, {20, 345});
    arrowPlace.pivot = {0.5f, 0.0f};
    snip::Image* arrow = MakePanel(w, dial, "Arrow", arrowPlace, palette::kInk, "shape:round:10");
    arrow->raycastTarget = false;
    MakePanel(w, dial, "Hub", UiPlace::At({0.5f, 0.0f}, {60, 60}), palette::kInk, "shape:circle")->raycastTarget = false;
    return arrow->transform();
}

void BuildGameCompleteScreen(snip::World& w, snip::Transform* effects) {
    snip::Canvas* canvas = MakeCanvas(w, "GameCompleteCanvas", 12);
    snip::Transform* root = canvas->transform();
    // The tap to continue opens it with the level's earnings, through the UI manager it joins.
    auto* screen = canvas->gameObject()->AddComponent<GameCompleteScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;
    screen->toolDatas = MeterTools();

    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.55f});
    // Opaque: the client's verdict bubble waits under it.
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {980, 1700}), palette::kPanel, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.955f}, {900, 110}), "<b>Level complete!</b>", 76,
              palette::kAccentDark);

    // Before and after, framed: the picture taken at the chair and the client as it leaves.
    const char* pictures[][2] = {{"BeforePicture", "Before"}, {"CurrentPicture", "After"}};
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? 0.26f : 0.74f;
        snip::Image* frame = MakePanel(w, c, std::string(pictures[k][1]) + "Frame",
                                       UiPlace::At({x, 0.815f}, {330, 330}), k == 0 ? palette::kShadow : palette::kGood,
                                       "shape:round:30");
        frame->raycastTarget = false;
        snip::RectTransform* picture =
            MakeRect(w, frame->transform(), std::string(pictures[k][1]) + "Picture", UiPlace::Fill(12));
        auto* raw = picture->gameObject()->AddComponent<snip::RawImage>();
        raw->texture = pictures[k][0];
        raw->raycastTarget = false;
        MakeLabel(w, c, std::string(pictures[k][1]) + "Label", UiPlace::At({x, 0.705f}, {300, 56}),
                  std::string("<b>") + pictures[k][1] + "</b>", 42, palette::kInk);
    }
    MakeLabel(w, c, "Arrow", UiPlace::At({0.5f, 0.815f}, {120, 120}), "\xE2\x9E\x9C", 90, palette::kAccentDark);

    // The verdict: a badge (a heart when liked, a sad face when not), the likes and the XP.
    snip::Image* like = MakePanel(w, c, "LikeHand", UiPlace::At({0.2f, 0.652f}, {120, 120}), palette::kAccent,
                                  "shape:circle");
    MakeLabel(w, like->transform(), "Heart", UiPlace::Fill(), "\xE2\x99\xA5", 80, snip::Color::White());
    snip::Image* dislike = MakePanel(w, c, "DislikeHand", UiPlace::At({0.2f, 0.652f}, {120, 120}),
                                     {0.45f, 0.47f, 0.55f, 1.0f}, "shape:circle");
    MakeLabel(w, dislike->transform(), "Face", UiPlace::Fill(), "\xE2\x98\xB9", 90, snip::Color::White());
    like->gameObject()->SetActive(false);
    dislike->gameObject()->SetActive(false);
    screen->LikeHand = like->gameObject();
    screen->DislikeHand = dislike->gameObject();
    screen->tLikes = MakeLabel(w, c, "tLikes", UiPlace::At({0.57f, 0.668f}, {620, 70}), "", 56, palette::kInk);
    screen->tXP = MakeLabel(w, c, "tXP", UiPlace::At({0.57f, 0.632f}, {620, 56}), "", 42, palette::kGood);
    snip::Text* line =
        MakeLabel(w, c, "tSucessText", UiPlace::At({0.5f, 0.593f}, {880, 70}), "", 44, palette::kAccentDark);
    line->enableWordWrapping = true;
    screen->tSucessText = line;

    screen->tMoney =
        MakeLabel(w, c, "tMoney", UiPlace::At({0.5f, 0.545f}, {600, 100}, {40, 0}), "0", 84, palette::kGold);
    MakePanel(w, c, "Coin", UiPlace::At({0.5f, 0.545f}, {76, 76}, {-120, 0}), palette::kGold, "shape:circle")
        ->raycastTarget = false;

    screen->Arrow = BuildDial(w, c);
    screen->arrowCurve = snip::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // The video claim: the arrow's multiple of the coins after a rewarded video.
    snip::Button* video =
        MakeButton(w, c, "ClaimBtn", UiPlace::At({0.5f, 0.185f}, {700, 190}), "", palette::kGood);
    if (snip::Transform* label = video->transform()->GetChild(0)) label->gameObject()->SetActive(false);
    screen->tClaimx = MakeLabel(w, video->transform(), "tClaimx", UiPlace::At({0.55f, 0.68f}, {560, 80}),
                                "Get <color=yellow>3x", 60, snip::Color::White());
    screen->tClaimMoney = MakeLabel(w, video->transform(), "tClaimMoney",
                                    UiPlace::At({0.55f, 0.3f}, {560, 70}), "0", 50, snip::Color::White());
    snip::Text* icon = MakeLabel(w, video->transform(), "VideoIcon", UiPlace::At({0.12f, 0.5f}, {100, 100}),
                                 "\xE2\x96\xB6", 70, snip::Color::White());
    screen->VideoBtn = icon->transform();
    OnClick(video, screen, &GameCompleteScreen::BtnClaim5X);
    screen->ClaimBtn = video->gameObject();

    // The plain claim: the coins as they are; a full button of its own, not a greyed one.
    snip::Button* plain = MakeButton(w, c, "NoThanksBtn", UiPlace::At({0.5f, 0.083f}, {440, 120}), "<b>Claim</b>",
                                     palette::kSky, palette::kInk);
    OnClick(plain, screen, &GameCompleteScreen::BtnNoThanks);
    screen->NoThanksBtn = plain->gameObject();
    video->transform()->SetLocalScale({0, 0, 0});
    plain->transform()->SetLocalScale({0, 0, 0});

    // The salon's day bar and the meter towards the next tool. The percentage is in one size
    // throughout: the screen writes its "%" at 60.
    snip::Image* sc = MakeBar(w, c, "SC", UiPlace::At({0.36f, 0.028f}, {360, 30}), {0.85f, 0.82f, 0.8f, 1.0f},
                              palette::kAccent);
    screen->SC = sc;
    screen->tPercentage =
        MakeLabel(w, c, "tPercentage", UiPlace::At({0.62f, 0.028f}, {180, 70}), "0%", 60, palette::kInk);
    snip::Image* base = MakePanel(w, c, "NextToolBase", UiPlace::At({0.87f, 0.11f}, {140, 140}),
                                  {0.3f, 0.3f, 0.3f, 0.4f}, "shape:round:30");
    base->raycastTarget = false;
    // The base shows the next tool's picture darkened, the fill the same picture in its colours.
    snip::Image* fill = MakePanel(w, base->transform(), "NextToolProgress", UiPlace::Fill(), snip::Color::White(),
                                  "shape:round:30");
    fill->type = snip::Image::Type::Filled;
    fill->fillMethod = snip::Image::FillMethod::Vertical;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    screen->NextToolBase = base;
    screen->NextToolProgress = fill;
    screen->tNextToolProgress = MakeLabel(w, c, "tNextToolProgress", UiPlace::At({0.87f, 0.04f}, {200, 60}),
                                          "0%", 40, palette::kInk);
    base->gameObject()->SetActive(false);
    screen->tNextToolProgress->gameObject()->SetActive(false);

    screen->ConfettiPS = Burst(w, effects, "LevelConfetti", palette::kAccent, 60);
    // The coins fly up towards the balance over the salon.
    snip::ParticleSystem* coins = Burst(w, effects, "CoinFlight", palette::kGold, 30);
    auto* flight = coins->gameObject()->AddComponent<PSAnim>();
    flight->target = MakeEmpty(w, effects, "CoinTarget", {0.6f, 1.2f, 0.0f})->transform();
    flight->speed = 4.0f;
    flight->delay = 0.4f;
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
    OnClick(restart, screen, &GameoverScreen::BtnRestart);
    screen->AngryPS = Burst(w, effects, "AngryPS", {0.4f, 0.4f, 0.45f, 1.0f}, 20);
    canvas->SetEnabled(false);
}

}  // namespace

void BuildHomeScreens(snip::World& world, GameManager& gm) {
    // Effects play in the salon, over the chair.
    snip::GameObject* effects = world.CreateGameObject("ScreenEffects");
    effects->transform()->SetLocalPosition({-2.36f, 1.6f, 0.8f});
    BuildMainScreen(world, gm, effects->transform());
    BuildGameCompleteScreen(world, effects->transform());
    BuildGameoverScreen(world, effects->transform());
}

}  // namespace snipwell::content
