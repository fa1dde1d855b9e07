#include "content/scenes/gameplay_hud.h"

#include <string>

#include "content/scenes/drag_demo.h"
#include "content/scenes/scene_kit.h"
#include "content/scenes/target_slot.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/rotator.h"
#include "game/ui_manager.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector2;

constexpr Color kHintPanel{0.13f, 0.11f, 0.17f, 0.78f};
// Tap to continue: over the level-complete card (12) and the game-over card (14), under the tips
// (16), the rating's celebrations (17, 19) and the review popup (18).
constexpr int kContinueOrder = 15;
constexpr Color kGirlEmoji{1.0f, 0.62f, 0.78f, 1.0f};
constexpr Color kBoyEmoji{1.0f, 0.85f, 0.3f, 1.0f};

snip::Sprite ShapeSprite(const std::string& name, const std::string& shape, Vector2 size) {
    snip::Sprite s;
    s.name = name;
    s.texture = shape;
    s.size = size;
    snip::SpriteRegistry::Register(s);
    return s;
}

/// A hint: a dark rounded card with a line of text, hidden until its moment.
snip::GameObject* Hint(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       const std::string& text) {
    snip::Image* card = MakePanel(w, parent, name, place, kHintPanel, "shape:round:40");
    card->raycastTarget = false;
    MakeLabel(w, card->transform(), "Text", UiPlace::Fill(24), text, 46, Color::White());
    card->gameObject()->SetActive(false);
    return card->gameObject();
}

template <typename T>
void OnClick(snip::Button* button, T* target, void (T::*method)()) {
    snip::Handle<T> keep(target);
    button->onClick.Add([keep, method] {
        if (T* t = keep.Get()) (t->*method)();
    });
}

snip::Handle<snip::GameObject> Speech(snip::World& w, snip::Transform* parent, const std::string& name,
                                      Color colour, snip::Handle<snip::Text>& text) {
    snip::Image* bubble =
        MakePanel(w, parent, name, UiPlace::At({0.5f, 0.74f}, {760, 250}), colour, "shape:round:60");
    bubble->raycastTarget = false;
    auto* layout = bubble->gameObject()->AddComponent<snip::HorizontalLayoutGroup>();
    layout->padding = {40, 40, 30, 30};
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childAlignment = snip::TextAnchor::MiddleCenter;
    text = MakeLabel(w, bubble->transform(), "Text", UiPlace::Fill(0), "", 52, palette::kInk);
    bubble->gameObject()->SetActive(false);
    return bubble->gameObject();
}

snip::ParticleSystem* Confetti(snip::World& w, snip::Transform* parent, const std::string& name, int count,
                               float size) {
    snip::GameObject* g = MakeEmpty(w, parent, name, {0.0f, 0.35f, 1.2f});
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = snip::MinMaxCurve(1.2f, 1.8f);
    ps->main.startSpeed = snip::MinMaxCurve(0.8f, 1.6f);
    ps->main.startSize = snip::MinMaxCurve(size * 0.6f, size);
    ps->main.startColor = snip::MinMaxGradient(palette::kAccent, palette::kGold);
    ps->main.gravityModifier = 0.25f;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = snip::MinMaxCurve(0.0f);
    ps->emission.bursts.push_back({0.0f, count, 1, 0.01f});
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 35.0f;
    ps->shape.radius = 0.1f;
    return ps;
}

