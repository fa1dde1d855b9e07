/*
 * Assembles the salon scene in code: lights, sound, room, way points, cameras, managers and
 * screens. BuildBarberScene creates the objects and hands them to the GameManager, then builds the
 * HUD, whose UIManager is needed to link the chairs and the screens. Each screen built here is a
 * canvas with its component, the widgets under it, and the component's fields pointing to those
 * widgets. Clicks go from a button through OnClick to a method of the screen. These canvases start
 * disabled and wait to be opened.
 */
#include "content/scenes/scenes.h"

#include "content/scenes/gameplay_hud.h"
#include "content/scenes/home_screens.h"
#include "content/scenes/salon_room.h"
#include "content/scenes/scene_kit.h"
#include "content/scenes/spa_panel.h"
#include "content/sounds/sound_manager_prefab.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "grooming/camera_look_at.h"
#include "grooming/nice_vibration_manager.h"
#include "engine/render/camera.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "game/gameplay_screen.h"
#include "game/ui_manager.h"
#include "grooming/chair_controller.h"
#include "monetisation/real_ads_manager.h"
#include "engine/anim/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/onboard_screen.h"
#include "game/popup_screen.h"
#include "game/review_screen.h"
#include "game/rotator.h"
#include "game/setting_screen.h"
#include "game/surprise_screen.h"
#include "game/task_sequence.h"
#include "game/tips_screen.h"
#include "grooming/ps_anim.h"
#include "progression/decor_data.h"

namespace snipwell::content {
namespace {

using snip::Vector3;

// Where the chair stands; the cameras frame the client on it.
constexpr float kChairX = -2.36f;
// The picture rig and the reflection probe are placed from this too, so they follow when the chair
// moves. The main camera's pivot has its own z of 2.2 and does not.
constexpr float kChairZ = 1.0f;
// The main camera sits this far behind the pivot, so turning the pivot orbits the seated head.
constexpr float kCameraBack = 0.62f;

// The three callers share one parent and the local pose here is zero, so the pictures are taken
// from the same spot with the same framing and can be compared. Apart from their names the cameras
// differ only in the texture they fill.
snip::Camera* PictureCamera(snip::World& w, snip::Transform* parent, const std::string& name, const std::string& picture) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition({0, 0, 0});
    g->transform()->SetLocalEulerAngles({0, 0, 0});
    auto* cam = g->AddComponent<snip::Camera>();
    cam->orthographic = true;
    cam->SetOrthographicSize(0.18f);
    cam->clearFlags = snip::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.93f, 0.93f, 0.96f, 1.0f};
    // A mask has one bit per layer. Only the client and default layers are drawn, so the tool
    // stays out of the pictures.
    cam->cullingMask = (1 << kClientLayer) | (1 << kDefaultLayer);
    cam->SetNearClipPlane(0.1f);
    cam->SetFarClipPlane(4.0f);
    cam->targetTexture = snip::RenderTexture::Create(512, 512, 24, picture);
    return cam;
}

void BuildOnboarding(snip::World& w, UIManager& ui) {
    snip::Canvas* canvas = MakeCanvas(w, "OnBoardCanvas", 20);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<OnBoardScreen>();
    screen->canvas = canvas;
    // A first run's start shows it through the UI manager.
    ui.OnBoardScreen = screen;

    // Makes a hidden bubble and returns its object. The three bubbles use the same place, so only
    // one can be read at a time.
    auto speech = [&](const std::string& name, const std::string& text) {
        snip::Image* bubble = MakePanel(w, root, name, UiPlace::At({0.5f, 0.62f}, {900, 420}), palette::kPanel, "shape:round:48");
        MakeLabel(w, bubble->transform(), "Text", UiPlace::Fill(40), text, 54, palette::kInk);
        bubble->gameObject()->SetActive(false);
        return bubble->gameObject();
    };
    screen->Text1 = speech("Text1",
                           "<b>Welcome to your own salon!</b>\nClients come in with a wish. Drag the tool over them, "
                           "and make every one of them leave happy.");
    screen->Text2 = speech("Text2", "That's the spirit! Your first client is on the way.");
    screen->Text3 = speech("Text3", "Look at your new salon! Clients will love it.");
    snip::Button* sure = MakeButton(w, root, "SureBtn", UiPlace::At({0.5f, 0.38f}, {520, 150}), "Let's go!");
    sure->gameObject()->SetActive(false);
    screen->SureBtn = sure;
    canvas->SetEnabled(false);
}


