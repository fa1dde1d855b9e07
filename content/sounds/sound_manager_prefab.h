#pragma once
// The sound manager as the barber and training scenes hold it: a "SoundManager" object with one
// child per audio source, named after the manager's field (so the audio log names the channel),
// each with its clip from the shared game sounds and nothing playing on its own.

#include "engine/core/world.h"
#include "engine/scene/prefab.h"
#include "grooming/sound_manager.h"

namespace snipwell::content {

/// The template "SoundManager": the manager, its eight sources and the nine tool clips. The tool
/// channel and the music loop; no source plays on awake, so the music waits for SetBGMusic.
snip::Prefab BuildSoundManagerPrefab();
/// Instantiates that template under `parent` (null: at the root of the active scene) and returns
/// its manager (valid for this call), or null with an error when the world could not build it.
SoundManager* AddSoundManager(snip::World& world, snip::Transform* parent = nullptr);

}  // namespace snipwell::content
