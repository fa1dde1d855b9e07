#pragma once
// Turns a tap on a link inside a rich text into a link event: the link's visible text and its
// id go to every listener of OnClickedOnLinkEvent (the consent screens open the page that the
// text names). Sits on the text element; a tap outside every link raises nothing.

#include <string>

#include "engine/core/atomic_event.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"

namespace snip {
class Camera;
class Canvas;
class Text;
}  // namespace snip

namespace Qorvel {

class LinkHandlerForTMPText : public snip::Behaviour, public snip::IPointerClickHandler {
  public:
    /// Raised with (keyword, linkID): the link's visible text and its id. Listeners may add and
    /// remove themselves from any thread.
    static inline snip::AtomicEvent<const std::string&, const std::string&> OnClickedOnLinkEvent;

    /// The canvas's camera; none for a screen-overlay canvas (every canvas of this engine is one).
    snip::Handle<snip::Camera> cameraToUse;
    /// The text element; the one on this object when the template leaves it unset.
    snip::Handle<snip::Text> _tpmTextBox;
    /// The canvas above the text.
    snip::Handle<snip::Canvas> _canvasToCheck;

    /// Finds the text and the canvas above it.
    void Awake() override;
    /// Raises the link event for the link under the tap, if any.
    void OnPointerClick(snip::PointerEventData& eventData) override;
};

}  // namespace Qorvel
