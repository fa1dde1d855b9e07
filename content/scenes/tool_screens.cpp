/*
 * Builds the tools screen and the tool offer as two canvases, then joins them to the UI manager
 * and to a ToolUnlocks component. The catalogue drives the first: each set becomes a row, and each
 * of its variants a card whose view holds the tool's data and the parts it can switch. The offer
 * keeps a pointer to the tools screen, so that one is built first. Both canvases start disabled
 * while their objects stay active, so the screen components on them remain live.
 */
#include "content/scenes/tool_screens.h"

#include <string>

#include "content/scenes/scene_kit.h"
#include "content/tool_data_file.h"
#include "content/ui_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/ui_manager.h"
#include "grooming/tool_set.h"
#include "progression/tool_data_view.h"
#include "progression/tool_unlock_screen.h"
#include "progression/tool_unlocks.h"
#include "progression/tools_screen.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

// The tools screen's grid: a name column and up to four cards a row, rows from the top down.
// The rows end above the Back button, which sits above the banner's slot at the bottom.
constexpr float kRowHeight = 182.0f;
constexpr float kFirstRowY = 1690.0f;
// Four cards fit a row: 230 for the name, four cards of 170 and three gaps of 14 end at 952,
// inside the band's 1040. A fifth would end at 1136, past its edge.
constexpr float kCardSize = 170.0f;
constexpr float kCardGap = 14.0f;
constexpr float kNameWidth = 230.0f;

// Binds a click to a method through a handle instead of the raw pointer, so a click that comes
// after the target is destroyed does nothing.
template <typename T>
void OnClick(snip::Button* button, T* target, void (T::*method)()) {
    snip::Handle<T> h(target);
    button->onClick.Add([h, method] {
        if (T* t = h.Get()) (t->*method)();
    });
}

// A locked card's button: the picture dimmed under a pill that says how it unlocks.
snip::GameObject* LockedFace(snip::World& w, snip::Transform* card, const std::string& name, snip::Color pill,
                             const std::string& label, snip::Text** text) {
    snip::Image* dim =
        MakePanel(w, card, name, UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.45f}, "shape:round:28");
    // Neither the dimming nor the pill takes touches, so a tap on a locked card still reaches the
    // card's own button underneath.
    dim->raycastTarget = false;
    snip::Image* face = MakePanel(w, dim->transform(), "Pill", UiPlace::At({0.5f, 0.0f}, {150, 54}, {0, 34}),
                                  pill, "shape:round:27");
    face->raycastTarget = false;
    snip::Text* t =
        MakeLabel(w, face->transform(), "Label", UiPlace::Fill(2), label, 34, snip::Color::White());
    // Only a caller that changes the label later asks for the text; the others pass null.
    if (text) *text = t;
    // A card carries two of these faces in the same place, so each starts hidden and is handed to
    // the view to be shown.
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

// Builds one card: button and view share the background's object, and the children are made from
// back to front, so the tick and the locked faces draw over the picture.
ToolDataView* BuildCard(snip::World& w, snip::Transform* row, const std::string& setName, size_t k,
                        const std::shared_ptr<ToolData>& data) {
    // Centre of card k from the row's left edge: 315 for the first card, 499 for the second, 867
    // for the fourth.
    const float x = kNameWidth + (kCardSize + kCardGap) * static_cast<float>(k) + kCardSize * 0.5f;
    snip::Image* back = MakePanel(w, row, setName + "Card" + std::to_string(k),
                                  UiPlace::At({0.0f, 0.5f}, {kCardSize, kCardSize}, {x, 0}),
                                  snip::Color::White(), "shape:round:28");
    auto* button = back->gameObject()->AddComponent<snip::Button>();
    auto* view = back->gameObject()->AddComponent<ToolDataView>();
    OnClick(button, view, &ToolDataView::BtnSelectTool);
    // The card's position within its set, the same index it gets in the set's toolDataViews.
    view->itemNo = static_cast<int32_t>(k);
    view->Data = data;

    snip::RectTransform* pictureRect = MakeRect(w, back->transform(), "ToolImage", UiPlace::Fill(10));
    auto* picture = pictureRect->gameObject()->AddComponent<snip::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    view->ToolImage = picture;

    // The chosen card: a green tick in its corner.
    snip::Image* mark =
        MakePanel(w, back->transform(), "SelectMark", UiPlace::At({1.0f, 1.0f}, {62, 62}, {-14, -14}),
                  palette::kGood, "shape:circle");
    mark->raycastTarget = false;
    MakeLabel(w, mark->transform(), "Tick", UiPlace::Fill(), "\xE2\x9C\x93", 44, snip::Color::White());
    mark->gameObject()->SetActive(false);
    view->SelectMark = mark->gameObject();

    // Filled in by the next call, which must come first: the view keeps this text for the price,
    // and the coin finds the pill through its parent.
    snip::Text* price = nullptr;
    view->CoinBtn = LockedFace(w, back->transform(), "CoinBtn", palette::kGold, "", &price);
    view->tCoins = price;
    // The coin in front of the price.
    MakeLabel(w, price->transform()->parent(), "Coin", UiPlace::At({0.0f, 0.5f}, {40, 40}, {24, 0}),
              "\xE2\x97\x8F", 30, palette::kAccentDark);
    view->VideoBtn =
        LockedFace(w, back->transform(), "VideoBtn", palette::kGood, "\xE2\x96\xB6 Free", nullptr);
    return view;
}

