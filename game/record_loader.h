#pragma once
// Loads the progress record (GameData::LoadData) when the game scene's objects are created, so the
// record is in memory before any component starts and reads it (the game manager's start step).
//
// This is the UI manager's first step at its creation. Until the UI manager exists, the game scene
// carries this component instead; once the UI manager loads the record itself, the scene drops it
// (loading twice in one creation phase would be harmless, but pointless).

#include <memory>

#include "engine/core/component.h"
#include "game/game_data.h"

namespace snipwell {

class RecordLoader : public snip::Behaviour {
  public:
    RecordLoader() = default;
    ~RecordLoader() override;

    /// The game's data asset; the build's GameData when not set.
    std::shared_ptr<GameData> Data;

    void Awake() override;
};

}  // namespace snipwell