/// The top band: its backdrop (faded in at the chair), and on it the mood bars with their faces,
/// the tick where Next shows and the coins the level pays at 100 %. Hiding the panel hides the
/// backdrop with it, so a level without the bars shows the salon there.
void BuildTopPanel(snip::World& w, snip::Transform* root, GameplayScreen& hud, UIManager& ui) {
    snip::RectTransform* band = MakeRect(w, root, "TopPanel", UiPlace::At({0.5f, 1.0f}, {1080, 290}, {0, -145}));
    hud.TopPanel = band->gameObject();
    snip::Image* backdrop = MakePanel(w, band, "GPFadeImage", UiPlace::Fill(), {0.98f, 0.86f, 0.9f, 0.0f});
    backdrop->raycastTarget = false;
    ui.GPFadeImage = backdrop;
    snip::Image* top = MakePanel(w, band, "Bars", UiPlace::At({0.5f, 0.5f}, {1020, 230}, {0, 5}), palette::kPanel,
                                 "shape:round:48");
    top->raycastTarget = false;
    snip::Transform* t = top->transform();

    snip::Image* happy = MakePanel(w, t, "HappySmile", UiPlace::At({0.0f, 0.72f}, {84, 84}, {70, 0}),
                                   palette::kGood, "shape:circle");
    happy->raycastTarget = false;
    happy->SetEnabled(false);
    hud.HappySmile = happy;
    MakeLabel(w, happy->transform(), "Face", UiPlace::Fill(0), "<b>:)</b>", 40, Color::White());
    hud.HappyProgressBar = MakeBar(w, t, "HappyProgressBar", UiPlace::At({0.5f, 0.72f}, {620, 52}, {-50, 0}),
                                   palette::kShadow, palette::kGood);

    snip::Image* angry = MakePanel(w, t, "AngrySmile", UiPlace::At({0.0f, 0.3f}, {84, 84}, {70, 0}),
                                   palette::kBad, "shape:circle");
    angry->raycastTarget = false;
    hud.AngrySmile = angry;
    MakeLabel(w, angry->transform(), "Face", UiPlace::Fill(0), "<b>:(</b>", 40, Color::White());
    hud.AngryProgressBar = MakeBar(w, t, "AngryProgressBar", UiPlace::At({0.5f, 0.3f}, {620, 40}, {-50, 0}),
                                   palette::kShadow, palette::kBad);

    // A tick at the share where Next shows.
    hud.t75Money = MakeLabel(w, t, "t75Money", UiPlace::At({0.5f, 0.72f}, {120, 40}, {-50 + 620 * 0.25f, 48}),
                             "75%", 28, palette::kInk);
    // What a full bar pays, on a gold tag at its end: the level's coins to win, not the balance.
    snip::Image* prize = MakePanel(w, t, "Prize", UiPlace::At({1.0f, 0.72f}, {196, 76}, {-112, 0}), palette::kGold,
                                   "shape:round:38");
    prize->raycastTarget = false;
    snip::Image* coin = MakePanel(w, prize->transform(), "MoneyIcon100", UiPlace::At({0.0f, 0.5f}, {52, 52}, {38, 0}),
                                  {1.0f, 0.93f, 0.55f, 1.0f}, "shape:circle");
    coin->raycastTarget = false;
    ui.MoneyIcon100 = coin->transform();
    MakeLabel(w, prize->transform(), "Plus", UiPlace::At({0.0f, 0.5f}, {26, 60}, {80, 2}), "<b>+</b>", 40,
              palette::kInk);
    hud.t95Money = MakeLabel(w, prize->transform(), "t95Money", UiPlace::At({0.0f, 0.5f}, {100, 60}, {145, 0}),
                             "200", 42, palette::kInk);
    hud.t95Money->alignment = snip::TextAnchor::MiddleLeft;
    hud.tDay = MakeLabel(w, t, "tDay", UiPlace::At({1.0f, 0.3f}, {196, 44}, {-112, 0}), "at 100%", 28,
                         palette::kInk);
}

