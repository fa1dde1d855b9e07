/*
 * Builds the salon's decorations and the overlay for buying them, and reports their state as JSON.
 * BuildDecorView poses the camera, makes the canvas with its hints, buttons and list, then walks
 * the layout's placements. Each placement becomes a tappable item that is linked to its hidden
 * level models, price tag, list row and reveal. The item, the row and the state report share one
 * DecorData object per decoration, so a level change is seen by all three. The builders only
 * create and wire objects; the components they attach do the work afterwards.
 */
#include "content/scenes/decor_view.h"

#include <optional>
#include <string>

#include "content/decorations_file.h"
#include "content/meshes/salon.h"
#include "content/scenes/scene_kit.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/world_anchor.h"
#include "game/data_assets.h"
#include "game/game_manager.h"
#include "grooming/d_cam.h"
#include "progression/decor_data.h"
#include "progression/decor_effect.h"
#include "progression/decor_items.h"
#include "progression/decor_list_view.h"
#include "progression/decor_screen.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector3;

// Over the home screen (10), which is off while the view is open; under the balance (30).
constexpr int kDecorCanvasOrder = 9;
// The pitch the decoration camera keeps (its turns only change the yaw).
constexpr float kDecorPitch = 6.0f;
// The reveal's camera draws over the decoration camera.
constexpr float kRevealDepth = 4.0f;

std::shared_ptr<snip::Material> Baked() { return SharedMaterial("Standard", Color::White()); }

/// Calls `method` of `target` when `button` is clicked, while the target lives.
template <typename T>
void OnClick(snip::Button* button, T* target, void (T::*method)()) {
    // The listener keeps a copy of the handle rather than the raw pointer, because the button may
    // outlive the target. The handle is resolved again on each click, and a click after the target
    // is gone does nothing.
    snip::Handle<T> h(target);
    button->onClick.Add([h, method] {
        if (T* t = h.Get()) (t->*method)();
    });
}

/// The mesh of one level of a kind of decoration (the mirror's glass comes separately).
std::shared_ptr<snip::Mesh> LevelMesh(const std::string& model, int level) {
    // Model names are matched exactly. "mirror" has no branch because LevelModel builds it from
    // two meshes itself; any other new kind needs a branch here, or it ends at the null below.
    if (model == "sofa") return BuildSofa(level);
    if (model == "desk") return BuildReceptionDesk(level);
    if (model == "plant") return BuildPottedPlant(level, 1);
    if (model == "lamp") return BuildCeilingLamp(level);
    // Level 0 is the old style, level 1 the new one, and level 2 and above the deluxe one.
    if (model == "chair")
        return BuildBarberChair(level == 0 ? ChairStyle::Old : level == 1 ? ChairStyle::New : ChairStyle::Deluxe);
    return nullptr;
}

/// One level model of a decoration under `holder`, at the decoration's pose.
snip::GameObject* LevelModel(snip::World& w, snip::Transform* holder, const DecorationPlacement& p,
                             const std::string& name, int level) {
    // The level is part of the object's name, and DescribeDecorations reports that name as the
    // model shown: level 2 of a decoration called "Sofa" is "Sofa_L2".
    snip::GameObject* model = MakeEmpty(w, holder, name + "_L" + std::to_string(level));
    // The pose is set in world space after parenting, so the holder's own transform does not shift
    // the model. It is the same pose the item's root gets, which keeps the tap collider and the
    // model together.
    model->transform()->SetPositionAndRotation(p.position, snip::math::Euler(p.rotation));
    // Frame and glass are separate props because each needs its own material; the other kinds make
    // do with one mesh.
    if (p.model == "mirror") {
        MirrorModel mirror = BuildMirror(1.0f, 1.25f, level);
        MakeProp(w, model->transform(), "Frame", mirror.frame, {0, 0, 0}, {}, Baked());
        MakeProp(w, model->transform(), "Glass", mirror.glass, {0, 0, 0}, {},
                 SharedMaterial("Unlit", {0.70f, 0.84f, 0.92f, 1}));
    } else {
        MakeProp(w, model->transform(), "Mesh", LevelMesh(p.model, level), {0, 0, 0}, {}, Baked());
    }
    // All levels of a decoration stand at the same pose, so each starts hidden to keep them from
    // overlapping.
    model->SetActive(false);
    return model;
}