/// Calls `method` of `screen` when `button` is clicked, while the screen lives.
template <typename T, typename... Args>
void OnClick(snip::Button* button, T* screen, void (T::*method)(Args...), Args... args) {
    // The lambda keeps a handle, not the raw pointer, and looks the screen up on every click: once
    // the screen is gone, Get gives null and the click does nothing. The arguments are copied when
    // the button is wired. Args is deduced from the method and from the values at once, so the
    // types must match exactly; a size_t for an int32_t parameter would not compile.
    snip::Handle<T> h(screen);
    button->onClick.Add([h, method, args...] {
        if (T* t = h.Get()) (t->*method)(args...);
    });
}

/// A dimmed backdrop that keeps taps off the game under a screen.
void Dim(snip::World& w, snip::Transform* root) {
    // Callers make this before their cards, so the cards are later children of the same root.
    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.55f});
}

SurpriseScreen* BuildSurpriseScreen(snip::World& w) {
    // Over the gameplay HUD (5) and under the overlay of the balance and the verdict (30).
    snip::Canvas* canvas = MakeCanvas(w, "SurpriseCanvas", 6);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<SurpriseScreen>();
    screen->canvas = canvas;
    screen->sprayColors = {{0.95f, 0.3f, 0.55f, 1.0f},
                           {0.25f, 0.5f, 0.98f, 1.0f},
                           {0.3f, 0.82f, 0.42f, 1.0f},
                           {0.6f, 0.32f, 0.9f, 1.0f},
                           {1.0f, 0.72f, 0.15f, 1.0f}};
    screen->SpeechTexts = {"Surprise me! Any style you like.", "Go wild, I trust you!",
                           "Something new, please!", "Make me look amazing!"};

    // The two tools on the right edge, the trimmer above the spray.
    snip::Button* trimmer = MakeButton(w, root, "TrimmerBtn", UiPlace::At({1.0f, 0.5f}, {170, 170}, {-110, 230}),
                                       "\xE2\x9C\x82", palette::kPanel, palette::kInk);
    OnClick(trimmer, screen, &SurpriseScreen::BtnTrimmer);
    snip::Button* spray = MakeButton(w, root, "SprayBtn", UiPlace::At({1.0f, 0.5f}, {170, 170}, {-110, 30}),
                                     "\xE2\x97\x8D", palette::kAccent, snip::Color::White());
    OnClick(spray, screen, &SurpriseScreen::BtnSpray);

    // The colour panel: a row of colours above the rotate slider, opened by its height.
    const float count = static_cast<float>(screen->sprayColors.size());
    // 130 per swatch plus 15 at each end: five colours make a panel 680 wide.
    UiPlace panelAt = UiPlace::At({0.5f, 0.0f}, {130.0f * count + 30.0f, 160}, {0, 520});
    // With the pivot on the bottom edge, scaling y from 0 to 1 makes the panel grow upward from
    // there. The y scale of 0 set below is its closed state.
    panelAt.pivot = {0.5f, 0.0f};
    snip::Image* panel = MakePanel(w, root, "ColorPicker", panelAt, palette::kPanel, "shape:round:40");
    panel->transform()->SetLocalScale({1.0f, 0.0f, 1.0f});
    screen->ColorPicker = panel->transform();
    for (size_t i = 0; i < screen->sprayColors.size(); ++i) {
        // Swatch centres: 15 of margin, half a 130 cell, then one cell each, so 80, 210, 340, 470
        // and 600. The last cell ends at 665, 15 short of the panel's width.
        const float x = 15.0f + 65.0f + 130.0f * static_cast<float>(i);
        snip::Image* pick = MakePanel(w, panel->transform(), "ColorPick" + std::to_string(i),
                                      UiPlace::At({0.0f, 0.5f}, {110, 110}, {x, 0}), snip::Color::White(),
                                      "shape:circle");
        auto* button = pick->gameObject()->AddComponent<snip::Button>();
        // The cast gives OnClick the exact parameter type. The index fits both sprayColors and
        // colorPickerImages, because the images are added in the same order.
        OnClick(button, screen, &SurpriseScreen::BtnColorPick, static_cast<int32_t>(i));
        screen->colorPickerImages.emplace_back(pick);
    }
    // One tick serves all the swatches; the screen gets its transform so that it can be moved
    // between them.
    snip::Text* tick = MakeLabel(w, panel->transform(), "tickMark", UiPlace::At({0.5f, 0.5f}, {90, 90}),
                                 "\xE2\x9C\x93", 70, snip::Color::White());
    screen->tickMark = tick->transform();

    // Finish takes the place of the Next button, which a surprise level never shows.
    snip::Button* finish = MakeButton(w, root, "FinishBtn", UiPlace::At({1.0f, 0.0f}, {300, 140}, {-190, 420}),
                                      "<b>Finish</b>", palette::kGood);
    OnClick(finish, screen, &SurpriseScreen::btnFinish);
    finish->gameObject()->SetActive(false);
    screen->NextBtn = finish->gameObject();

    // Beside the target picture's slot at the top left, which a surprise level shows empty.
    snip::Image* bubble =
        MakePanel(w, root, "SurpriseSpeechBubble", UiPlace::At({0.5f, 0.74f}, {640, 200}, {150, 0}),
                  palette::kPanel, "shape:round:60");
    // Taps on the bubble go through to what lies under it.
    bubble->raycastTarget = false;
    auto* layout = bubble->gameObject()->AddComponent<snip::HorizontalLayoutGroup>();
    layout->padding = {40, 40, 30, 30};
    // The layout group sizes the label to the bubble less the padding, so the speech can change
    // without the label being placed again.
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childAlignment = snip::TextAnchor::MiddleCenter;
    screen->tSpeech = MakeLabel(w, bubble->transform(), "tSpeech", UiPlace::Fill(0), "", 50, palette::kInk);
    bubble->gameObject()->SetActive(false);
    screen->SpeechBubble = bubble->gameObject();
    canvas->SetEnabled(false);
    return screen;
}

