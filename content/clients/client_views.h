#pragma once
// What each camera sees of a client. The game's three pictures show the client as it came in,
// as it is now and as it should leave (the target style); the main camera shows it as it is.
// The parts that the work changes (the hair and beard meshes, the task props, body hair) are on
// the live-look layer, which the target picture does not draw; the target picture draws, on its
// own layer, a copy of the hair and beard in their finished style and colour instead. The
// picture of the client as it came in is taken once, when it sits down (see ChairPictures).

#include "content/clients/client_build.h"

namespace snipwell::content {

/// Puts the client's changing parts on the live-look layer, builds its target look and, for a
/// seated client, the finger's catch about its head. Called once the client's meshes and tasks
/// exist.
void AddClientViews(ClientBuild& build);

}  // namespace snipwell::content
