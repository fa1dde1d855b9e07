#pragma once
// Takes the picture of each client as it came in, once it has sat down and before any work: the
// level-end screen shows it beside the picture of the client as it leaves. The camera that takes
// it stays off otherwise, so the picture is kept while the level's work changes the client.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "game/client.h"

namespace snipwell::content {

class ChairPictures : public snip::Behaviour {
  public:
    /// The camera of the picture; its camera component is disabled.
    snip::Handle<snip::Camera> before;

    void Update() override;

  private:
    snip::Handle<Client> taken;
};

}  // namespace snipwell::content