void BuildTipsScreen(snip::World& w) {
    snip::Canvas* canvas = MakeCanvas(w, "TipsCanvas", 16);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<TipsScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;
    screen->Coins = 250;
    Dim(w, root);
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {900, 1000}), palette::kPanel, "shape:round:60");
    snip::Transform* c = card->transform();
    screen->tDay = MakeLabel(w, c, "tDay", UiPlace::At({0.5f, 0.88f}, {800, 110}), "DAY 1", 80, palette::kAccentDark);
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.74f}, {800, 80}), "A tip from your client!", 52, palette::kInk);
    screen->tCoins = MakeLabel(w, c, "tCoins", UiPlace::At({0.5f, 0.56f}, {600, 130}), "0", 110, palette::kGold);
    snip::Button* video = MakeButton(w, c, "TipsVideoBtn", UiPlace::At({0.5f, 0.3f}, {640, 170}),
                                     "\xE2\x96\xB6 <b>Take the tip</b>", palette::kGood);
    OnClick(video, screen, &TipsScreen::BtnVideoTip);
    screen->VideoBtn = video->gameObject();
    snip::Button* skip =
        MakeButton(w, c, "TipsSkipBtn", UiPlace::At({0.5f, 0.1f}, {420, 120}), "No thanks", palette::kShadow);
    OnClick(skip, screen, &TipsScreen::BtnSkipTips);
    screen->SkipBtn = skip->gameObject();

    // A world object near the chair, not a child of the canvas, so the bursts play in the salon
    // itself and do not depend on the canvas's layout.
    snip::GameObject* effects = MakeEmpty(w, nullptr, "TipsEffects", {kChairX, 1.6f, 0.8f});
    screen->ConfettiPS = Burst(w, effects->transform(), "TipsConfetti", palette::kAccent, 60);
    snip::ParticleSystem* coins = Burst(w, effects->transform(), "TipsCoins", palette::kGold, 30);
    // PSAnim is added to the coin burst's own object and given a target, a speed and a delay. The
    // screen keeps this component, not the particle system, as moneyPS.
    auto* flight = coins->gameObject()->AddComponent<PSAnim>();
    flight->target = MakeEmpty(w, effects->transform(), "TipsCoinTarget", {0.6f, 1.2f, 0.0f})->transform();
    flight->speed = 4.0f;
    flight->delay = 0.4f;
    screen->moneyPS = flight;
    canvas->SetEnabled(false);
}