/// The target-style prompt, its picture and the corner slot the picture rests in.
void BuildMatchStyle(snip::World& w, snip::Transform* root, GameplayScreen& hud, const std::string& picture) {
    snip::Image* slot =
        MakePanel(w, root, "AfterImageRef", UiPlace::At({0.0f, 1.0f}, {300, 300}, {175, -440}),
                  Color::White(), "shape:round:30");
    slot->raycastTarget = false;
    snip::RawImage* shown = MakeRawImage(w, slot->transform(), "AfterPicture", UiPlace::Fill(10), picture);
    // On a dark tag: under the picture is the salon, often a light wall.
    snip::Image* tag = MakePanel(w, slot->transform(), "CaptionTag", UiPlace::At({0.5f, 0.0f}, {150, 46}, {0, -30}),
                                 kHintPanel, "shape:round:23");
    tag->raycastTarget = false;
    MakeLabel(w, tag->transform(), "Caption", UiPlace::Fill(0), "Target", 30, Color::White());
    // A surprise level has no target to show.
    snip::Image* any = MakePanel(w, slot->transform(), "AnyStyle", UiPlace::Fill(10), palette::kGold, "shape:round:24");
    any->raycastTarget = false;
    MakeLabel(w, any->transform(), "Text", UiPlace::Fill(10), "<size=120><b>?</b></size>\nAny style!", 44,
              palette::kInk);
    any->gameObject()->SetActive(false);
    auto* choice = slot->gameObject()->AddComponent<TargetSlot>();
    choice->picture = shown->gameObject();
    choice->caption = tag->gameObject();
    choice->anyStyle = any->gameObject();
    slot->gameObject()->SetActive(false);
    hud.AfterImageRef = slot->transform();

    snip::Image* dim = MakePanel(w, root, "MatchThisStyleGO", UiPlace::Fill(0), {0.0f, 0.0f, 0.0f, 0.55f});
    hud.MatchThisStyleGO = dim->gameObject();
    MakeLabel(w, dim->transform(), "Title", UiPlace::At({0.5f, 1.0f}, {1000, 120}, {0, -340}),
              "<b>Match this style!</b>", 76, Color::White());
    hud.MatchStyleTut =
        Hint(w, dim->transform(), "MatchStyleTut", UiPlace::At({0.5f, 0.0f}, {900, 110}, {0, 560}),
             "Make your client look like the picture");
    hud.MatchStyleTut->SetActive(true);
    snip::Button* ok =
        MakeButton(w, dim->transform(), "BtnOK", UiPlace::At({0.5f, 0.0f}, {460, 150}, {0, 380}), "OK");
    OnClick(ok, &hud, &GameplayScreen::BtnOK);
    dim->gameObject()->SetActive(false);

    // Anchored at the top: the prompt puts it at (0, -800), 2.5 times its size.
    snip::Image* frame = MakePanel(w, root, "AfterImageGO", UiPlace::At({0.5f, 1.0f}, {300, 300}, {0, -800}),
                                   Color::White(), "shape:round:30");
    frame->raycastTarget = false;
    hud.AfterImageGO = frame->gameObject();
    hud.BodyRawImage =
        MakeRawImage(w, frame->transform(), "BodyRawImage", UiPlace::Fill(10), picture)->gameObject();
    hud.FaceRawImage =
        MakeRawImage(w, frame->transform(), "FaceRawImage", UiPlace::Fill(10), picture)->gameObject();
    frame->gameObject()->SetActive(false);
}

