#pragma once
// The free-styling screen of a surprise level: the player switches between the trimmer (tool1)
// and the colour spray (tool2) of the game manager, picks spray colours from a panel that opens
// by scaling its height, and may finish once five seconds of real work have been done. Only the
// frames in which the surprise haircut or colouring painted with the finger down count (IsAction,
// written by the hair through HairTaskUi); pauses do not, and lifting the finger keeps the time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace snip {
class Canvas;
class Image;
class Text;
}  // namespace snip

namespace snipwell {

class SurpriseScreen : public snip::Behaviour {
  public:
    SurpriseScreen() = default;
    ~SurpriseScreen() override;

    /// Seconds of work after which the finish button shows.
    static constexpr float kWorkSeconds = 5.0f;
    /// How long the colour panel takes to open or close.
    static constexpr float kPanelSeconds = 0.3f;

    snip::Handle<snip::Canvas> canvas;
    /// The colour panel, open at height scale 1 and closed at 0.
    snip::Handle<snip::Transform> ColorPicker;
    /// Marks the picked colour; it rides on that colour's picture.
    snip::Handle<snip::Transform> tickMark;
    /// The spray colours and their pictures, in the same order.
    std::vector<snip::Color> sprayColors;
    std::vector<snip::Handle<snip::Image>> colorPickerImages;
    int32_t currentColorPick = 0;
    /// Seconds of work done in this level.
    float timer = 0.0f;
    /// The finish button.
    snip::Handle<snip::GameObject> NextBtn;
    snip::Handle<snip::GameObject> SpeechBubble;
    /// What the client says while the player works; one is picked each level.
    std::vector<std::string> SpeechTexts;
    snip::Handle<snip::Text> tSpeech;
    /// The player is cutting or colouring right now.
    bool IsAction = false;
    /// The finish button pulses.
    bool IsScale = false;

    /// Colours the pictures and puts the tick mark on the picked one.
    void Awake() override;
    /// Counts the work time while IsAction; past five seconds the finish button shows and pulses.
    /// Closes the screen and destroys both tools once the level has left its work without Finish.
    void Update() override;

    /// The start of a surprise level: the timer from zero, the canvas shown, the client's paint
    /// colour the picked one, a speech line, the trimmer size picker shown.
    void Open();
    /// A colour picture: picks that colour for the client and the spray, closes the panel.
    void BtnColorPick(int32_t colorIndex);
    /// The spray: shows tool2 instead of tool1 and opens or closes the colour panel.
    void BtnSpray();
    /// The trimmer: shows tool1 instead of tool2 and closes the colour panel.
    void BtnTrimmer();
    /// The finish button: the level's Next, the screen closed and both tools destroyed.
    void btnFinish();
    /// IsAction = action.
    void UpdateTimer(bool action);
    /// Hides the canvas (the start of any other level).
    void Close();

  private:
    void MoveTickMark();
    void TweenPanel(float height);
    void RefitSpeechBubble();
    void StopPulse();
    void DestroyTools();
};

}  // namespace snipwell
