#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/primitives.h"
#include "content/meshes/salon.h"
#include "content/meshes/training_items.h"
#include "content/scenes/scene_kit.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_manager_prefab.h"
#include "content/training/trainee_figures.h"
#include "content/training/training_data_file.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/world_anchor.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/ps_anim.h"
#include "idle/camera_handler.h"
#include "idle/idle_barber_screen.h"
#include "idle/idle_game_data.h"
#include "idle/item_box.h"
#include "idle/item_list_view.h"
#include "idle/traning_center_manager.h"
#include "monetisation/real_ads_manager.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector2;
using snip::Vector3;

// The salon is laid out in metres under a root scaled by kTrainingScale, so the camera's travel
// of 80 units along z covers five columns of stations 3.2 m apart.
constexpr int kColumns = 5;
constexpr float kColumnStep = 3.2f;
constexpr float kFirstColumnZ = -1.6f;
constexpr float kRowX = 2.7f;
/// Slot-local distance from a station to the middle of the aisle in front of it.
constexpr float kAisle = 2.6f;
/// How far along the aisle a client appears before walking to its station.
constexpr float kPathReach = 3.6f;

const Color kCoin{1.0f, 0.82f, 0.2f, 1.0f};

/// Calls `method` of `target` when `button` is clicked, while the target lives.
template <typename T>
void OnClick(snip::Button* button, T* target, void (T::*method)()) {
    snip::Handle<T> h(target);
    button->onClick.Add([h, method] {
        if (T* s = h.Get()) (s->*method)();
    });
}

/// Greys a button out while it cannot be pressed (the free button of every kind but the first).
class DimWhenDisabled : public snip::Behaviour {
  public:
    snip::Handle<snip::Button> button;
    snip::Handle<snip::Image> face;
    Color normal = Color::White();
    Color dimmed{0.74f, 0.74f, 0.76f, 1.0f};

    void LateUpdate() override {
        snip::Button* b = button.Get();
        snip::Image* i = face.Get();
        if (b && i) i->color = b->interactable ? normal : dimmed;
    }
};

// ---- effects ----

snip::ParticleSystem* Particles(snip::World& w, snip::Transform* parent, const std::string& name, Vector3 at,
                                Color colour, float size, float speedMin, float speedMax, float gravity) {
    snip::GameObject* g = MakeEmpty(w, parent, name, at, {-90, 0, 0});
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.2f;
    ps->main.startLifetime = snip::MinMaxCurve(0.7f, 1.2f);
    ps->main.startSpeed = snip::MinMaxCurve(speedMin, speedMax);
    ps->main.startSize = snip::MinMaxCurve(size * 0.7f, size);
    ps->main.startColor = colour;
    ps->main.gravityModifier = gravity;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 30.0f;
    ps->shape.radius = 0.05f;
    return ps;
}

snip::ParticleSystem* CoinBurst(snip::World& w, snip::Transform* parent, Vector3 at) {
    snip::ParticleSystem* ps = Particles(w, parent, "CashPS", at, kCoin, 1.0f, 7.0f, 12.0f, 1.6f);
    ps->main.startLifetime = snip::MinMaxCurve(1.0f, 1.4f);
    ps->emission.bursts.push_back({0.0f, 12, 1, 0.01f});
    return ps;
}

snip::ParticleSystem* Confetti(snip::World& w, snip::Transform* parent, Vector3 at) {
    snip::ParticleSystem* ps =
        Particles(w, parent, "ConfettiPS", at, {0.96f, 0.42f, 0.6f, 1}, 0.45f, 8.0f, 14.0f, 1.2f);
    ps->shape.angle = 55.0f;
    ps->main.startLifetime = snip::MinMaxCurve(1.0f, 1.6f);
    ps->emission.bursts.push_back({0.0f, 40, 1, 0.01f});
    return ps;
}

