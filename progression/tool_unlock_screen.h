#pragma once
// The offer of a tool for one rewarded video, opened by the level-complete screen when its tool
// meter is full. It hides the level-complete screen while it is open and shows it again as it
// was when it closes, whether the tool was won or declined. A won tool becomes the selected
// variant of its set.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "progression/tool_data.h"

namespace snip {
class Canvas;
class Image;
class ParticleSystem;
class Text;
}  // namespace snip

namespace snipwell {

class ToolsScreen;

class ToolUnlockScreen : public snip::Behaviour {
  public:
    snip::Handle<snip::Canvas> canvas;
    snip::Handle<snip::Image> ToolImage;
    snip::Handle<snip::Text> tToolName;
    snip::Handle<snip::ParticleSystem> ConfettiPS;
    snip::Handle<snip::ParticleSystem> SparklePS;
    /// The video button and the decline, shown by scaling.
    snip::Handle<snip::Transform> GetItBtn;
    snip::Handle<snip::Transform> NothanksBtn;
    /// The tool offered.
    std::shared_ptr<ToolData> Data;
    /// Where the won variant's row is found, to select it there.
    snip::Handle<ToolsScreen> toolsScreen;

    /// The rewarded video's placement, and the screen the analytics name.
    static constexpr const char* kPlacement = "ToolUnlockScreen";

    /// Remembers the picture's own scale, which the opening grows it to.
    void Awake() override;

    /// Opens the offer of `data` over the hidden level-complete screen.
    void ShowScreen(std::shared_ptr<ToolData> data);
    /// Asks for the rewarded video.
    void BtnGetIT();
    /// The video answered: watched to the end unlocks and selects the tool and closes the offer;
    /// otherwise both buttons come back.
    void OnReward(bool reward);
    /// Closes the offer; the tool stays locked and the meter offers it again later.
    void BtnNothanks();

    /// True while the offer is shown.
    bool IsShown() const;

  private:
    void Close();
    void SetButtonsScale(float scale);
    /// Selects the won variant in its row; false when no row holds it.
    bool SelectWon();

    snip::Vector3 imageScale{1, 1, 1};
};

}  // namespace snipwell