// Picks the part of the room a level model hangs under, so the model is hidden or shown along with
// that part. Only "Chair" depends on the level: level 0 goes under the old chair, levels 1 and up
// under the new one. An unknown group falls back to the shell.
snip::Transform* Holder(const SalonRoom& room, const std::string& group, int level) {
    if (group == "OldSaloon") return room.oldSaloon->transform();
    if (group == "NewSaloon") return room.newSaloon->transform();
    if (group == "Chair") return (level == 0 ? room.oldChair : room.newChair)->transform();
    if (group == "Mirror") return room.oldMirror->transform();
    return room.shell->transform();
}

/// The not-enough-cash message: a red card that floats over its parent's middle.
snip::Prefab NotEnoughCashMessage(const std::string& name, snip::Vector2 size) {
    // The size is captured by value because the builder can run long after this function has
    // returned.
    return snip::Prefab{name, [size](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
                            snip::Image* card = MakePanel(w, parent, "NotEnoughCash", UiPlace::At({0.5f, 0.5f}, size),
                                                          palette::kBad, "shape:round:40");
                            card->raycastTarget = false;
                            snip::Text* text = MakeLabel(w, card->transform(), "Text", UiPlace::Fill(10),
                                                         "<b>Not enough cash!</b>", 54, Color::White());
                            text->raycastTarget = false;
                            // The card is handed back inactive, so whoever instantiates the prefab
                            // has to switch it on.
                            card->gameObject()->SetActive(false);
                            return card->gameObject();
                        }};
}

/// A price tag over the decoration: its name, then (the second child, which pulses) the price
/// button with the coin price or the video sign.
void BuildTag(snip::World& w, snip::Transform* tags, DecorItems& item, const DecorationPlacement& p,
              snip::Camera& decorCam, const std::string& name) {
    UiPlace at = UiPlace::At({0.5f, 0.5f}, {300, 180});
    // The tag stands on its point, over the decoration.
    at.pivot = {0.5f, 0.0f};
    snip::RectTransform* tag = MakeRect(w, tags, "Tag_" + name, at);
    auto* anchor = tag->gameObject()->AddComponent<snip::WorldAnchor>();
    // The anchor follows the item's root, not a level model, so the tag keeps its place when
    // another level is shown.
    anchor->target = item.transform();
    anchor->worldOffset = p.tagOffset;
    anchor->camera = &decorCam;

    snip::Image* plate = MakePanel(w, tag, "Name", UiPlace::At({0.5f, 1.0f}, {260, 62}, {0, -32}), palette::kPanel,
                                   "shape:round:28");
    plate->raycastTarget = false;
    snip::Text* label = MakeLabel(w, plate->transform(), "tDecoreName", UiPlace::Fill(4), name, 38, palette::kInk);
    label->raycastTarget = false;

    // Has to be created after the name plate, since creation order makes it the second child. With
    // centred pivots it covers heights 6 to 106 of the tag's 180 and the plate 117 to 179, so the
    // two do not touch.
    snip::Image* badge = MakePanel(w, tag, "Badge", UiPlace::At({0.5f, 0.0f}, {250, 100}, {0, 56}), palette::kGold,
                                   "shape:round:44");
    snip::RectTransform* cost = MakeRect(w, badge->transform(), "Cost", UiPlace::Fill());
    MakeLabel(w, cost, "Coin", UiPlace::At({0.2f, 0.5f}, {70, 70}), "\xE2\x97\x8F", 52, {0.85f, 0.55f, 0.1f, 1});
    snip::Text* price = MakeLabel(w, cost, "tCost", UiPlace::At({0.6f, 0.5f}, {170, 80}), "", 50, palette::kInk);
    // Fills the same area as Cost, so just one of the two may be active at a time; the coin price
    // is the starting choice.
    snip::RectTransform* free = MakeRect(w, badge->transform(), "Free", UiPlace::Fill());
    MakeLabel(w, free, "Video", UiPlace::Fill(6), "\xE2\x96\xB6 <b>Free</b>", 46, palette::kInk);
    free->gameObject()->SetActive(false);

    // The item needs these references to update its tag: the price text is still empty, and
    // nothing in this function chooses between Cost and Free.
    item.Tag = tag->gameObject();
    item.tDecoreName = label;
    item.tCost = price;
    item.Cost = cost->gameObject();
    item.Free = free->gameObject();
}

