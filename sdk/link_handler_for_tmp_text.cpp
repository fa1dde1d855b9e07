#include "sdk/link_handler_for_tmp_text.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace Qorvel {

void LinkHandlerForTMPText::Awake() {
    if (!_tpmTextBox) _tpmTextBox = gameObject()->GetComponent<snip::Text>();
    _canvasToCheck = gameObject()->GetComponentInParent<snip::Canvas>(true);
    // Canvases here are screen overlays, whose points are screen pixels: no camera is needed.
    cameraToUse = snip::Handle<snip::Camera>();
}

void LinkHandlerForTMPText::OnPointerClick(snip::PointerEventData& eventData) {
    snip::Text* text = _tpmTextBox.Get();
    if (!text) return;
    const std::optional<snip::TextLink> link = text->FindIntersectingLink(eventData.position);
    if (!link) return;
    OnClickedOnLinkEvent.Raise(link->text, link->id);
}

}  // namespace Qorvel
