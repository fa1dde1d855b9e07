#pragma once
// A short message over the game for two seconds.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snip {
class Canvas;
class Text;
}  // namespace snip

namespace snipwell {

class PopupScreen : public snip::Behaviour {
  public:
    PopupScreen() = default;
    ~PopupScreen() override;

    /// How long a message shows.
    static constexpr float kShowSeconds = 2.0f;

    snip::Handle<snip::Canvas> canvas;
    snip::Handle<snip::Text> tMsg;

    /// Shows `msg` for two seconds; a new message starts its own two seconds.
    void ShowPopup(const std::string& msg);

  private:
    void Hide();
};

}  // namespace snipwell
