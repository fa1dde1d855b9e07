#pragma once
// The parts of a client template that give it life: the presentation component (work-area blink,
// recolouring), the soft skin under the tools, blinking eyelids and random clothes colours.

#include "content/clients/client_build.h"

namespace snipwell::content {

/// Adds the look to a built client: called once the client's meshes, clothes and tasks exist.
void AddClientLook(ClientBuild& build);

}  // namespace snipwell::content