ReviewScreen* BuildReviewScreen(snip::World& w) {
    // Over the level-complete screen (12) that opens it.
    snip::Canvas* canvas = MakeCanvas(w, "ReviewCanvas", 18);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<ReviewScreen>();
    screen->canvas = canvas;
    screen->FillStar = {"StarFilled", {150, 150}, "shape:circle"};
    Dim(w, root);

    snip::Image* card =
        MakePanel(w, root, "StarPopup", UiPlace::At({0.5f, 0.5f}, {960, 760}), palette::kPanel, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.82f}, {880, 110}), "<b>Enjoying the salon?</b>", 66,
              palette::kAccentDark);
    MakeLabel(w, c, "Text", UiPlace::At({0.5f, 0.64f}, {860, 110}), "Tap a star to rate us!", 48, palette::kInk);
    // Stars are 150 wide and 170 apart: k - 2 puts them at -340, -170, 0, 170 and 340, centred on
    // the card. The names and the rating passed on run from 1 to 5, while `Star` is indexed from
    // 0.
    for (int k = 0; k < 5; ++k) {
        snip::Image* star = MakePanel(w, c, "Star" + std::to_string(k + 1),
                                      UiPlace::At({0.5f, 0.4f}, {150, 150}, {(static_cast<float>(k) - 2.0f) * 170.0f, 0}),
                                      palette::kGold, "shape:round:24");
        MakeLabel(w, star->transform(), "Label", UiPlace::Fill(), "\xE2\x98\x85", 100, snip::Color::White());
        // The cast fixes which btnRate is meant and gives OnClick a signature with one int, the
        // type of k + 1.
        OnClick(star->gameObject()->AddComponent<snip::Button>(), screen,
                static_cast<void (ReviewScreen::*)(int)>(&ReviewScreen::btnRate), k + 1);
        screen->Star.emplace_back(star);
    }
    snip::Button* later =
        MakeButton(w, c, "LaterBtn", UiPlace::At({0.5f, 0.12f}, {400, 110}), "Later", palette::kShadow);
    OnClick(later, screen, &ReviewScreen::Btnlater);
    screen->NoThanksBtn = later->gameObject();
    screen->StarPopup = card->gameObject();

    // A sibling of the card, not a child, so the card can be hidden while the thanks stay visible.
    snip::Image* thanks =
        MakePanel(w, root, "ThanksPopup", UiPlace::At({0.5f, 0.5f}, {860, 360}), palette::kPanel, "shape:round:60");
    MakeLabel(w, thanks->transform(), "Text", UiPlace::Fill(40), "<b>Thank you!</b>\nWe read every rating.", 58,
              palette::kInk);
    thanks->gameObject()->SetActive(false);
    screen->ThanksPopup = thanks->gameObject();
    canvas->SetEnabled(false);
    return screen;
}