// Lays out one band per catalogue set. The screen's toolSets follow the catalogue's order, and
// each set's toolDataViews the order of its variants.
ToolsScreen* BuildToolsScreen(snip::World& w, const ToolCatalog& catalog) {
    // Over the home screen (10), under the balance on the UI manager's overlay (30).
    snip::Canvas* canvas = MakeCanvas(w, "ToolsCanvas", 21);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<ToolsScreen>();
    screen->canvas = canvas;
    MakePanel(w, root, "Back", UiPlace::Fill(), {0.97f, 0.93f, 0.88f, 1.0f});
    // Clear of the balance in the top right corner.
    MakeLabel(w, root, "Title", UiPlace::At({0.0f, 1.0f}, {560, 110}, {320, -72}), "<b>Tools</b>", 80,
              palette::kAccentDark);

    for (size_t i = 0; i < catalog.sets.size(); ++i) {
        const ToolSetRow& row = catalog.sets[i];
        // The band's centre, measured up from the bottom of the screen: 1690 for the first row,
        // 1508 for the second, 1144 for the fourth. Bands are 10 shorter than the step, which
        // leaves the gap between rows.
        const float y = kFirstRowY - kRowHeight * static_cast<float>(i);
        snip::Image* band = MakePanel(
            w, root, row.ToolSetName + "Row", UiPlace::At({0.0f, 0.0f}, {1040, kRowHeight - 10}, {540, y}),
            i % 2 == 0 ? snip::Color{1.0f, 1.0f, 1.0f, 0.55f} : snip::Color{1.0f, 1.0f, 1.0f, 0.25f},
            "shape:round:30");
        band->raycastTarget = false;
        auto* set = band->gameObject()->AddComponent<ToolSet>();
        set->ToolSetName = row.ToolSetName;
        set->tName = MakeLabel(w, band->transform(), "tName",
                               UiPlace::At({0.0f, 0.5f}, {kNameWidth - 20, 120}, {kNameWidth * 0.5f + 6, 0}),
                               row.ToolSetName, 38, palette::kInk);
        // The name has 210 units of width, so a long one wraps instead of running under the first
        // card.
        set->tName->enableWordWrapping = true;
        for (size_t k = 0; k < row.variants.size(); ++k)
            set->toolDataViews.emplace_back(BuildCard(w, band->transform(), row.ToolSetName, k,
                                                      DataAssets::Get<ToolData>(row.variants[k])));
        screen->toolSets.emplace_back(set);
    }

    snip::Button* close = MakeButton(
        w, root, "ToolsCloseBtn", UiPlace::At({0.5f, 0.0f}, {420, 130}, {0, 225}), "Back", palette::kAccent);
    OnClick(close, screen, &ToolsScreen::BtnClose);
    // Disabling the canvas hides the screen without deactivating its object, unlike the spa panel,
    // which is switched off whole.
    canvas->SetEnabled(false);
    return screen;
}