/// A soft stream of vapour (the spa's smoke, the tanning steam) that plays while serving.
snip::ParticleSystem* Vapour(snip::World& w, snip::Transform* parent, const std::string& name, Vector3 at,
                             Color colour, Vector3 euler) {
    snip::GameObject* g = MakeEmpty(w, parent, name, at, euler);
    auto* ps = g->AddComponent<snip::ParticleSystem>();
    ps->main.loop = true;
    ps->main.playOnAwake = false;
    ps->main.duration = 2.0f;
    ps->main.startLifetime = snip::MinMaxCurve(1.0f, 1.8f);
    ps->main.startSpeed = snip::MinMaxCurve(1.0f, 2.2f);
    ps->main.startSize = snip::MinMaxCurve(0.5f, 0.9f);
    ps->main.startColor = colour;
    ps->main.simulationSpace = snip::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 14.0f;
    ps->shape.shapeType = snip::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.05f;
    return ps;
}

// ---- the room ----

void BuildRoom(snip::World& w, snip::Transform* salon) {
    auto baked = SharedMaterial("Standard", Color::White());
    const float length = kColumnStep * kColumns + 2.0f;
    const float midZ = kFirstColumnZ - kColumnStep * (kColumns - 1) * 0.5f;
    MakeProp(
        w, salon, "Floor",
        BuildFloor(18.0f, length, FloorStyle::WoodPlanks, 0.2f, Rgb255(214, 170, 120), Rgb255(170, 120, 80)),
        {-4.0f, 0, midZ}, {}, baked);
    // A low counter along the open side, where the camera looks in.
    MakeProp(w, salon, "Counter", BuildRoundedBox({0.5f, 0.9f, length}, 0.05f, 2, Rgb255(120, 90, 150)),
             {-5.2f, 0.45f, midZ}, {}, baked);
    // The aisle's runner down the middle.
    MakeProp(w, salon, "Runner", BuildBox({1.7f, 0.01f, length - 0.6f}, Rgb255(150, 60, 70)),
             {0, 0.005f, midZ}, {}, baked);
    const Color wall = Rgb255(236, 226, 244), trim = Rgb255(120, 90, 150);
    MakeProp(w, salon, "BackWall", BuildWall(length, 3.4f, wall, trim), {4.6f, 0, midZ}, {0, -90, 0}, baked);
    MakeProp(w, salon, "EndWall", BuildWall(10.0f, 3.4f, wall, trim), {-0.4f, 0, kFirstColumnZ + 1.6f + 0.4f},
             {0, 180, 0}, baked);
    MakeProp(w, salon, "FarEndWall", BuildWall(10.0f, 3.4f, wall, trim),
             {-0.4f, 0, kFirstColumnZ - kColumnStep * (kColumns - 1) - 2.0f}, {0, 0, 0}, baked);
    // The academy's sign and things on the back wall between the stations.
    MakeProp(w, salon, "Sign", BuildRoundedBox({0.05f, 0.5f, 3.0f}, 0.03f, 2, Rgb255(120, 90, 150)),
             {4.55f, 2.85f, kFirstColumnZ}, {}, baked);
    for (int c = 0; c < kColumns; ++c) {
        const float z = kFirstColumnZ - kColumnStep * static_cast<float>(c);
        const float between = z - kColumnStep * 0.5f;
        if (c < kColumns - 1) {
            MakeProp(w, salon, "Window" + std::to_string(c), BuildWindow(1.1f, 1.2f), {4.56f, 1.9f, between},
                     {0, -90, 0}, baked);
            MakeProp(w, salon, "Plant" + std::to_string(c), BuildPottedPlant(c % 3, c + 3),
                     {4.1f, 0, between}, {0, -90, 0}, baked);
            MakeProp(w, salon, "NearPlant" + std::to_string(c), BuildPottedPlant((c + 1) % 3, c + 9),
                     {-4.2f, 0, between}, {0, 90, 0}, baked);
        }
        MakeProp(w, salon, "Picture" + std::to_string(c), BuildWallPicture(0.7f, 0.5f, c + 2),
                 {4.56f, 2.35f, z + 1.0f}, {0, -90, 0}, baked);
    }
    MakeProp(w, salon, "Clock", BuildWallClock(0.25f), {4.56f, 2.6f, kFirstColumnZ - 1.0f}, {0, -90, 0},
             baked);
    MakeProp(w, salon, "Shelf", BuildShelf(10, 5), {4.58f, 1.5f, kFirstColumnZ - kColumnStep * 2 + 1.0f},
             {0, -90, 0}, baked);
}

// ---- one slot ----

