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
#include "game/onboard_screen.h"
#include "game/rotator.h"
#include "game/task_sequence.h"
#include "progression/decor_data.h"

namespace snipwell::content {
namespace {

using snip::Vector3;

// Where the chair stands, and the head height of a seated client; the cameras frame it.
constexpr float kChairX = -2.36f;
constexpr float kChairZ = 1.0f;
// The main camera sits this far behind the pivot, so turning the pivot orbits the seated head.
constexpr float kCameraBack = 0.62f;
constexpr float kHeadY = 1.25f;

snip::Camera* PictureCamera(snip::World& w, snip::Transform* parent, const std::string& name, const std::string& picture) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    g->transform()->SetLocalPosition({0, 0, 0});
    g->transform()->SetLocalEulerAngles({0, 0, 0});
    auto* cam = g->AddComponent<snip::Camera>();
    cam->orthographic = true;
    cam->SetOrthographicSize(0.18f);
    cam->clearFlags = snip::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.93f, 0.93f, 0.96f, 1.0f};
    cam->cullingMask = (1 << kClientLayer) | (1 << kDefaultLayer);
    cam->SetNearClipPlane(0.1f);
    cam->SetFarClipPlane(4.0f);
    cam->targetTexture = snip::RenderTexture::Create(512, 512, 24, picture);
    return cam;
}

void BuildOnboarding(snip::World& w, GameManager& gm) {
    snip::Canvas* canvas = MakeCanvas(w, "OnBoardCanvas", 20);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<OnBoardScreen>();
    screen->canvas = canvas;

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
    (void)gm;
}

}  // namespace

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
    rotator->SetEnabled(false);
    snip::Camera* main = MakeCamera(w, pivot->transform(), "MainCamera", {kChairX, 2.0f, 2.2f}, {kChairX, 2.0f, 0.0f}, 60.0f);
    main->transform()->SetLocalPosition({0, 0, -kCameraBack});
    main->transform()->SetLocalEulerAngles({0, 0, 0});
    main->gameObject()->tag = "MainCamera";
    main->cullingMask = ~(1 << kToolLayer);
    // The finger orbits the main camera a little about the touched point; the client switches it off.
    auto* orbit = main->gameObject()->AddComponent<CameraLookAt>();
    orbit->SetPoint = MakeEmpty(w, nullptr, "SetPoint")->transform();
    snip::GameObject* toolCamObject = w.CreateGameObject("ToolCamera", main->transform());
    auto* toolCam = toolCamObject->AddComponent<snip::Camera>();
    toolCam->SetFieldOfView(60.0f);
    toolCam->SetNearClipPlane(0.02f);
    toolCam->clearFlags = snip::CameraClearFlags::Depth;
    toolCam->cullingMask = 1 << kToolLayer;
    toolCam->depth = 1.0f;

    // Pictures of the client: the target style, as it came in, and now.
    snip::GameObject* pictures = MakeEmpty(w, nullptr, "PictureRig", {kChairX, kHeadY + 0.24f, kChairZ + 1.2f}, {0, 180, 0});
    snip::Camera* afterCam = PictureCamera(w, pictures->transform(), "AfterCam", "AfterPicture");
    MakeEmpty(w, afterCam->transform(), "AfterFrame", {0, 0, 1.2f})->transform()->SetLocalScale({0.13f, 0.13f, 0.13f});
    snip::Camera* beforeCam = PictureCamera(w, pictures->transform(), "BeforeCam", "BeforePicture");
    snip::Camera* currentCam = PictureCamera(w, pictures->transform(), "CurrentCam", "CurrentPicture");

    snip::Camera* decorCam = MakeCamera(w, nullptr, "DecorCamera", {2.2f, 2.7f, 3.2f}, {-1.4f, 0.9f, -2.0f}, 55.0f);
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
    gm->ChairDData->LoadData();
    gm->MainCamParent = pivot->transform();
    gm->MainCam = main->transform();
    gm->DCam = decorCam->transform();
    gm->OnBoardCam = onboardCam->gameObject();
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

    UIManager* ui = BuildGameplayHud(w, *managers, *gm);
    // Both chairs follow the gameplay screen's rotation slider.
    for (snip::GameObject* chair : {room.oldChair, room.newChair})
        chair->AddComponent<ChairController>()->rSlider = ui->gameplayScreen->rSlider;
    BuildOnboarding(w, *gm);
    BuildHomeScreens(w, *gm);
    BuildSpaPanel(w, *gm);
}

}  // namespace snipwell::content
