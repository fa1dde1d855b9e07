#pragma once
// One consent toggle: a coloured background with a knob that slides to the right (on) or the
// left (off). The consent record is the truth: when the toggle becomes active it shows the
// record's state for its kind, and every tap writes the new state into the record, which saves
// itself. The two "enable all" kinds switch every purpose or partner toggle of their view.
//
// Record entry by kind: EnableAllPurposes reads purpose 2 and writes purposes 2 to 10; a partner
// kind (Adjust, Google or Firebase, Applovin, ...) is its vendor id; any other kind is the
// legitimate-interest flag of that kind's name for `vendorName` when `isLegitimateInterest`,
// else nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "consent/toogle_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_events.h"

namespace snip {
class Image;
class RectTransform;
}  // namespace snip

namespace Qorvel::CMP {

class GDPRView;
/// The view's type by a name that stays usable inside the toggle, whose field `GDPRView` hides it.
using ConsentView = GDPRView;

/// The vendor id a partner kind stands for; none for every other kind.
std::optional<int32_t> VendorIdOf(ToogleType kind);

class ToogleController : public snip::Behaviour, public snip::IPointerClickHandler {
  public:
    /// Where the knob rests, on either side of the background's centre, and how long it slides.
    static constexpr float kKnobX = 94.0f;
    static constexpr float kKnobSeconds = 0.15f;

    ToogleType toogleType = ToogleType::Dedault;
    /// The background, coloured by the state once the knob arrived.
    snip::Handle<snip::Image> toogleBG;
    /// The knob.
    snip::Handle<snip::RectTransform> toogleToMove;
    snip::Color enabledColor{0.36f, 0.78f, 0.45f, 1.0f};
    snip::Color disabledColor{0.62f, 0.60f, 0.64f, 1.0f};
    /// The vendor whose legitimate-interest flag this toggle is (with isLegitimateInterest).
    std::string vendorName;
    bool isLegitimateInterest = false;
    /// The consent view above the toggle, found when it becomes active.
    snip::Handle<ConsentView> GDPRView;
    bool isEnabled = false;

    /// Finds the view, shows the record's state without saving, and publishes the consent keys.
    void OnEnable() override;
    /// A tap flips the toggle (Tap).
    void OnPointerClick(snip::PointerEventData& eventData) override;

    /// Slides the knob to the other side, flips the state and stores it (the "enable all" kinds
    /// switch and store every toggle of their kind of list).
    void Tap();
    /// Slides the knob to `state`'s side, then colours the background; sets isEnabled.
    void EnableToogle(bool state);
    /// Writes isEnabled into the record (which saves after each change).
    void SetCurrentConsent();
    /// The record's state for this toggle's kind; false for a kind with no entry.
    bool RecordState() const;
    /// Gives the toggle another kind (the learn-more page, a made toggle); an active toggle shows
    /// the record's state for it at once, without saving.
    void SetKind(ToogleType kind, const std::string& vendor, bool legitimateInterest);
    /// Shows the record's state again when it differs from the one shown (no save).
    void Refresh();

  private:
    snip::Routine IeMoveKnob(float targetX, bool state);
    snip::RoutineId knobRoutine = 0;
};

}  // namespace Qorvel::CMP