/// The reveal of `item` bought from the list: a camera looking at it from the data's point,
/// with its own confetti and sparkles.
DecorEffect* BuildReveal(snip::World& w, const DecorationPlacement& p, const std::string& name) {
    snip::GameObject* root = MakeEmpty(w, nullptr, "Reveal_" + name, p.position, p.rotation);
    auto* effect = root->AddComponent<DecorEffect>();
    // revealFrom and colliderCenter are relative to the decoration, so they are turned and moved
    // into world space by its pose. With the decoration at (2, 0, 3) and no rotation, a revealFrom
    // of (0, 1, -2) puts the camera at (2, 1, 1).
    const snip::Matrix4x4 pose = root->transform()->localToWorldMatrix();
    const Vector3 from = snip::math::MultiplyPoint(pose, p.revealFrom);
    const Vector3 at = snip::math::MultiplyPoint(pose, p.colliderCenter);
    snip::Camera* cam = MakeCamera(w, root->transform(), "RevealCam_" + name, from, at, 45.0f);
    cam->depth = kRevealDepth;
    // Must start inactive: with its higher depth it would otherwise cover the decoration camera
    // from the start.
    cam->gameObject()->SetActive(false);
    effect->cam = cam->gameObject();
    snip::GameObject* burst = MakeEmpty(w, root->transform(), "RevealBurst");
    burst->transform()->SetPosition(at);
    effect->confetti = Burst(w, burst->transform(), "RevealConfetti", palette::kAccent, 70);
    effect->sparkle = Burst(w, burst->transform(), "RevealSparkle", palette::kGold, 40);
    return effect;
}