struct SlotParts {
    ItemBox* box = nullptr;
    snip::Transform* anchor = nullptr;
};

/// Where each kind's client sits and its barber stands, slot-local (the station faces +z, the
/// aisle). Kinds whose client faces the wall (a mirror, a vanity) sit turned round.
struct KindPlaces {
    Vector3 chair;
    float chairYaw;
    Vector3 barber;
    float barberYaw;
};
const KindPlaces kPlaces[kStationModels] = {
    {{0, 0, 0}, 180, {0.45f, 0, 0.55f}, 200},     // haircut: facing the mirror, barber behind
    {{0, 0, 0}, 0, {0.7f, 0, -0.75f}, -45},       // shampoo: barber beside the basin
    {{0.8f, 0, 1.0f}, 0, {-0.75f, 0, 0.1f}, 90},  // massage: steps up at the foot end
    {{0, 0.25f, 0}, 0, {0, 0, 1.05f}, 180},       // pedicure: barber on the stool
    {{0, 0, 0}, 0, {0, 0, 0}, 0},                 // spa
    {{0, 0, 0}, 180, {0, 0, 0}, 0},               // make-up: facing the vanity
    {{0, 0, 0}, 0, {0, 0, 0}, 0},                 // tanning: inside the booth, facing the door
};

void AddPath(snip::World& w, snip::Transform* slot, ItemBox& box) {
    // Right path: in from the slot's left along the aisle, out to its right; the left path the
    // other way round. Each point faces the way the client walks on from it.
    auto point = [&](const std::string& name, float x, float z, float yaw) {
        return snip::Handle<snip::Transform>(MakeEmpty(w, slot, name, {x, 0, z}, {0, yaw, 0})->transform());
    };
    box.GenPoint = point("GenPoint", -kPathReach, kAisle, 90);
    box.ReachPoint = point("ReachPoint", 0, kAisle - 0.7f, 90);
    box.ExitPoint = point("ExitPoint", 0.4f, kAisle - 0.4f, 90);
    box.ExitPoint1 = point("ExitPoint1", kPathReach, kAisle, 90);
    box.GenPointLeft = point("GenPointLeft", kPathReach, kAisle, -90);
    box.ReachPointLeft = point("ReachPointLeft", 0, kAisle - 0.7f, -90);
    box.ExitPointLeft = point("ExitPointLeft", -0.4f, kAisle - 0.4f, -90);
    box.ExitPoint1Left = point("ExitPoint1Left", -kPathReach, kAisle, -90);
}

SlotParts BuildSlot(snip::World& w, snip::Transform* salon, int index, Vector3 at, float yaw,
                    const std::vector<StationModel>& models) {
    auto baked = SharedMaterial("Standard", Color::White());
    snip::GameObject* g = MakeEmpty(w, salon, "Slot" + std::to_string(index + 1), at, {0, yaw, 0});
    snip::Transform* slot = g->transform();
    auto* box = g->AddComponent<ItemBox>();
    box->BoxCount = std::to_string(index + 1);
    MakeProp(w, slot, "Rug", BuildStationRug(index), {0, 0, 0}, {}, baked);
    box->Box = MakeProp(w, slot, "Box", BuildClosedBox(), {0, 0, 0},
                        {0, 8.0f * static_cast<float>(index % 3) - 8.0f, 0}, baked);

    // Items drop in from above: their holder turns local z to point down.
    snip::GameObject* drop = MakeEmpty(w, slot, "ItemDrop", {0, 0, 0}, {90, 0, 0});
    for (int k = 0; k < kStationModels; ++k) {
        snip::GameObject* item = MakeEmpty(w, drop->transform(), "Item" + std::to_string(k));
        snip::GameObject* model = MakeEmpty(w, item->transform(), "Model", {0, 0, 0}, {-90, 0, 0});
        MakeProp(w, model->transform(), "Body", models[static_cast<size_t>(k)].body, {0, 0, 0}, {}, baked);
        const StationModel& m = models[static_cast<size_t>(k)];
        if (k == ItemBox::kSpa) {
            snip::GameObject* arm =
                MakeProp(w, model->transform(), "SpaTool", m.moving, m.movingAt, {-50, 0, 0}, baked);
            box->SpaTool = arm->transform();
            box->SpaSmokePS =
                Vapour(w, arm->transform(), "SpaSmokePS", m.effectAt, {0.95f, 0.97f, 1.0f, 0.8f}, {90, 0, 0});
        } else if (k == ItemBox::kTanning) {
            snip::GameObject* door =
                MakeProp(w, model->transform(), "TanningDoor", m.moving, m.movingAt, {0, -100, 0}, baked);
            box->TanningDoor = door->transform();
            box->TanningSteamPS = Vapour(w, model->transform(), "TanningSteamPS", {0, 2.1f, 0},
                                         {0.85f, 0.75f, 1.0f, 0.7f}, {-90, 0, 0});
        }
        item->SetActive(false);
        box->Items.emplace_back(item);
        const KindPlaces& p = kPlaces[k];
        box->ChairPoint.emplace_back(
            MakeEmpty(w, slot, "ChairPoint" + std::to_string(k), p.chair, {0, p.chairYaw, 0})->transform());
        box->BarberPos.emplace_back(
            MakeEmpty(w, slot, "BarberPos" + std::to_string(k), p.barber, {0, p.barberYaw, 0})->transform());
    }
    box->MassagePos = MakeEmpty(w, slot, "MassagePos", {0, 0.79f, 0.9f})->transform();
    AddPath(w, slot, *box);
    box->ConfettiPS = Confetti(w, slot, {0, 1.0f, 0});
    box->CashPS = CoinBurst(w, slot, {0, 1.9f, 0.2f});
    SlotParts parts;
    parts.box = box;
    parts.anchor = MakeEmpty(w, slot, "BarAnchor", {0, 2.1f, 0})->transform();
    return parts;
}

