#pragma once
// The glow of a work area: a see-through shell over the hair (or the lather) that the client's
// blink paints in its highlight colour and then back in its normal colour. The shell shows only
// in the highlight, fading in and out, and only over what is left of the hair under it, so the
// hint pulses over the hair still to work and never tints the hair itself.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"

namespace snipwell::content {

class WorkGlow : public snip::Behaviour {
  public:
    /// The shell the blink paints (its shared mesh), on the same grid as `source`.
    snip::Handle<snip::SkinnedMeshRenderer> shell;
    /// The hair under the shell; where its alpha is gone, the shell stays clear. Null: all of it.
    snip::Handle<snip::SkinnedMeshRenderer> source;
    /// Whose highlight colour the blink paints.
    snip::Handle<Client> client;
    /// The shell's opacity at the height of the highlight.
    float strength = 0.6f;
    /// Seconds to fade in or out.
    float fade = 0.2f;
    /// Hidden when the shell is: the hair a cut leaves when its task completes or is skipped
    /// (the game hides a task's work area then, and the area of a cut is this shell). Optional.
    snip::Handle<snip::Renderer> hideWith;

    void LateUpdate() override;

  private:
    std::vector<snip::Color> colours;
    std::vector<snip::Color> below;
    float level = -1.0f;
    uint64_t sourceVersion = 0;
    uint64_t written = 0;
    bool shown = true;
};

}  // namespace snipwell::content