/// The first level's pointing hand with its hold ring and what it says (DragDemo moves it).
void BuildDragDemo(snip::World& w, snip::Transform* root) {
    UiPlace at = UiPlace::At({0.0f, 0.0f}, {220, 320});
    at.pivot = {0.5f, 1.0f};
    snip::RectTransform* hand = MakeRect(w, root, "DragHand", at);
    snip::Image* ring = MakePanel(w, hand, "HoldRing", UiPlace::At({0.5f, 1.0f}, {120, 120}), palette::kAccent,
                                  "shape:circle");
    ring->type = snip::Image::Type::Filled;
    ring->fillMethod = snip::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->raycastTarget = false;
    snip::Image* hole = MakePanel(w, ring->transform(), "Hole", UiPlace::At({0.5f, 0.5f}, {76, 76}),
                                  {1, 1, 1, 0.85f}, "shape:circle");
    hole->raycastTarget = false;
    // The finger's tip is the top of the glyph; a shadow keeps it readable on light hair.
    for (int k = 0; k < 2; ++k) {
        snip::Text* glyph = MakeLabel(w, hand, k == 0 ? "Shadow" : "Hand",
                                      UiPlace::At({0.5f, 1.0f}, {260, 260}, {k == 0 ? 6.0f : 0.0f, k == 0 ? -71.0f : -65.0f}),
                                      "\xE2\x98\x9D", 240, k == 0 ? Color{0, 0, 0, 0.45f} : Color::White());
        glyph->raycastTarget = false;
    }
    snip::Image* card = MakePanel(w, hand, "Card", UiPlace::At({0.5f, 1.0f}, {330, 70}, {0, -235}), kHintPanel,
                                  "shape:round:35");
    card->raycastTarget = false;
    snip::Text* caption = MakeLabel(w, card->transform(), "Caption", UiPlace::Fill(0), "Press and hold", 36,
                                    Color::White());
    auto* demo = root->gameObject()->AddComponent<DragDemo>();
    demo->hand = hand;
    demo->ring = ring;
    demo->caption = caption;
    hand->gameObject()->SetActive(false);
}

/// The rotate slider along the bottom, with the hand that shows how to use it.
void BuildSlider(snip::World& w, snip::Transform* root, GameplayScreen& hud) {
    snip::Slider* slider =
        MakeSlider(w, root, "rSlider", UiPlace::At({0.5f, 0.0f}, {800, 60}, {0, 200}), -1.0f, 1.0f);
    slider->SetValueWithoutNotify(0.0f);
    hud.rSlider = slider;
    snip::Handle<GameplayScreen> keep(&hud);
    slider->onValueChanged.Add([keep](float) {
        if (GameplayScreen* s = keep.Get()) s->OnRSliderValueChange();
    });
    auto* release = slider->gameObject()->AddComponent<snip::EventTrigger>();
    release->pointerUp.Add([keep](const snip::PointerEventData&) {
        if (GameplayScreen* s = keep.Get()) s->BtnSliderUp();
    });
    // Over the slider's left end: a tool at rest hangs down the middle of the screen.
    MakeLabel(w, slider->transform(), "Caption", UiPlace::At({0.0f, 1.0f}, {400, 50}, {230, 40}),
              "\xE2\x9F\xB2 Turn the client", 34, Color::White(), snip::TextAnchor::MiddleLeft);
    slider->gameObject()->SetActive(false);

    snip::RectTransform* hint =
        MakeRect(w, root, "SliderHint", UiPlace::At({0.5f, 0.0f}, {800, 120}, {0, 200}));
    snip::Image* hand = MakePanel(w, hint, "SliderHandTut", UiPlace::At({0.5f, 0.5f}, {110, 110}),
                                  {1, 1, 1, 0.9f}, "shape:circle");
    hand->raycastTarget = false;
    MakeLabel(w, hand->transform(), "Finger", UiPlace::Fill(0), "<b>Slide</b>", 26, palette::kInk);
    hud.SliderHandTut = hand->gameObject();
    hint->gameObject()->SetActive(false);
}

