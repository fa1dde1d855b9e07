/*
 * Describes the sound manager as a template whose build function makes a root object, one child
 * per channel and the links from the manager to those children. The clips come from the shared
 * set, so instantiating again makes new objects but synthesises nothing new. AddSoundManager is
 * the shortcut that instantiates the template and hands back the manager component.
 */
#include "content/sounds/sound_manager_prefab.h"

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// Effects sit a little under full scale; the music stays well behind them.
constexpr float kEffectVolume = 0.8f;
// Below the effects' level, so a button or a celebration still stands out over a looping tool.
constexpr float kToolVolume = 0.6f;
constexpr float kMusicVolume = 0.4f;

// The name goes to the child object, not to the source. A null clip leaves the source with nothing
// to play until one is set.
snip::Handle<snip::AudioSource> AddSource(snip::World& world, snip::GameObject* root, const char* name,
                                          const snip::AudioClipRef& clip, float volume, bool loop) {
    snip::GameObject* g = world.CreateGameObject(name, root->transform());
    auto* source = g->AddComponent<snip::AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->SetVolume(volume);
    source->SetClip(clip);
    return source;
}

}  // namespace

snip::Prefab BuildSoundManagerPrefab() {
    // The function runs at each instantiation, not here, and captures nothing, so the prefab can
    // be kept or copied without tying it to a world. The first run also synthesises the sounds if
    // they do not exist yet.
    return snip::Prefab{
        "SoundManager", [](snip::World& world, snip::Transform* parent) {
            const GameSounds& sounds = SharedGameSounds();
            snip::GameObject* root = world.CreateGameObject("SoundManager", parent);
            auto* manager = root->AddComponent<SoundManager>();
            manager->Data = DataAssets::Get<GameData>(GameData::kAssetName);
            manager->toolClips = sounds.tools;
            // The tool channel gets its clip from the tool that plays it.
            manager->TrimmerSound = AddSource(world, root, "TrimmerSound", nullptr, kToolVolume, true);
            manager->BtnSound = AddSource(world, root, "BtnSound", sounds.button, kEffectVolume, false);
            manager->LevelFailSound =
                AddSource(world, root, "LevelFailSound", sounds.levelFail, kEffectVolume, false);
            manager->LevelCompleteSound =
                AddSource(world, root, "LevelCompleteSound", sounds.levelComplete, kEffectVolume, false);
            manager->Decor = AddSource(world, root, "Decor", sounds.decor, kEffectVolume, false);
            manager->Confetti = AddSource(world, root, "Confetti", sounds.confetti, kEffectVolume, false);
            manager->BgMusic = AddSource(world, root, "BgMusic", sounds.music, kMusicVolume, true);
            manager->Star = AddSource(world, root, "Star", sounds.star, kEffectVolume, false);
            return root;
        }};
}

SoundManager* AddSoundManager(snip::World& world, snip::Transform* parent) {
    snip::GameObject* root = snip::Instantiate(world, BuildSoundManagerPrefab(), parent);
    return root ? root->GetComponent<SoundManager>() : nullptr;
}

}  // namespace snipwell::content
