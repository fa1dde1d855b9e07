#pragma once
// Brings a tool's press animation back to rest whenever the tool shows again. A tool hidden while
// the finger is down (a popped pimple hides it) never sees the finger lift, so its animator would
// stay in the finished press and the next press would play nothing.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell::content {

class ToolPressReset : public snip::Behaviour {
  public:
    /// The tool's animator, with the bool "Press" and the rest state "Idle".
    snip::Handle<snip::Animator> animator;

    void OnEnable() override;
};

}  // namespace snipwell::content