// ---- screens ----

/// A world-anchored rect on `canvas` over `target`.
snip::RectTransform* Anchored(snip::World& w, snip::Transform* canvas, const std::string& name,
                              snip::Transform* target, Vector2 size, Vector2 screenOffset = {0, 0}) {
    snip::RectTransform* rt = MakeRect(w, canvas, name, UiPlace::At({0.5f, 0.5f}, size));
    auto* anchor = rt->gameObject()->AddComponent<snip::WorldAnchor>();
    anchor->target = target;
    anchor->screenOffset = screenOffset;
    return rt;
}

snip::Text* CoinLabel(snip::World& w, snip::Transform* parent, const std::string& name, const UiPlace& place,
                      float size, Color colour) {
    // A coin and its amount beside it.
    snip::RectTransform* row = MakeRect(w, parent, name + "Row", place);
    snip::Image* coin = MakePanel(w, row, "Coin", UiPlace::At({0, 0.5f}, {size, size}, {size * 0.5f, 0}),
                                  kCoin, "shape:circle");
    coin->raycastTarget = false;
    snip::RectTransform* area = MakeRect(w, row, name + "Area", UiPlace::Fill());
    area->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {-size * 1.3f, 0});
    area->SetAnchoredPosition({size * 0.65f, 0});
    return MakeLabel(w, area, name, UiPlace::Fill(), "", size, colour, snip::TextAnchor::MiddleLeft);
}

snip::Prefab FloatingText(const std::string& name, const std::string& text, Color colour) {
    snip::Prefab p;
    p.name = name;
    p.builder = [name, text, colour](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
        snip::Image* panel =
            MakePanel(w, parent, name, UiPlace::At({0.5f, 0.5f}, {420, 96}), colour, "shape:round:48");
        panel->raycastTarget = false;
        MakeLabel(w, panel->transform(), "Text", UiPlace::Fill(8), text, 44, Color::White());
        panel->gameObject()->AddComponent<snip::CanvasGroup>()->blocksRaycasts = false;
        panel->gameObject()->SetActive(false);
        return panel->gameObject();
    };
    return p;
}