/// The size button on the left, with its list of three sizes above it; the button stands just
/// above the hints' cards.
void BuildTrimmerSizes(snip::World& w, snip::Transform* root, GameplayScreen& hud) {
    snip::RectTransform* popup =
        MakeRect(w, root, "TrimmerSizePopup", UiPlace::At({0.0f, 0.5f}, {170, 700}, {110, 70}));
    hud.TrimmerSizePopup = popup->gameObject();
    // Narrow to wide: the cut the trimmer leaves.
    const Vector2 sizes[3] = {{40, 110}, {75, 110}, {110, 110}};
    for (int i = 0; i < 3; ++i)
        hud.TrimmerSizesSprites.push_back(
            ShapeSprite("TrimmerSize" + std::to_string(i), "shape:round:12", sizes[i]));

    snip::Button* open = MakeButton(w, popup, "TrimmerSizeBtn",
                                    UiPlace::At({0.5f, 0.0f}, {160, 160}, {0, 80}), "", palette::kPanel);
    OnClick(open, &hud, &GameplayScreen::BtnTrimmerSize);
    // The chosen width over its name, so the button does not read as a blank square.
    snip::Image* selected = MakePanel(w, open->transform(), "SelectedTrimmerSize",
                                      UiPlace::At({0.5f, 0.6f}, {96, 96}), palette::kInk);
    MakeLabel(w, open->transform(), "Caption", UiPlace::At({0.5f, 0.0f}, {160, 40}, {0, 24}), "Size", 30,
              palette::kInk);
    selected->sprite = hud.TrimmerSizesSprites[2];
    selected->preserveAspect = true;
    selected->raycastTarget = false;
    hud.SelectedTrimmerSize = selected;

    UiPlace listAt = UiPlace::At({0.5f, 0.0f}, {160, 520}, {0, 170});
    listAt.pivot = {0.5f, 0.0f};
    snip::RectTransform* list = MakeRect(w, popup, "TrimmerSizeSelection", listAt);
    list->SetLocalScale({1.0f, 0.0f, 1.0f});
    hud.TrimmerSizeSelection = list;
    snip::Handle<GameplayScreen> keep(&hud);
    for (int i = 0; i < 3; ++i) {
        snip::Button* b =
            MakeButton(w, list, "TrimmerSize" + std::to_string(i),
                       UiPlace::At({0.5f, 0.0f}, {150, 150}, {0, 85.0f + 170.0f * static_cast<float>(i)}), "",
                       palette::kPanel);
        snip::Image* mark =
            MakePanel(w, b->transform(), "Chosen", UiPlace::Fill(-8), palette::kAccent, "shape:round:44");
        mark->raycastTarget = false;
        mark->SetEnabled(i == 2);
        snip::Image* picture =
            MakePanel(w, b->transform(), "Size", UiPlace::At({0.5f, 0.5f}, {100, 100}), palette::kInk);
        picture->sprite = hud.TrimmerSizesSprites[static_cast<size_t>(i)];
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        hud.TrimmerSizeButtons.emplace_back(mark);
        b->onClick.Add([keep, i] {
            if (GameplayScreen* s = keep.Get()) s->BtnSelectTrimmerSize(i);
        });
    }
    popup->gameObject()->SetActive(false);
}

/// An emoji pop-up with its six faces.
void BuildEmoji(snip::World& w, snip::Transform* root, const std::string& name, Color colour,
                snip::Handle<snip::Transform>& trans, snip::Handle<snip::Image>& image,
                snip::Handle<snip::Text>& text) {
    snip::RectTransform* t = MakeRect(w, root, name, UiPlace::At({0.5f, 0.62f}, {300, 320}));
    t->SetLocalScale({0, 0, 0});
    trans = t;
    snip::Image* face =
        MakePanel(w, t, "iEmoji", UiPlace::At({0.5f, 1.0f}, {220, 220}, {0, -110}), colour, "shape:circle");
    face->raycastTarget = false;
    image = face;
    // The label covers the disc and the space under it: its text (the reaction's sprite name, see
    // Reaction) puts the face on the disc and the word below.
    text = MakeLabel(w, t, "tEmojiText", UiPlace::Fill(0), "", 50, Color::White());
}

/// A reaction's sprite: a disc, named by the face drawn on it and the word said.
snip::Sprite Reaction(const std::string& word, bool happy, Vector2 size) {
    const char* face = happy ? "\xE2\x98\xBA" : "\xE2\x98\xB9";  // smiling and frowning faces
    return ShapeSprite("<size=170><color=#3B2B20>" + std::string(face) + "</color></size>\n" + word,
                       "shape:circle", size);
}

}  // namespace