SettingScreen* BuildSettingScreen(snip::World& w) {
    snip::Canvas* canvas = MakeCanvas(w, "SettingCanvas", 20);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<SettingScreen>();
    screen->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    screen->canvas = canvas;
    Dim(w, root);
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {900, 1100}), palette::kPanel, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.9f}, {800, 110}), "<b>Settings</b>", 76, palette::kAccentDark);

    // A row per switch: its name and a button whose face shows ON or OFF.
    struct Row {
        // `on` and `off` point at the screen's own handles, so the loop can fill them without
        // knowing which switch it builds. The rows are used only while this function runs; nothing
        // keeps these pointers.
        const char* name;
        const char* label;
        void (SettingScreen::*press)();
        snip::Handle<snip::GameObject>* on;
        snip::Handle<snip::GameObject>* off;
    };
    const Row rows[] = {{"Sound", "Sound", &SettingScreen::BtnSound, &screen->SoundONGO, &screen->SoundOFFGO},
                        {"Music", "Music", &SettingScreen::BtnMusic, &screen->MusicONGO, &screen->MusicOFFGO},
                        {"Haptic", "Vibration", &SettingScreen::BtnHaptic, &screen->HapticONGO, &screen->HapticOFFGO}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Rows sit at 0.72, 0.56 and 0.40 of the card's height. A fourth would land at 0.24, on
        // the privacy button at 0.25.
        const float y = 0.72f - 0.16f * static_cast<float>(i);
        MakeLabel(w, c, std::string(rows[i].name) + "Label", UiPlace::At({0.3f, y}, {380, 100}), rows[i].label, 56,
                  palette::kInk, snip::TextAnchor::MiddleLeft);
        snip::Button* button = MakeButton(w, c, std::string(rows[i].name) + "Btn", UiPlace::At({0.72f, y}, {260, 110}),
                                          "", palette::kShadow);
        OnClick(button, screen, rows[i].press);
        // Both faces fill the same button and neither is hidden here, so which one shows is left
        // to the screen. They ignore taps so that the button beneath them gets the press.
        snip::Image* on = MakePanel(w, button->transform(), std::string(rows[i].name) + "ON", UiPlace::Fill(),
                                    palette::kGood, "shape:round:36");
        on->raycastTarget = false;
        MakeLabel(w, on->transform(), "Label", UiPlace::Fill(), "<b>ON</b>", 50, snip::Color::White());
        snip::Image* off = MakePanel(w, button->transform(), std::string(rows[i].name) + "OFF", UiPlace::Fill(),
                                     {0.6f, 0.58f, 0.62f, 1.0f}, "shape:round:36");
        off->raycastTarget = false;
        MakeLabel(w, off->transform(), "Label", UiPlace::Fill(), "<b>OFF</b>", 50, snip::Color::White());
        *rows[i].on = on->gameObject();
        *rows[i].off = off->gameObject();
    }
    // Six sprites of one shape and size; only the name tells them apart.
    screen->SoundON = {"SoundON", {260, 110}, "shape:round:36"};
    screen->SoundOFF = {"SoundOFF", {260, 110}, "shape:round:36"};
    screen->MusicON = {"MusicON", {260, 110}, "shape:round:36"};
    screen->MusicOFF = {"MusicOFF", {260, 110}, "shape:round:36"};
    screen->HapticON = {"HapticON", {260, 110}, "shape:round:36"};
    screen->HapticOFF = {"HapticOFF", {260, 110}, "shape:round:36"};

    snip::Button* privacy = MakeButton(w, c, "PrivacyBtn", UiPlace::At({0.5f, 0.25f}, {560, 120}), "Privacy settings",
                                       palette::kSky, palette::kInk);
    OnClick(privacy, screen, &SettingScreen::BtnPrivacy);
    screen->ConsentButton = privacy->gameObject();
    snip::Button* close =
        MakeButton(w, c, "CloseBtn", UiPlace::At({0.5f, 0.09f}, {400, 120}), "Close", palette::kAccent);
    OnClick(close, screen, &SettingScreen::BtnClose);
    canvas->SetEnabled(false);
    return screen;
}

PopupScreen* BuildPopupScreen(snip::World& w) {
    // 40 puts messages above every other canvas made here, the next highest being 20, and above
    // the overlay at 30.
    snip::Canvas* canvas = MakeCanvas(w, "PopupCanvas", 40);
    auto* screen = canvas->gameObject()->AddComponent<PopupScreen>();
    screen->canvas = canvas;
    snip::Image* box = MakePanel(w, canvas->transform(), "Popup", UiPlace::At({0.5f, 0.62f}, {860, 200}),
                                 palette::kInk, "shape:round:50");
    // There is no dimmed backdrop and the box takes no taps, so play can go on under a message.
    box->raycastTarget = false;
    snip::Text* msg = MakeLabel(w, box->transform(), "tMsg", UiPlace::Fill(24), "", 50, snip::Color::White());
    msg->enableWordWrapping = true;
    screen->tMsg = msg;
    canvas->SetEnabled(false);
    return screen;
}

/// The small screens, joined to the UI manager, through which the level flow opens them.
void BuildSmallScreens(snip::World& w, UIManager& ui) {
    SurpriseScreen* surprise = BuildSurpriseScreen(w);
    BuildTipsScreen(w);
    ReviewScreen* review = BuildReviewScreen(w);
    SettingScreen* settings = BuildSettingScreen(w);
    PopupScreen* popup = BuildPopupScreen(w);
    ui.surpriseScreen = surprise;
    ui.reviewScreen = review;
    ui.settingScreen = settings;
    ui.popupScreen = popup;
}

}  // namespace