snip::Prefab ItemEntryTemplate() {
    snip::Prefab p;
    p.name = "ItemListView";
    p.builder = [](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
        snip::Image* card = MakePanel(w, parent, "ItemListView", UiPlace::At({0.5f, 1.0f}, {900, 184}),
                                      Color::White(), "shape:round:32");
        card->raycastTarget = false;
        auto* element = card->gameObject()->AddComponent<snip::LayoutElement>();
        element->preferredWidth = 900;
        element->preferredHeight = 184;
        snip::Transform* t = card->transform();
        auto* view = card->gameObject()->AddComponent<ItemListView>();
        snip::Image* picture =
            MakePanel(w, t, "ItemImage", UiPlace::At({0, 0.5f}, {156, 156}, {100, 0}), Color::White());
        picture->raycastTarget = false;
        view->ItemImage = picture;
        view->tItemName = MakeLabel(w, t, "tItemName", UiPlace::At({0, 0.5f}, {380, 70}, {400, 40}), "", 46,
                                    palette::kInk, snip::TextAnchor::MiddleLeft);
        MakeLabel(w, t, "EarnCaption", UiPlace::At({0, 0.5f}, {200, 56}, {310, -38}), "per client", 32,
                  {0.4f, 0.38f, 0.45f, 1}, snip::TextAnchor::MiddleLeft);
        view->tEarn =
            CoinLabel(w, t, "tEarn", UiPlace::At({0, 0.5f}, {150, 56}, {485, -38}), 40, palette::kInk);

        // The free button (its marker beside it), or the coin and video buttons.
        snip::RectTransform* free = MakeRect(w, t, "FreeBtns", UiPlace::At({1, 0.5f}, {260, 170}, {-150, 0}));
        snip::Button* freeBtn =
            MakeButton(w, free, "FreeBtn", UiPlace::At({0.5f, 0.5f}, {240, 110}), "FREE", palette::kGood);
        OnClick(freeBtn, view, &ItemListView::BtnFreeUpgrade);
        auto* dim = freeBtn->gameObject()->AddComponent<DimWhenDisabled>();
        dim->button = freeBtn;
        dim->face = freeBtn->gameObject()->GetComponent<snip::Image>();
        dim->normal = palette::kGood;
        snip::Text* marker = MakeLabel(w, free, "FreeMarker", UiPlace::At({0.5f, 1.0f}, {260, 44}, {0, -4}),
                                       "Start here!", 30, palette::kAccentDark);
        (void)marker;
        view->FreeBtn = free;
        snip::RectTransform* buy = MakeRect(w, t, "BuyBtns", UiPlace::At({1, 0.5f}, {300, 170}, {-170, 0}));
        snip::Button* buyBtn = MakeButton(w, buy, "BuyBtn", UiPlace::At({0.5f, 0.74f}, {280, 80}), "",
                                          palette::kGold, palette::kInk);
        buyBtn->transform()->GetChild(0)->gameObject()->SetActive(false);
        view->tBuyCost = CoinLabel(w, buyBtn->transform(), "tBuyCost", UiPlace::Fill(6), 40, palette::kInk);
        OnClick(buyBtn, view, &ItemListView::BtnBuyUpgrade);
        snip::Button* videoBtn = MakeButton(w, buy, "VideoBtn", UiPlace::At({0.5f, 0.22f}, {280, 66}),
                                            "\xE2\x96\xB6 Watch video", palette::kSky, palette::kInk);
        OnClick(videoBtn, view, &ItemListView::BtnVideoUpgrade);
        view->BuyBtns = buy->gameObject();
        return card->gameObject();
    };
    return p;
}

