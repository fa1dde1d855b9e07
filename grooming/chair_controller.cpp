/*
 * Ties the chair's rotation to a slider by subscribing in OnEnable and unsubscribing in OnDisable.
 */
#include "grooming/chair_controller.h"

#include "engine/core/game_object.h"

namespace snipwell {

ChairController::~ChairController() = default;

void ChairController::Awake() {
    myTrans = transform();
}

void ChairController::OnEnable() {
    snip::Slider* slider = rSlider.Get();
    if (!slider) return;
    // The callback holds a handle, not a bare pointer, so a call after the chair is gone finds
    // nothing to do.
    snip::Handle<ChairController> self(this);
    // Remembers which slider holds the token, so OnDisable removes it there even if rSlider has
    // since been changed.
    listened = rSlider;
    token = slider->onValueChanged.Add([self](float) {
        if (ChairController* c = self.Get()) c->OnValueChange();
    });
}

void ChairController::OnDisable() {
    // The slider may have gone first (its scene's UI is torn down in any order).
    if (snip::Slider* slider = listened.Get()) slider->onValueChanged.Remove(token);
    listened = {};
    token = 0;
}

void ChairController::OnValueChange() {
    snip::Slider* slider = rSlider.Get();
    snip::Transform* t = myTrans.Get();
    if (!slider || !t) return;
    t->SetLocalEulerAngles({0.0f, slider->value(), 0.0f});
}

}  // namespace snipwell