/// One row of the list: the icon, the name and level, the price and the buy button.
DecorListView* BuildListRow(snip::World& w, snip::Transform* list, const DecorationPlacement& p,
                            const std::shared_ptr<DecorData>& data, int row) {
    // Rows are 100 high and 112 apart, which leaves a gap of 12: row 0 is centred at -170, row 1
    // at -282, row 5 at -730. Row 5 ends 780 below the top of the 880-high list panel; a row 6
    // would end at 892, past its edge.
    const float y = -170.0f - 112.0f * static_cast<float>(row);
    UiPlace at = UiPlace::At({0.5f, 1.0f}, {900, 100}, {0, y});
    snip::Image* back = MakePanel(w, list, "Row_" + data->decorName, at, {1, 1, 1, 0.55f}, "shape:round:30");
    // The row's panels and labels all give up their raycasts, which leaves the buy button as the
    // part of the row that takes taps.
    back->raycastTarget = false;
    auto* view = back->gameObject()->AddComponent<DecorListView>();
    view->Data = data;
    snip::Image* icon = MakePanel(w, back->transform(), "icon", UiPlace::At({0.0f, 0.5f}, {84, 84}, {60, 0}),
                                  Color::White(), "shape:round:20");
    icon->raycastTarget = false;
    view->icon = icon;
    MakePanel(w, icon->transform(), "Swatch", UiPlace::Fill(10), p.icon, "shape:round:14")->raycastTarget = false;
    MakeLabel(w, back->transform(), "Name", UiPlace::At({0.0f, 0.5f}, {260, 60}, {250, 16}), data->decorName, 40,
              palette::kInk, snip::TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    view->tLevel = MakeLabel(w, back->transform(), "tLevel", UiPlace::At({0.0f, 0.5f}, {260, 44}, {250, -26}), "", 32,
                             palette::kAccentDark, snip::TextAnchor::MiddleLeft);
    view->tLevel->raycastTarget = false;
    view->tCost = MakeLabel(w, back->transform(), "tCost", UiPlace::At({0.62f, 0.5f}, {200, 60}), "", 42,
                            palette::kInk);
    view->tCost->raycastTarget = false;
    snip::Button* buy = MakeButton(w, back->transform(), "BuyBtn", UiPlace::At({1.0f, 0.5f}, {180, 84}, {-110, 0}),
                                   "<b>Buy</b>", palette::kGood);
    OnClick(buy, view, &DecorListView::BtnBuy);
    view->BuyBTNGO = buy->gameObject();
    view->NEC = NotEnoughCashMessage("ListNotEnoughCash", {560, 120});
    return view;
}

/// Opens and closes the list of every decoration.
class DecorListToggle : public snip::Behaviour {
  public:
    snip::Handle<snip::GameObject> list;
    // Flips the panel's own active flag, so the open and the close button can share this one
    // method. It does nothing once the panel has been destroyed.
    void Toggle() {
        if (snip::GameObject* l = list.Get()) l->SetActive(!l->activeSelf());
    }
};

}  // namespace

