/*
 * Puts a tool's picture on the widget's image; the sprite is assigned before SetNativeSize because
 * the natural size is taken from it.
 */
#include "game/current_tool_widget.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace snipwell {

CurrentTool::~CurrentTool() = default;

void CurrentTool::SetTool(const snip::Sprite& toolImage) {
    snip::Image* image = tool.Get();
    if (!image) {
        snip::Log::Warning("CurrentTool::SetTool: the widget has no tool image");
        return;
    }
    image->sprite = toolImage;
    image->SetNativeSize();
}

}  // namespace snipwell
