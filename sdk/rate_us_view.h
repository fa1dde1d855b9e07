#pragma once
// The rate-us popup: five stars (three shown when it opens), submit and cancel. Submitting more
// than three stars sends the player to the game's store page (the settings' `googlePlayLink`)
// through the engine's URL opener; fewer only close the view. Made from its template by
// QorvelSDK::OpenRateUsScreen and removed when it closes.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snip {
class Button;
class Image;
class Text;
}  // namespace snip

namespace Qorvel {

class RateUsView : public snip::Behaviour {
  public:
    static constexpr int kStars = 5;
    /// Stars shown when the view opens.
    static constexpr int kPreselectedStars = 3;
    /// More stars than this open the store page.
    static constexpr int kStoreAbove = 3;

    snip::Handle<snip::Image> appIcon;
    snip::Handle<snip::GameObject> rateUsScreen;
    /// The shown star of each star button, first to fifth.
    std::vector<snip::Handle<snip::GameObject>> enabledStars;
    snip::Handle<snip::Button> submitButton;
    snip::Handle<snip::Button> cancelButton;
    snip::Handle<snip::Text> gameNameText;
    std::shared_ptr<QorvelSDKSettings> settings;
    float rateValue = 3.0f;

    /// Shows the icon and the game's name, three stars, and wires submit and cancel.
    void Start() override;
    /// A star button, 1 to 5 (other values are clamped): shows that many stars.
    void StarButtonPressed(int index);
    /// Closes the view; more than three stars open the store page.
    void Submit();
    /// Removes the view.
    void Close();

  private:
    void ShowStars(int count);
    bool closing = false;
};

}  // namespace Qorvel
