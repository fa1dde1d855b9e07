#pragma once
// A stand-in for the game's side of the gate in a scene without the game: it listens to the
// gate's start-game callback (doing nothing with it) and starts the gate if nothing else has.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace snipwell {

class GDPRTestScript : public snip::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    snip::EventToken listening = 0;
};

}  // namespace snipwell