UIManager* BuildGameplayHud(snip::World& w, snip::GameObject& managers, GameManager& gm) {
    const std::string picture = gm.AfterCam && gm.AfterCam->targetTexture ? gm.AfterCam->targetTexture->name
                                                                          : std::string("AfterPicture");

    // ---- the UI manager's own canvas: balance, speech, tap to continue, the no-ad notice ----
    snip::Canvas* top = MakeCanvas(w, "UIManagerCanvas", 30);
    snip::Transform* troot = top->transform();
    auto* ui = managers.AddComponent<UIManager>();
    ui->overlay = top;
    top->SetEnabled(false);
    ui->Data = DataAssets::Get<GameData>(GameData::kAssetName);

    snip::Image* money = MakePanel(w, troot, "MoneyPanel", UiPlace::At({1.0f, 1.0f}, {300, 96}, {-180, -70}),
                                   palette::kPanel, "shape:round:48");
    money->raycastTarget = false;
    snip::Image* coin = MakePanel(w, money->transform(), "Coin", UiPlace::At({0.0f, 0.5f}, {70, 70}, {50, 0}),
                                  palette::kGold, "shape:circle");
    coin->raycastTarget = false;
    ui->tMoney = MakeLabel(w, money->transform(), "tMoney", UiPlace::At({0.5f, 0.5f}, {200, 80}, {35, 0}),
                           "0", 48, palette::kInk);

    // The client's verdict bubble sits over the gameplay but under the level-end card (sorting
    // 12), which would otherwise have it over its before and after pictures; the card shows
    // the same line.
    snip::Transform* speech = MakeCanvas(w, "SpeechCanvas", 11)->transform();
    ui->SucessSpeechBubble = Speech(w, speech, "SucessSpeechBubble", {0.9f, 1.0f, 0.9f, 1.0f}, ui->tSucess);
    ui->FailSpeechBubble = Speech(w, speech, "FailSpeechBubble", {1.0f, 0.9f, 0.88f, 1.0f}, ui->tFail);
    snip::Image* outline = MakePanel(w, troot, "OutlineRed", UiPlace::Fill(0), {0.93f, 0.2f, 0.2f, 0.35f});
    outline->raycastTarget = false;
    outline->gameObject()->SetActive(false);
    ui->OutlineRed = outline->gameObject();
    ui->wall = SharedMaterial("Standard", Color::White());

    // Slides in from above: its parent's origin sits 560 px up from the bottom of the screen.
    snip::RectTransform* noAdLayer =
        MakeRect(w, troot, "NoAdLayer", UiPlace::At({0.5f, 0.0f}, {1080, 0}, {0, 560}));
    snip::Image* noAd = MakePanel(w, noAdLayer, "NoAdPopup", UiPlace::At({0.5f, 0.5f}, {820, 170}),
                                  palette::kInk, "shape:round:40");
    noAd->raycastTarget = false;
    noAd->transform()->SetLocalPosition({0.0f, 1500.0f, 0.0f});
    MakeLabel(w, noAd->transform(), "Text", UiPlace::Fill(20), "No video right now. Try again in a moment!",
              40, Color::White());
    ui->NoAdPopup = static_cast<snip::RectTransform*>(noAd->transform());

    // ---- the gameplay HUD ----
    snip::Canvas* canvas = MakeCanvas(w, "GameplayCanvas", 5);
    snip::Transform* root = canvas->transform();
    auto* hud = canvas->gameObject()->AddComponent<GameplayScreen>();
    hud->Data = ui->Data;
    hud->canvas = canvas;
    ui->gameplayScreen = hud;
    hud->BarberCam = gm.MainCamParent;
    if (snip::Transform* pivot = gm.MainCamParent.Get())
        hud->BarberCamRot = pivot->gameObject()->GetComponent<Rotator>();

    // The backdrop of the banner's strip at the bottom, faded in at the chair; first, so drawn
    // below the rest. (The top band's is part of the top panel.)
    snip::Image* band1 = MakePanel(w, root, "GPFadeImage1", UiPlace::At({0.5f, 0.0f}, {1080, 150}, {0, 75}),
                                   {0.98f, 0.86f, 0.9f, 0.0f});
    band1->raycastTarget = false;
    ui->GPFadeImage1 = band1;
    ui->BackColors = {{0.93f, 0.87f, 0.8f, 1.0f},
                      {0.82f, 0.9f, 0.95f, 1.0f},
                      {0.9f, 0.84f, 0.93f, 1.0f},
                      {0.85f, 0.93f, 0.86f, 1.0f}};

    BuildTopPanel(w, root, *hud, *ui);
    BuildSlider(w, root, *hud);
    BuildTrimmerSizes(w, root, *hud);

    snip::Button* next = MakeButton(w, root, "BtnNext", UiPlace::At({1.0f, 0.0f}, {300, 140}, {-190, 420}),
                                    "Next", palette::kGood);
    OnClick(next, hud, &GameplayScreen::BtnNext);
    next->gameObject()->SetActive(false);
    hud->NextBtnGO = next->gameObject();
    snip::Button* skip = MakeButton(w, root, "SkipBtn", UiPlace::At({1.0f, 1.0f}, {230, 100}, {-145, -330}),
                                    "Skip", palette::kAccentDark);
    OnClick(skip, hud, &GameplayScreen::BtnSkipLevel);
    skip->gameObject()->SetActive(false);
    hud->SkipBtnGO = skip->gameObject();
    snip::Button* closer = MakeButton(
        w, root, "CloseViewBtn", UiPlace::At({0.0f, 0.0f}, {200, 100}, {130, 420}), "Look", palette::kSky);
    OnClick(closer, hud, &GameplayScreen::BtnCloseView);

    // The shampoo task's own bar and button; the shampoo tool fills one and listens to the other.
    // Under the top panel, between the target picture and Skip: clear of the slider and the tool.
    snip::Image* shampooBar = MakeBar(w, root, "ShampooBar", UiPlace::At({0.5f, 1.0f}, {420, 48}, {0, -335}),
                                      palette::kShadow, palette::kSky);
    shampooBar->transform()->parent()->gameObject()->SetActive(false);
    ui->ShampooBarProgress = shampooBar;
    snip::Button* rinse = MakeButton(w, root, "ShampooNextBtn", UiPlace::At({1.0f, 0.0f}, {300, 140}, {-190, 420}),
                                     "Rinse", palette::kSky);
    rinse->gameObject()->SetActive(false);
    ui->ShampooNextBtn = rinse->gameObject();

    // Hints, each a card at the bottom of the work area.
    const UiPlace hintAt = UiPlace::At({0.5f, 0.0f}, {900, 120}, {0, 620});
    hud->ShampooAddTut = Hint(w, root, "ShampooAddTut", hintAt, "Tap the bottle to add shampoo");
    hud->RubTut = Hint(w, root, "RubTut", hintAt, "Rub the hair to make foam");
    hud->DragTut = Hint(w, root, "DragTut", hintAt, "Drag the tool over the glowing area");
    hud->CloserViewTut = Hint(w, root, "CloserViewTut", UiPlace::At({0.0f, 0.0f}, {520, 110}, {300, 560}),
                              "Tap Look for a closer view");
    hud->SwipeWaxTut = Hint(w, root, "SwipeWaxTut", hintAt, "Swipe left to peel the strip");
    hud->SwipePluckTut = Hint(w, root, "SwipePluckTut", hintAt, "Swipe down to pluck each hair");
    hud->SwipePimpleTut = Hint(w, root, "SwipePimpleTut", hintAt, "Press and hold to squeeze");
    hud->SpaTut = Hint(w, root, "SpaTut", hintAt, "Use the treatments one by one");

    // The closer view: the client as they are now, large, with a way back.
    snip::Image* view = MakePanel(w, root, "CloseViewGO", UiPlace::Fill(0), {0.0f, 0.0f, 0.0f, 0.6f});
    MakeRawImage(w, view->transform(), "CurrentPicture", UiPlace::At({0.5f, 0.55f}, {860, 860}),
                 "CurrentPicture");
    snip::Button* backView = MakeButton(w, view->transform(), "BackCloseViewBtn",
                                        UiPlace::At({0.5f, 0.0f}, {400, 140}, {0, 380}), "Back");
    OnClick(backView, hud, &GameplayScreen::BtnBackCloseView);
    view->gameObject()->SetActive(false);
    hud->CloseViewGO = view->gameObject();

    BuildMatchStyle(w, root, *hud, picture);
    BuildDragDemo(w, root);

    BuildEmoji(w, root, "EmojiTrans", kBoyEmoji, hud->EmojiTrans, hud->iEmoji, hud->tEmojiText);
    BuildEmoji(w, root, "GEmojiTrans", kGirlEmoji, hud->GEmojiTrans, hud->GiEmoji, hud->GtEmojiText);
    const Vector2 face{220, 220};
    hud->Positive25 = Reaction("Nice!", true, face);
    hud->Positive50 = Reaction("Great!", true, face);
    hud->Positive75 = Reaction("Amazing!", true, face);
    hud->Nagative5 = Reaction("Ouch!", false, face);
    hud->Nagative15 = Reaction("Careful!", false, face);
    hud->Nagative30 = Reaction("Oh no!", false, face);
    hud->GPositive25 = Reaction("Lovely!", true, face);
    hud->GPositive50 = Reaction("So pretty!", true, face);
    hud->GPositive75 = Reaction("Gorgeous!", true, face);
    hud->GNagative5 = Reaction("Ow!", false, face);
    hud->GNagative15 = Reaction("Gently!", false, face);
    hud->GNagative30 = Reaction("Not that!", false, face);
    ui->PositivePerList = {25, 50, 75};
    ui->NagativePerList = {5, 15, 25};

    // Tap to continue lives on the UI manager's canvas: the HUD is closed when the verdict shows.
    // It stands under the client's speech bubble, clear of the client's face and gesture below.
    // Its own layer sorts under the salon rating's celebrations, so that a star or an apron won
    // with the verdict covers it and is answered first.
    snip::RectTransform* ttcLayer = MakeRect(w, troot, "ContinueLayer", UiPlace::Fill());
    auto* ttcCanvas = ttcLayer->gameObject()->AddComponent<snip::Canvas>();
    ttcCanvas->overrideSorting = true;
    ttcCanvas->sortingOrder = kContinueOrder;
    snip::Button* ttc = MakeButton(w, ttcLayer, "ContinueBtn", UiPlace::At({0.5f, 0.0f}, {640, 140}, {0, 1130}),
                                   "Tap to continue");
    OnClick(ttc, hud, &GameplayScreen::btnTaptoContinue);
    ttc->gameObject()->SetActive(false);
    hud->TTCbtnGO = ttc->gameObject();

    // A touch plane behind the client, for tasks where the client does not turn. Only the finger
    // stops on it: a tool's tip must not seat on the backdrop behind the client.
    snip::GameObject* plane = MakeEmpty(w, nullptr, "DummyPlaneCollider", {-2.36f, 1.4f, 0.1f});
    plane->layer = kTouchOnlyLayer;
    plane->AddComponent<snip::BoxCollider>()->size = {3.0f, 3.0f, 0.02f};
    plane->SetActive(false);
    hud->DummyPlaneCollider = plane;

    // Effects in front of the main camera.
    if (snip::Transform* cam = gm.MainCam.Get()) {
        ui->ConfettiPS = Confetti(w, cam, "ConfettiPS", 40, 0.03f);
        ui->ConfettiPS100 = Confetti(w, cam, "ConfettiPS100", 120, 0.04f);
        snip::ParticleSystem* happy = Confetti(w, cam, "HappyPS", 12, 0.025f);
        happy->main.startColor = snip::MinMaxGradient(palette::kGood, palette::kGold);
        ui->HappyPS = happy;
    }
    canvas->SetEnabled(false);
    return ui;
}

}  // namespace snipwell::content
