/*
 * Assembles the rating prompt in code, as a prefab whose builder runs for each instance. The
 * builder puts a RateUsView on the canvas object and fills in its references as the card, labels,
 * stars and buttons are made. Star presses travel back to that view with the star's number, while
 * the submit and cancel buttons are handed to it as they are.
 */
#include "content/scenes/scenes.h"

#include <string>

#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/rate_us_view.h"

namespace snipwell::content {

snip::Prefab RateUsViewTemplate() {
    return {"RateUsView", [](snip::World& w, snip::Transform* /*parent*/) -> snip::GameObject* {
                // Over every screen of the game: the view is its own root canvas.
                snip::Canvas* canvas = MakeCanvas(w, "RateUsView", kRateUsViewSortingOrder);
                // Siblings are made from back to front: the dim comes first, then the card, which
                // holds everything else.
                snip::Transform* root = canvas->transform();
                auto* view = canvas->gameObject()->AddComponent<Qorvel::RateUsView>();
                MakePanel(w, root, "Dim", UiPlace::Fill(), {0.1f, 0.08f, 0.14f, 0.6f});

                snip::Image* card = MakePanel(w, root, "RateUsScreen", UiPlace::At({0.5f, 0.5f}, {920, 1100}),
                                              {1.0f, 0.97f, 0.93f, 1.0f}, "shape:round:60");
                snip::Transform* c = card->transform();
                view->rateUsScreen = card->gameObject();

                snip::Image* icon = MakePanel(w, c, "AppIcon", UiPlace::At({0.5f, 0.80f}, {280, 280}),
                                              snip::Color::White(), "shape:round:60");
                // The icon is only a picture, so it lets the pointer through.
                icon->raycastTarget = false;
                view->appIcon = icon;
                snip::Text* title = MakeLabel(w, c, "GameName", UiPlace::At({0.5f, 0.60f}, {860, 110}), "",
                                              70, palette::kAccentDark);
                title->fontStyle = snip::Text::FontStyle::Bold;
                view->gameNameText = title;
                MakeLabel(w, c, "Question", UiPlace::At({0.5f, 0.51f}, {860, 90}), "Tap the stars to rate us",
                          46, palette::kInk);

                // Each star is a button with its lit star over it; the view lights the first n.
                for (int k = 0; k < Qorvel::RateUsView::kStars; ++k) {
                    // Subtracting 2 centres a row of five: k = 0 lands at -340, k = 2 at 0 and k =
                    // 4 at 340. Stars 150 wide on a 170 step leave gaps of 20. Another value of
                    // kStars needs another middle index here.
                    snip::Image* face = MakePanel(
                        w, c, "Star" + std::to_string(k + 1),
                        UiPlace::At({0.5f, 0.37f}, {150, 150}, {(static_cast<float>(k) - 2.0f) * 170.0f, 0}),
                        {0.86f, 0.84f, 0.87f, 1.0f}, "shape:round:28");
                    MakeLabel(w, face->transform(), "Empty", UiPlace::Fill(), "\xE2\x98\x85", 100,
                              snip::Color::White());
                    snip::Image* lit = MakePanel(w, face->transform(), "Enabled", UiPlace::Fill(),
                                                 palette::kGold, "shape:round:28");
                    // The lit star covers the whole face, so it must not catch the pointer meant
                    // for the button beneath.
                    lit->raycastTarget = false;
                    MakeLabel(w, lit->transform(), "Star", UiPlace::Fill(), "\xE2\x98\x85", 100,
                              snip::Color::White());
                    // Added in row order, so index k holds star k + 1; lighting the first n relies
                    // on that.
                    view->enabledStars.emplace_back(lit->gameObject());
                    auto* button = face->gameObject()->AddComponent<snip::Button>();
                    snip::Handle<Qorvel::RateUsView> h(view);
                    const int star = k + 1;
                    // The handler keeps a handle, not the raw pointer, so a press after the view
                    // is gone does nothing. The number is copied and starts at 1.
                    button->onClick.Add([h, star] {
                        if (Qorvel::RateUsView* v = h.Get()) v->StarButtonPressed(star);
                    });
                }
                view->submitButton = MakeButton(w, c, "SubmitBtn", UiPlace::At({0.5f, 0.20f}, {560, 130}),
                                                "<b>Submit</b>", palette::kGood);
                view->cancelButton = MakeButton(w, c, "CancelBtn", UiPlace::At({0.5f, 0.08f}, {400, 110}),
                                                "Not now", palette::kShadow);
                return canvas->gameObject();
            }};
}

}  // namespace snipwell::content
