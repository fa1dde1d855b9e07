#pragma once
// The corner slot of the target picture. A surprise level has no target: the slot says so ("Any
// style!") instead of showing a picture of the client as it is.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/game_object.h"

namespace snipwell::content {

class TargetSlot : public snip::Behaviour {
  public:
    /// Shown when the level has a target: the picture and its caption.
    snip::Handle<snip::GameObject> picture;
    snip::Handle<snip::GameObject> caption;
    /// Shown on a surprise level instead.
    snip::Handle<snip::GameObject> anyStyle;

    void Update() override;
};

}  // namespace snipwell::content