snip::GameObject* BuildSelectionList(snip::World& w, TraningCenterManager& centre) {
    snip::Canvas* canvas = MakeCanvas(w, "ItemSelectionCanvas", 20);
    snip::Transform* root = canvas->transform();
    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.55f});
    snip::Image* panel = MakePanel(w, root, "Panel", UiPlace::At({0.5f, 0.5f}, {980, 1640}), palette::kPanel,
                                   "shape:round:56");
    snip::Transform* p = panel->transform();
    MakeLabel(w, p, "Title", UiPlace::At({0.5f, 1.0f}, {800, 110}, {0, -80}), "<b>Choose a station</b>", 60,
              palette::kInk);
    snip::Button* close = MakeButton(w, p, "CloseSelectionBtn", UiPlace::At({1, 1}, {110, 110}, {-80, -80}),
                                     "\xE2\x9C\x95", palette::kAccent);
    OnClick(close, &centre, &TraningCenterManager::BtnCloseSelection);
    centre.CloseBtn = close->gameObject();

    snip::Image* view = MakePanel(w, p, "Viewport", UiPlace::Fill(0), {1, 1, 1, 0.001f});
    view->rectTransform()->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -220});
    view->rectTransform()->SetAnchoredPosition({0, -70});
    view->gameObject()->AddComponent<snip::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<snip::ScrollRect>();
    auto* content = static_cast<snip::RectTransform*>(
        w.CreateGameObjectWith<snip::RectTransform>("Content", view->transform())->transform());
    content->SetShape({0, 1}, {1, 1}, {0.5f, 1}, {0, 1400});
    content->SetAnchoredPosition({0, 0});
    auto* column = content->gameObject()->AddComponent<snip::VerticalLayoutGroup>();
    column->spacing = 12;
    column->padding = {10, 10, 10, 10};
    column->childAlignment = snip::TextAnchor::UpperCenter;
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    auto* fit = content->gameObject()->AddComponent<snip::ContentSizeFitter>();
    fit->verticalFit = snip::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = snip::ScrollRect::MovementType::Clamped;

    centre.ItemListViewTemplate = ItemEntryTemplate();
    // The template's own copy leads the list, so an entry's item index is its position - 1.
    snip::GameObject* templ = snip::Instantiate(w, centre.ItemListViewTemplate, content);
    templ->name = "ItemListViewTemplate";
    templ->SetActive(false);
    centre.ItemList = content;
    centre.ItemScroll = scroll;
    centre.ItemSelectionCanvas = canvas->gameObject();
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

snip::Button* UpgradeButton(snip::World& w, snip::Transform* parent, const std::string& name, Vector2 anchor,
                            const std::string& title, const std::string& caption, Color colour,
                            snip::Text*& detail, snip::Text*& price) {
    snip::Button* b = MakeButton(w, parent, name, UiPlace::At(anchor, {470, 250}), "", colour, palette::kInk);
    snip::Transform* t = b->transform();
    t->GetChild(0)->gameObject()->SetActive(false);
    MakeLabel(w, t, "Title", UiPlace::At({0.5f, 1}, {440, 60}, {0, -44}), "<b>" + title + "</b>", 46,
              palette::kInk);
    detail =
        MakeLabel(w, t, "Detail", UiPlace::At({0.5f, 0.5f}, {440, 60}, {0, 6}), caption, 36, palette::kInk);
    snip::Image* pill = MakePanel(w, t, "PricePill", UiPlace::At({0.5f, 0}, {300, 76}, {0, 56}),
                                  {1, 1, 1, 0.75f}, "shape:round:38");
    pill->raycastTarget = false;
    price = CoinLabel(w, pill->transform(), "Price", UiPlace::Fill(4), 40, palette::kInk);
    return b;
}