// The order matters. The room and the cameras come before the GameManager's fields, which point to
// them. The HUD comes after those fields are set, and the UIManager it returns is needed for the
// chairs' sliders, the onboarding and the small screens.
void BuildBarberScene(snip::World& w, snip::Scene&) {
    // The camera looks along -z at faces turned to +z: the light travels toward -z.
    MakeInteriorLights(w, 200.0f);
    AddSoundManager(w);
    w.CreateGameObject("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    SalonRoom room = BuildSalonRoom(w);

    // Way points: 2 the door at the back of the room (facing in), 3 the reception stop, 4 the chair
    // (the client faces +z, toward the camera rig), 5 the way out. 0 and 1 are kept for the
    // designer's order. The level's routines move the rig to fixed places around the chair
    // (x -2.36, looking along -z), so the salon is laid out around them.
    snip::GameObject* points = MakeEmpty(w, nullptr, "ShopPoints");
    std::vector<snip::Handle<snip::Transform>> shopPoints;
    // pointPos and pointRot are read by the same index, and the points are known by that index
    // later on, so new ones belong at the end, and the loop's 6 has to grow with them.
    const Vector3 pointPos[] = {{0.8f, 0, -3.6f}, {0.4f, 0, -3.0f}, {0.8f, 0, -3.6f}, {-1.2f, 0, -1.2f}, {kChairX, 0, kChairZ}, {0.8f, 0, -3.6f}};
    const Vector3 pointRot[] = {{0, 0, 0}, {0, 0, 0}, {0, 330, 0}, {0, 300, 0}, {0, 0, 0}, {0, 180, 0}};
    for (int i = 0; i < 6; ++i)
        shopPoints.emplace_back(MakeEmpty(w, points->transform(), "Point" + std::to_string(i), pointPos[i], pointRot[i])->transform());

    // The camera rig: the pivot stands at the seated head and the main camera behind it, looking
    // along the pivot's forward, so turning the pivot orbits the camera around the client.
    snip::GameObject* pivot = MakeEmpty(w, nullptr, "MainCamParent", {kChairX, 2.0f, 2.2f}, {0, 180, 0});
    auto* rotator = pivot->AddComponent<Rotator>();
    // Half a degree a frame about the vertical: a task that turns the client by itself runs it
    // twice as fast, the showcase spin at a level's end 2.5 times.
    rotator->yForceDirection = 0.5f;
    // Off from the start, so the view stands still until something enables it.
    rotator->SetEnabled(false);
    // The local position and angles set next replace the pose given here; the field of view of 60
    // is what stays.
    snip::Camera* main = MakeCamera(w, pivot->transform(), "MainCamera", {kChairX, 2.0f, 2.2f}, {kChairX, 2.0f, 0.0f}, 60.0f);
    main->transform()->SetLocalPosition({0, 0, -kCameraBack});
    main->transform()->SetLocalEulerAngles({0, 0, 0});
    main->gameObject()->tag = "MainCamera";
    // All layers but the tool's. The tool camera below draws that one alone, on top and after
    // clearing only depth, so the tool shows over the client instead of being hidden inside the
    // hair or head.
    main->cullingMask = ~(1 << kToolLayer);
    // The finger orbits the main camera a little about the touched point; the client switches it off.
    auto* orbit = main->gameObject()->AddComponent<CameraLookAt>();
    // Has no parent, so the point does not move along with the camera that orbits it.
    orbit->SetPoint = MakeEmpty(w, nullptr, "SetPoint")->transform();
    snip::GameObject* toolCamObject = w.CreateGameObject("ToolCamera", main->transform());
    auto* toolCam = toolCamObject->AddComponent<snip::Camera>();
    // The same angle as the main camera, whose child this is: with equal pose and view, the tool
    // appears where it stands in the scene. Changing only one of the two would shift it.
    toolCam->SetFieldOfView(60.0f);
    toolCam->SetNearClipPlane(0.02f);
    toolCam->clearFlags = snip::CameraClearFlags::Depth;
    toolCam->cullingMask = 1 << kToolLayer;
    toolCam->depth = 1.0f;

    // Pictures of the client: the target style, as it came in, and now.
    snip::GameObject* pictures =
        MakeEmpty(w, nullptr, "PictureRig", {kChairX, kPictureRigHeight, kChairZ + 1.2f}, {0, 180, 0});
    snip::Camera* afterCam = PictureCamera(w, pictures->transform(), "AfterCam", "AfterPicture");
    // 1.2 in front of a camera that stands at kChairZ + 1.2 and looks along -z, so the frame is
    // exactly at the chair's z.
    MakeEmpty(w, afterCam->transform(), "AfterFrame", {0, 0, 1.2f})->transform()->SetLocalScale({0.13f, 0.13f, 0.13f});
    snip::Camera* beforeCam = PictureCamera(w, pictures->transform(), "BeforeCam", "BeforePicture");
    snip::Camera* currentCam = PictureCamera(w, pictures->transform(), "CurrentCam", "CurrentPicture");

    snip::Camera* decorCam = MakeCamera(w, nullptr, "DecorCamera", {2.2f, 2.7f, 3.2f}, {-1.4f, 0.9f, -2.0f}, 55.0f);
    // Depths 2 and 3 place these two cameras over the tool camera's 1 when they are switched on;
    // until then their inactive objects draw nothing.
    decorCam->depth = 2.0f;
    decorCam->gameObject()->SetActive(false);
    snip::Camera* onboardCam = MakeCamera(w, nullptr, "OnBoardCamera", {1.8f, 2.2f, 3.0f}, {-1.6f, 1.0f, -1.0f}, 55.0f);
    onboardCam->depth = 3.0f;
    onboardCam->gameObject()->SetActive(false);

    snip::GameObject* probeObject = MakeEmpty(w, nullptr, "ReflectionProbe", {kChairX, 1.5f, kChairZ});
    auto* probe = probeObject->AddComponent<snip::ReflectionProbe>();

    snip::GameObject* managers = MakeEmpty(w, nullptr, "Managers");
    auto* gm = managers->AddComponent<GameManager>();
    // Turns the progress the tools report into Next and completion; the gameplay screen joins it.
    managers->AddComponent<TaskSequence>();
    // The game's door to the SDK's ads: rewarded skips and claims, level-end interstitials, the banner.
    managers->AddComponent<RealAdsManager>();
    gm->Data = DataAssets::Get<GameData>(GameData::kAssetName);
    gm->ChairDData = DataAssets::Get<DecorData>("BarberChair");
    // Loaded before gm is passed on, so the chair's record is read by the time the HUD and the
    // home screens are built.
    gm->ChairDData->LoadData();
    gm->MainCamParent = pivot->transform();
    gm->MainCam = main->transform();
    gm->DCam = decorCam->transform();
    gm->OnBoardCam = onboardCam->gameObject();
    // Old and new pieces both exist in the room; the manager gets each pair so that it can swap
    // them.
    gm->OldChairBox = room.oldChair;
    gm->NewChairBox = room.newChair;
    gm->OldMirror = room.oldMirror;
    gm->NewMirror = room.newMirror;
    gm->NewSaloon = room.newSaloon;
    gm->OldSaloon = room.oldSaloon;
    gm->ToolCam = toolCam;
    gm->reflection = probe;
    gm->ShopPoints = shopPoints;
    gm->AfterCam = afterCam;
    gm->BeforeCam = beforeCam;
    gm->CurrentCam = currentCam;
    gm->mainCamLookAt = orbit;

    // Called once gm's fields are set, since the builder receives gm itself. `ui` first exists
    // here, so nothing that needs it can move above this line.
    UIManager* ui = BuildGameplayHud(w, *managers, *gm);
    // Both chairs follow the gameplay screen's rotation slider.
    for (snip::GameObject* chair : {room.oldChair, room.newChair})
        chair->AddComponent<ChairController>()->rSlider = ui->gameplayScreen->rSlider;
    BuildOnboarding(w, *ui);
    BuildHomeScreens(w, *gm);
    BuildSpaPanel(w, *gm);
    BuildSmallScreens(w, *ui);
}

}  // namespace snipwell::content
