#pragma once
// A tool icon: the tool's picture with a selection mark and an underline. The level flow does not
// drive it; a screen that lists tools sets its picture.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/sprite.h"

namespace snip {
class Image;
}  // namespace snip

namespace snipwell {

class CurrentTool : public snip::Behaviour {
  public:
    CurrentTool() = default;
    ~CurrentTool() override;

    /// The tool's picture.
    snip::Handle<snip::Image> tool;
    /// The selection mark and the underline.
    snip::Handle<snip::GameObject> select;
    snip::Handle<snip::GameObject> line;

    /// Shows `toolImage` at its natural size.
    void SetTool(const snip::Sprite& toolImage);
};

}  // namespace snipwell