void BuildScreens(snip::World& w, TraningCenterManager& centre, snip::Camera& cam) {
    // The HUD over the salon.
    snip::Canvas* canvas = MakeCanvas(w, "TrainingCanvas", 10);
    snip::Transform* root = canvas->transform();
    canvas->gameObject()->AddComponent<IdleBarberScreen>();
    snip::Button* back = MakeButton(w, root, "BackBtn", UiPlace::At({0, 1}, {250, 120}, {160, -110}),
                                    "\xE2\x97\x80 Salon", palette::kSky, palette::kInk);
    OnClick(back, &centre, &TraningCenterManager::BtnBack);
    snip::Image* cashPanel = MakePanel(w, root, "CashPanel", UiPlace::At({1, 1}, {420, 120}, {-250, -110}),
                                       {0.13f, 0.11f, 0.17f, 0.75f}, "shape:round:60");
    cashPanel->raycastTarget = false;
    centre.tCash = CoinLabel(w, cashPanel->transform(), "tCash", UiPlace::Fill(10), 56, Color::White());

    snip::RectTransform* upgrades =
        MakeRect(w, root, "UpgradeCanvas", UiPlace::At({0.5f, 0}, {1040, 280}, {0, 300}));
    snip::Text* earnDetail = nullptr;
    snip::Text* earnPrice = nullptr;
    snip::Button* earn = UpgradeButton(w, upgrades, "EarningUpgradeBtn", {0.25f, 0.5f}, "Earnings", "1x",
                                       palette::kGold, earnDetail, earnPrice);
    OnClick(earn, &centre, &TraningCenterManager::BtnEarningUpdate);
    snip::Text* speedDetail = nullptr;
    snip::Text* speedPrice = nullptr;
    snip::Button* speed = UpgradeButton(w, upgrades, "SpeedUpgradeBtn", {0.75f, 0.5f}, "Speed",
                                        "faster service", palette::kSky, speedDetail, speedPrice);
    OnClick(speed, &centre, &TraningCenterManager::BtnSpeedUpdate);
    centre.UpgradeCanvas = upgrades->gameObject();
    centre.tEarnNextEarning = earnDetail;
    centre.tEarningUpdateCost = earnPrice;
    centre.tSpeedUpdateCost = speedPrice;
    centre.EarnImage = {FloatingText("EarnImage", "+10% earnings", palette::kGood), earn->transform()};
    centre.SpeedImage = {FloatingText("SpeedImage", "+10% speed", palette::kGood), speed->transform()};
    centre.NEMEarn = {FloatingText("NEMEarn", "Not enough coins", palette::kBad), earn->transform()};
    centre.NEMSpeed = {FloatingText("NEMSpeed", "Not enough coins", palette::kBad), speed->transform()};

    snip::Image* swipe = MakePanel(w, root, "SwipeTut", UiPlace::At({0.5f, 0.56f}, {820, 150}),
                                   palette::kGold, "shape:round:40");
    swipe->raycastTarget = false;
    MakeLabel(w, swipe->transform(), "Text", UiPlace::Fill(12),
              "\xE2\x97\x80  Swipe to see more stations  \xE2\x96\xB6", 44, palette::kInk);
    swipe->gameObject()->SetActive(false);
    centre.SwipeTut = swipe->gameObject();

    BuildSelectionList(w, centre);

    // The away cash: modal, only its button closes it.
    snip::Canvas* away = MakeCanvas(w, "AwayCashCanvas", 30);
    snip::Image* dim =
        MakePanel(w, away->transform(), "AwayCashPopup", UiPlace::Fill(), {0.08f, 0.06f, 0.12f, 0.65f});
    snip::Image* card = MakePanel(w, dim->transform(), "Card", UiPlace::At({0.5f, 0.55f}, {880, 760}),
                                  palette::kPanel, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 1}, {800, 110}, {0, -100}), "<b>Welcome back!</b>", 70,
              palette::kInk);
    MakeLabel(w, c, "Text", UiPlace::At({0.5f, 1}, {760, 120}, {0, -230}),
              "Your trainees earned while you were away", 42, {0.35f, 0.3f, 0.4f, 1})
        ->enableWordWrapping = true;
    centre.tAwayCash =
        CoinLabel(w, c, "tAwayCash", UiPlace::At({0.5f, 0.5f}, {600, 130}, {0, -20}), 96, palette::kInk);
    snip::Button* collect = MakeButton(w, c, "CollectBtn", UiPlace::At({0.5f, 0}, {520, 150}, {0, 130}),
                                       "Collect", palette::kGood);
    OnClick(collect, &centre, &TraningCenterManager::btnCollectAwayCash);
    away->gameObject()->SetActive(false);
    centre.AwayCashPopup = away->gameObject();

    // The coins of the collected away cash fly up to the balance.
    snip::ParticleSystem* coins =
        Particles(w, cam.transform(), "MoneyPS", {0, -2.0f, 12.0f}, kCoin, 0.5f, 4.0f, 8.0f, 0.0f);
    coins->transform()->SetLocalEulerAngles({0, 0, 0});
    coins->shape.shapeType = snip::ParticleSystem::ShapeType::Sphere;
    coins->shape.radius = 1.0f;
    coins->main.startLifetime = snip::MinMaxCurve(1.2f, 1.6f);
    coins->emission.bursts.push_back({0.0f, 30, 1, 0.01f});
    auto* flight = coins->gameObject()->AddComponent<PSAnim>();
    flight->target = MakeEmpty(w, cam.transform(), "CoinTarget", {2.4f, 4.3f, 12.0f})->transform();
    flight->speed = 14.0f;
    flight->delay = 0.3f;
    centre.MoneyPS = flight;
}

}  // namespace