ToolUnlockScreen* BuildToolUnlockScreen(snip::World& w, ToolsScreen& tools) {
    // In place of the level-complete screen (12), under the review prompt (18).
    snip::Canvas* canvas = MakeCanvas(w, "ToolUnlockCanvas", 13);
    snip::Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<ToolUnlockScreen>();
    screen->canvas = canvas;
    screen->toolsScreen = &tools;
    MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.55f});
    // The palette's panel colour with its alpha forced to 1, so the dimmed screen can't show
    // through the card.
    snip::Image* card =
        MakePanel(w, root, "Card", UiPlace::At({0.5f, 0.5f}, {940, 1240}),
                  {palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f}, "shape:round:60");
    snip::Transform* c = card->transform();
    MakeLabel(w, c, "Title", UiPlace::At({0.5f, 0.91f}, {860, 120}), "<b>New tool!</b>", 84,
              palette::kAccentDark);
    screen->tToolName =
        MakeLabel(w, c, "tToolName", UiPlace::At({0.5f, 0.82f}, {860, 90}), "", 60, palette::kInk);
    // A warm disc behind the picture.
    snip::Image* glow = MakePanel(w, c, "Glow", UiPlace::At({0.5f, 0.55f}, {520, 520}),
                                  {1.0f, 0.86f, 0.45f, 0.55f}, "shape:circle");
    glow->raycastTarget = false;
    snip::RectTransform* pictureRect =
        MakeRect(w, c, "ToolImage", UiPlace::At({0.5f, 0.55f}, {kToolPictureSize, kToolPictureSize}));
    auto* picture = pictureRect->gameObject()->AddComponent<snip::Image>();
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    // Enlarges the picture by a quarter on screen while its rect keeps the nominal picture size.
    pictureRect->SetLocalScale({1.25f, 1.25f, 1.25f});
    screen->ToolImage = picture;

    snip::Button* get = MakeButton(w, c, "GetItBtn", UiPlace::At({0.5f, 0.2f}, {640, 170}),
                                   "\xE2\x96\xB6 <b>Get it</b>", palette::kGood);
    OnClick(get, screen, &ToolUnlockScreen::BtnGetIT);
    screen->GetItBtn = get->transform();
    snip::Button* decline = MakeButton(w, c, "NothanksBtn", UiPlace::At({0.5f, 0.07f}, {420, 110}),
                                       "No thanks", palette::kShadow);
    OnClick(decline, screen, &ToolUnlockScreen::BtnNothanks);
    screen->NothanksBtn = decline->transform();
    // At zero scale both buttons are invisible and leave nothing to tap; the screen holds their
    // transforms, through which they can be scaled up.
    get->transform()->SetLocalScale({0, 0, 0});
    decline->transform()->SetLocalScale({0, 0, 0});

    // Sparkles and confetti over the chair, behind the card's edges.
    snip::GameObject* effects = MakeEmpty(w, nullptr, "ToolUnlockEffects", {-2.36f, 1.7f, 0.8f});
    snip::ParticleSystem* sparkles = Burst(w, effects->transform(), "SparklePS", palette::kGold, 30);
    // Burst makes a one-shot effect. Looping with 20 particles a second turns the sparkles into a
    // steady stream, while the confetti below stays a single burst.
    sparkles->main.loop = true;
    sparkles->emission.rateOverTime = 20.0f;
    screen->SparklePS = sparkles;
    screen->ConfettiPS = Burst(w, effects->transform(), "ToolConfettiPS", palette::kAccent, 60);
    canvas->SetEnabled(false);
    return screen;
}

}  // namespace

// The UI manager and the ToolUnlocks component must point at the same two screens, so both are
// joined here from one pair of pointers.
void BuildToolScreens(snip::World& world, UIManager& ui) {
    const std::shared_ptr<ToolCatalog> catalog = InstalledToolCatalog();
    ToolsScreen* tools = BuildToolsScreen(world, *catalog);
    ToolUnlockScreen* offer = BuildToolUnlockScreen(world, *tools);
    ui.toolsScreen = tools;
    ui.toolUnlockScreen = offer;
    auto* feature = world.CreateGameObject("ToolUnlocks")->AddComponent<ToolUnlocks>();
    feature->toolsScreen = tools;
    feature->toolUnlockScreen = offer;
}

}  // namespace snipwell::content
