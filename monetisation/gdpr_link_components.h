#pragma once
// Small text and link components that go with the gate's screens: a text for this platform, a
// button that opens the address it shows, the product's name put into a text, and links inside a
// rich text that open their address. Every address goes through the engine's URL opener, which
// opens only http and https addresses with a well-formed host and refuses the rest with a warning.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"

namespace snip {
class Canvas;
class Text;
}  // namespace snip

namespace snipwell {

/// Shows the Android wording of a text that differs by platform.
class GDPRiOSAndroidLinkText : public snip::Behaviour {
  public:
    std::string AndroidText;
    std::string iOSText;

    /// Puts AndroidText into the text element on this object.
    void Start() override;
};

/// A button that opens the address its label shows.
class OpenLink : public snip::Behaviour {
  public:
    /// Replaces the button's click handlers with one that opens the label's visible text.
    void Start() override;
};

/// Writes the product's name, in capitals, where the text on this object says "<Name>".
class ReplaceName : public snip::Behaviour {
  public:
    static constexpr const char* kPlaceholder = "<Name>";
    void Start() override;
};

/// Opens the id of the link tapped in `text` as a web address.
class WEBLinkHandler : public snip::Behaviour, public snip::IPointerClickHandler {
  public:
    snip::Handle<snip::Text> text;
    /// The canvas above; its points are screen pixels, so no camera is needed.
    snip::Handle<snip::Canvas> canvas;

    /// The text on this object and the canvas above it, when the scene leaves them unset.
    void Awake() override;
    void OnPointerClick(snip::PointerEventData& eventData) override;
};

}  // namespace snipwell