// Needs the layout and the data of each placement to be available from DataAssets. The room's
// holders must exist already, since the level models are parented to them. The screen and items in
// the result are plain pointers to components that belong to the world, so they are valid only as
// long as those objects are.
DecorView BuildDecorView(snip::World& w, const SalonRoom& room, GameManager& gm, snip::Camera& decorCam) {
    DecorView view;
    std::shared_ptr<DecorationLayout> layout = DataAssets::Get<DecorationLayout>(DecorationLayout::kAssetName);

    // The camera stands where the data says and turns by swipes; taps on decorations are cast
    // from it (it is the live main camera while the view is open).
    decorCam.transform()->SetPosition(layout->camera.position);
    decorCam.transform()->SetEulerAngles({kDecorPitch, layout->camera.yaw, 0.0f});
    decorCam.SetFieldOfView(layout->camera.fieldOfView);
    decorCam.gameObject()->tag = "MainCamera";
    // The check keeps a camera that already has a DCam from getting a second one, which would
    // handle the same swipe twice.
    if (!decorCam.gameObject()->GetComponent<DCam>()) decorCam.gameObject()->AddComponent<DCam>();

    // The overlay: the tags under everything else, the hints, the buttons, the list.
    snip::Canvas* canvas = MakeCanvas(w, "DecorCanvas", kDecorCanvasOrder);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<DecorScreen>();
    screen->canvas = canvas;
    view.screen = screen;
    // Must stay the first child of the canvas, because later siblings draw over earlier ones.
    // Having one parent for all tags also lets a reveal hide them together.
    snip::RectTransform* tags = MakeRect(w, root, "Tags", UiPlace::Fill());

    snip::Image* hint = MakePanel(w, root, "DT1", UiPlace::At({0.5f, 0.8f}, {900, 230}), palette::kGold,
                                  "shape:round:48");
    hint->raycastTarget = false;
    MakeLabel(w, hint->transform(), "Text", UiPlace::Fill(24),
              "<b>Make your salon shine!</b>\nTap the sofa's price to give it a new look.", 46, palette::kInk)
        ->raycastTarget = false;
    hint->gameObject()->SetActive(false);
    screen->DT1 = hint->gameObject();

    snip::Image* swipe = MakePanel(w, root, "SwipeTut", UiPlace::At({0.5f, 0.62f}, {780, 150}), palette::kPanel,
                                   "shape:round:48");
    swipe->raycastTarget = false;
    MakeLabel(w, swipe->transform(), "Text", UiPlace::Fill(12),
              "\xE2\x97\x80  <b>Swipe to look around</b>  \xE2\x96\xB6", 48, palette::kInk)
        ->raycastTarget = false;
    swipe->gameObject()->SetActive(false);
    screen->SwipeTut = swipe->gameObject();

    // Above the banner's slot at the bottom of the screen.
    snip::Button* back = MakeButton(w, root, "DecorBackBtn", UiPlace::At({0.17f, 0.115f}, {280, 120}), "Back",
                                    palette::kAccent);
    OnClick(back, screen, &DecorScreen::BtnBack);
    screen->BackBtnGO = back->gameObject();
    snip::Button* cont = MakeButton(w, root, "DecorContinueBtn", UiPlace::At({0.5f, 0.115f}, {400, 130}),
                                    "<b>Continue</b>", palette::kGood);
    // Continue runs the same handler as Back; it differs in place and look, and starts hidden.
    OnClick(cont, screen, &DecorScreen::BtnBack);
    cont->gameObject()->SetActive(false);
    screen->ContinueBtnGO = cont->gameObject();
    screen->NEC = NotEnoughCashMessage("NotEnoughCash", {620, 130});

    // Takes the panel colour but forces its alpha to 1, so the tags and hints underneath do not
    // show through the list.
    snip::Image* list = MakePanel(w, root, "DecorList", UiPlace::At({0.5f, 0.42f}, {980, 880}),
                                  {palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f}, "shape:round:60");
    MakeLabel(w, list->transform(), "Title", UiPlace::At({0.5f, 1.0f}, {700, 90}, {0, -70}),
              "<b>All decorations</b>", 56, palette::kAccentDark)
        ->raycastTarget = false;
    // Sits on the canvas's object rather than on the panel, so closing the list does not
    // deactivate the toggle itself.
    auto* toggle = canvas->gameObject()->AddComponent<DecorListToggle>();
    toggle->list = list->gameObject();
    snip::Button* close = MakeButton(w, list->transform(), "DecorListCloseBtn",
                                     UiPlace::At({1.0f, 1.0f}, {100, 100}, {-70, -70}), "\xE2\x9C\x95", palette::kShadow);
    OnClick(close, toggle, &DecorListToggle::Toggle);
    snip::Button* open = MakeButton(w, root, "DecorListBtn", UiPlace::At({0.83f, 0.115f}, {280, 120}),
                                    "\xE2\x98\xB0 All", palette::kSky, palette::kInk);
    OnClick(open, toggle, &DecorListToggle::Toggle);

    // The decorations, in price order.
    for (size_t i = 0; i < layout->placements.size(); ++i) {
        const DecorationPlacement& p = layout->placements[i];
        std::shared_ptr<DecorData> data = DataAssets::Get<DecorData>(p.asset);
        const std::string name = data->decorName;

        // The item's root has no parent, unlike its models. Its collider, tag anchor and effects
        // therefore stay active when a room part such as the old chair is switched off.
        snip::GameObject* decor = MakeEmpty(w, nullptr, "Decor_" + name, p.position, p.rotation);
        auto* box = decor->AddComponent<snip::BoxCollider>();
        box->center = p.colliderCenter;
        box->size = p.colliderSize;
        auto* item = decor->AddComponent<DecorItems>();
        item->Data = data;
        item->decorScreen = screen;
        // Models are added in level order, so the index in UpgradeItems is the level. With three
        // levels the list holds _L0, _L1 and _L2.
        for (int level = 0; level < p.levels; ++level)
            item->UpgradeItems.emplace_back(LevelModel(w, Holder(room, p.group, level), p, name, level));
        snip::GameObject* effects = MakeEmpty(w, decor->transform(), "Effects", p.colliderCenter);
        item->SparklePS = Burst(w, effects->transform(), "SparklePS", palette::kGold, 35);
        item->ConfettiPS = Burst(w, effects->transform(), "ConfettiPS", palette::kAccent, 60);
        BuildTag(w, tags, *item, p, decorCam, name);

        DecorListView* row = BuildListRow(w, list->transform(), p, data, static_cast<int>(i));
        // BuildListRow sets up what lies inside the row; the links to the item, the reveal and the
        // list panel are added here, where all of them exist.
        row->item = item;
        row->effect = BuildReveal(w, p, name);
        // Hides the whole tag layer during the reveal, not just this decoration's tag.
        row->effect->hideDuring.emplace_back(tags->gameObject());
        row->listPanel = list->gameObject();

        // The chair check after the loop reads this record. If several placements had this group,
        // the last would win.
        if (p.group == "Chair") gm.ChairDData = data;
        view.items.push_back(item);
        view.data.push_back(data);
    }
    // Starting closed matters to the toggle: the first press of the open button has to find the
    // panel inactive.
    list->gameObject()->SetActive(false);

    // The chair the record names stands there from the first frame (the level shows it again as
    // the client sits down).
    if (gm.ChairDData) {
        // The saved record has to be loaded before its level is read. Level 0 shows the old chair,
        // level 1 or more the new one, the same split Holder uses to place the chair's models.
        gm.ChairDData->LoadData();
        const bool bought = gm.ChairDData->MyData.Level > 0;
        room.newChair->SetActive(bought);
        room.oldChair->SetActive(!bought);
    }
    // Disables the canvas component but leaves its object active, so the overlay starts out of
    // sight while the screen and toggle components on it stay active.
    canvas->SetEnabled(false);
    return view;
}

