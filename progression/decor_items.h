#pragma once
// One decoration in the salon: a row of level models of which exactly one is shown, a box
// collider that takes taps while the decoration view is open, and a floating price tag over it
// (a world-anchored rect). Tapping the decoration or its tag buys the next level: with money
// (which also pays salon XP), or after a rewarded video for a step priced below 0.
//
// A tap is a press and a release on the collider with the finger not moved at all in between:
// any movement is a swipe that turns the decoration camera. While the overlay's first-time hint
// shows, only the decoration named "Sofa" responds, and its tap ends the hint.
//
// The number of levels is the number of models. A price list shorter than the models makes the
// last priced level the top one (no tag, with a warning); a saved level beyond the models is
// read as the top level (with a warning).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/physics/mouse_listener.h"
#include "engine/tween/tween.h"
#include "idle/idle_currency.h"
#include "progression/decor_data.h"

namespace snip {
class Collider;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

class DecorScreen;

class DecorItems : public snip::Behaviour, public snip::MouseListener {
  public:
    /// The decoration's data asset.
    std::shared_ptr<DecorData> Data;
    /// The floating price tag, shown or hidden as a whole; its second child is the part that
    /// pulses while the step can be bought.
    snip::Handle<snip::GameObject> Tag;
    /// The tag's labels: the decoration's name and the price.
    snip::Handle<snip::Text> tDecoreName;
    snip::Handle<snip::Text> tCost;
    /// The tag's price object and its video object; the parent of Cost is the tag's button.
    snip::Handle<snip::GameObject> Cost;
    snip::Handle<snip::GameObject> Free;
    /// The level models in level order; the last index is the top level.
    std::vector<snip::Handle<snip::GameObject>> UpgradeItems;
    snip::Handle<snip::ParticleSystem> SparklePS;
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    /// The decoration view is open.
    bool IsCanUpdate = false;
    /// The pointer position when the finger last went down on the decoration.
    snip::Vector3 downPosition{0, 0, 0};
    /// The decoration view's overlay (its hints and the not-enough-cash message); set by the scene.
    snip::Handle<DecorScreen> decorScreen;

    /// The name whose decoration the first-time hint asks for.
    static constexpr const char* kHintedDecor = "Sofa";

    // ---- lifecycle ----
    /// Listens to the home screen's decoration event while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Loads the record (clamped to the models), shows its level, wires the tag's button.
    void Start() override;

    // ---- operations ----
    /// The decoration view opens (true) or closes (false).
    void OnDecorBtn(bool isOpen);
    /// Shows the model of the saved level and the tag for the next step.
    void SetItem();
    /// IsUpdateAvailable for the home screen: the next step costs money (1 or more) and the
    /// balance covers it. Video steps do not count.
    void CheckUpdate();
    /// Buys the next level: with money, or by asking for a rewarded video for a video step.
    void BtnUpdate();
    /// The rewarded video's answer for a video step.
    void OnReward(bool isReward);
    /// The upgrade animation on the new level's model, with sparkles, confetti, sound and haptics.
    void ShowAnim();
    /// A click on the tag's price button.
    void BtnTag();
    void OnMouseDown() override;
    void OnMouseUp() override;
    /// True when the pointer is over a UI element.
    bool IsPointerOverUIObject() const;
    /// A loaded level beyond the models becomes the top model's, with a warning.
    void ClampLevel();

    // ---- queries ----
    /// The highest level that can be shown: the last model, or the last priced level when the
    /// price list is shorter (-1 without models).
    int32_t TopLevel() const;
    /// The saved level has nothing left to buy.
    bool IsTopLevel() const;
    /// The price of the next step; none at the top level.
    std::optional<int32_t> NextPrice() const;
    /// The model of the saved level (null when there is none).
    snip::GameObject* CurrentModel() const;
    /// True while the tag's pulse runs.
    bool IsPulsing() const { return pulse.IsActive(); }
    /// True once Start has loaded the record (the level read before that is the designer's).
    bool IsLoaded() const { return loaded; }

  private:
    /// The balance of the progress record.
    IdleCurrency Balance() const;
    /// What a tap or a tag click does, after their own checks.
    void Respond();
    /// The level bought: the record saved, the model and tag shown, the chair view kept right.
    void LevelBought();
    void ShowOnlyLevel();
    void SetPulse(bool on);
    void SetColliderEnabled(bool on);

    snip::ScopedConnection<bool> decorConnection;
    snip::Tween pulse;
    bool pressed = false;
    bool loaded = false;
    bool warnedShortPrices = false;
};

}  // namespace snipwell