void BuildTrainingScene(snip::World& w, snip::Scene&) {
    MakeInteriorLights(w, 60.0f);
    AddSoundManager(w);
    w.CreateGameObject("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    w.CreateGameObject("AdsManager")->AddComponent<RealAdsManager>();

    // The centre wakes first, so the slots find it (and its economy) when they read their items.
    snip::GameObject* managerObject = w.CreateGameObject("TrainingCentre");
    auto* centre = managerObject->AddComponent<TraningCenterManager>();
    centre->idleGameData = DataAssets::Get<IdleGameData>(IdleGameData::kAssetName);
    centre->gameData = DataAssets::Get<GameData>(GameData::kAssetName);
    centre->itemDatas = TrainingItems();
    centre->traningClients = TraineeClientTemplates();
    centre->barber = TraineeBarberTemplate();

    snip::GameObject* salonObject = MakeEmpty(w, nullptr, "TrainingSalon");
    snip::Transform* salon = salonObject->transform();
    salon->SetLocalScale({kTrainingScale, kTrainingScale, kTrainingScale});
    BuildRoom(w, salon);

    // The camera looks across the salon from the open side, high up; dragging moves it along z.
    snip::Camera* cam =
        MakeCamera(w, nullptr, "MainCamera", {-56.0f, 66.0f, -8.0f}, {-1.0f, 0.0f, -8.0f}, 40.0f);
    cam->gameObject()->tag = "MainCamera";
    cam->SetFarClipPlane(400.0f);
    cam->gameObject()->AddComponent<CameraHandler>()->cam = cam;
    centre->cameraPos = cam->transform();

    std::vector<StationModel> models;
    for (int k = 0; k < kStationModels; ++k) models.push_back(BuildStationModel(k));
    snip::Canvas* stations = MakeCanvas(w, "StationCanvas", 0);
    std::vector<SlotParts> slots;
    for (int c = 0; c < kColumns; ++c) {
        const float z = kFirstColumnZ - kColumnStep * static_cast<float>(c);
        // The far row against the back wall first, so slot 1 is the one in front of the camera's start.
        slots.push_back(BuildSlot(w, salon, 2 * c, {kRowX, 0, z}, -90, models));
        slots.push_back(BuildSlot(w, salon, 2 * c + 1, {-kRowX, 0, z}, 90, models));
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        ItemBox* box = slots[i].box;
        centre->itemBoxes.emplace_back(box);
        const std::string n = std::to_string(i + 1);
        // The service bar and the plus icon ride over the station wherever the camera goes.
        snip::RectTransform* barAt =
            Anchored(w, stations->transform(), "StationBar" + n, slots[i].anchor, {240, 46});
        snip::Image* fill = MakeBar(w, barAt, "Bar", UiPlace::Fill(), palette::kShadow, palette::kGood);
        box->canvas = barAt->gameObject();
        box->Progress = fill;
        snip::RectTransform* iconAt =
            Anchored(w, stations->transform(), "AddIconAt" + n, slots[i].anchor, {170, 170}, {0, -40});
        snip::Button* plus =
            MakeButton(w, iconAt, "AddIcon", UiPlace::Fill(), "+", palette::kGold, palette::kInk);
        plus->gameObject()->GetComponent<snip::Image>()->sprite = {"shape:circle", {0, 0}, "shape:circle"};
        plus->transform()->GetChild(0)->gameObject()->GetComponent<snip::Text>()->fontSize = 120;
        OnClick(plus, box, &ItemBox::BtnPlaceItem);
        box->AddIcon = iconAt->gameObject();
    }
    // The hand points at the first slot's plus icon until the first item is placed.
    snip::RectTransform* handAt =
        Anchored(w, stations->transform(), "Hand", slots.front().anchor, {160, 150}, {0, 130});
    snip::Text* pointer =
        MakeLabel(w, handAt, "Pointer", UiPlace::Fill(), "\xE2\x96\xBC", 120, palette::kAccentDark);
    // It bobs toward the icon, so the eye finds it.
    snip::Tweens::LocalMoveY(pointer->transform(), -30.0f, 0.5f)
        .SetEase(snip::Ease::InOutSine)
        .SetLoops(-1, snip::LoopType::Yoyo);
    centre->Hand = handAt->gameObject();

    BuildScreens(w, *centre, *cam);
}

}  // namespace snipwell::content