nlohmann::ordered_json DescribeDecorations(snip::World& world) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Before the layout is loaded the result is an empty array, not null, so readers can loop over
    // it either way.
    if (!DataAssets::IsLoaded<DecorationLayout>(DecorationLayout::kAssetName)) return out;
    std::shared_ptr<DecorationLayout> layout = DataAssets::Get<DecorationLayout>(DecorationLayout::kAssetName);
    const std::vector<DecorItems*> items = world.FindObjectsOfType<DecorItems>();
    for (const DecorationPlacement& p : layout->placements) {
        std::shared_ptr<DecorData> data = DataAssets::Get<DecorData>(p.asset);
        nlohmann::ordered_json d;
        d["name"] = data->decorName;
        d["level"] = data->MyData.Level;
        d["levels"] = p.levels;
        const DecorItems* item = nullptr;
        // Items are matched by the identity of the shared data object, not by name. This works
        // because BuildDecorView gave each item the very object that DataAssets returns for the
        // placement's asset.
        for (const DecorItems* i : items)
            if (i->Data == data) item = i;
        // With no item in the world, the price comes straight from the data at the recorded level,
        // so the dump has prices outside the salon too.
        const std::optional<int32_t> price = item ? item->NextPrice() : data->PriceAt(data->MyData.Level);
        // Tests whether a price is present, not its value, so 0 and negative prices are written as
        // numbers. Both branches are wrapped as JSON because the conditional needs a common type.
        d["price"] = price ? nlohmann::ordered_json(*price) : nlohmann::ordered_json(nullptr);
        const snip::GameObject* model = item ? item->CurrentModel() : nullptr;
        // activeSelf reads the model's own flag, so a model that is switched on is reported even
        // if the room part holding it is hidden.
        d["shown"] = model && model->activeSelf() ? nlohmann::ordered_json(model->name) : nlohmann::ordered_json(nullptr);
        out.push_back(d);
    }
    return out;
}

}  // namespace snipwell::content
