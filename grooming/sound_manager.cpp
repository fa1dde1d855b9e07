/*
 * Plays effects, tool sounds and music through a fixed set of audio sources. The play calls ask a
 * settings switch, and Source turns a channel into a live source or null, which its callers take
 * as nothing to play. Missing data, sources and clips are each remembered once warned about, so
 * repeated calls stay quiet.
 */
#include "grooming/sound_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/data_assets.h"

namespace snipwell {

void SoundManager::Awake() {
    if (!Instance) Instance = this;
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
}

bool SoundManager::SoundOn() {
    if (Data) return Data->MyData.Sound;
    if (!warnedNoData) {
        snip::Log::Warning("SoundManager on '" + gameObject()->name + "' has no game data; sounds stay off");
        warnedNoData = true;
    }
    return false;
}

bool SoundManager::MusicOn() {
    if (Data) return Data->MyData.Music;
    SoundOn();  // the same one warning
    return false;
}

snip::AudioSource* SoundManager::Source(Channel channel) {
    struct Field {
        const snip::Handle<snip::AudioSource>* handle;
        const char* name;
    };
    // Indexed by Channel, so the rows must keep the enum's order: kDecor is 4 and picks the fifth
    // row. A new channel goes in the same place in both.
    const Field fields[] = {
        {&TrimmerSound, "TrimmerSound"},
        {&BtnSound, "BtnSound"},
        {&LevelFailSound, "LevelFailSound"},
        {&LevelCompleteSound, "LevelCompleteSound"},
        {&Decor, "Decor"},
        {&Confetti, "Confetti"},
        {&BgMusic, "BgMusic"},
        {&Star, "Star"},
    };
    const Field& f = fields[channel];
    if (snip::AudioSource* s = f.handle->Get()) return s;
    // Tools ask every frame: say it once per channel.
    const uint32_t bit = 1u << channel;
    // One bit per channel: kBgMusic is 6, so its bit is 64. The mask has room for 32 channels.
    if (!(warnedChannels & bit)) {
        snip::Log::Warning("SoundManager on '" + gameObject()->name + "': " + f.name +
                           " is not set; its sounds are skipped");
        warnedChannels |= bit;
    }
    return nullptr;
}

void SoundManager::PlayToolSound(int toolType) {
    if (toolType < 0 || !SoundOn()) return;
    // Negative types have already left, so the cast cannot wrap, and the range test must come
    // before the index.
    if (toolType >= static_cast<int>(toolClips.size()) || !toolClips[static_cast<size_t>(toolType)]) {
        if (warnedToolTypes.insert(toolType).second)
            snip::Log::Warning("SoundManager: no sound for tool type " + std::to_string(toolType) +
                               "; the tool plays silently");
        return;
    }
    snip::AudioSource* channel = Source(kTrimmer);
    if (!channel) return;
    // A different clip stops the previous tool's sound; the same clip keeps playing as it is.
    channel->SetClip(toolClips[static_cast<size_t>(toolType)]);
    // A swapped clip leaves the channel stopped and starts here; an unchanged one is not restarted
    // by calls on every frame.
    if (!channel->isPlaying()) channel->Play();
}

void SoundManager::StopToolSound() {
    if (snip::AudioSource* channel = Source(kTrimmer)) channel->Stop();
}

// The source is fetched before the switch is read because the off case needs it too, to stop the
// tune.
void SoundManager::SetBGMusic() {
    snip::AudioSource* music = Source(kBgMusic);
    if (!music) return;
    if (MusicOn()) {
        if (!music->isPlaying()) music->Play();
    } else {
        music->Stop();
    }
}

void SoundManager::StartBG() {
    SetBGMusic();
}

// The switch comes first, so an unset source is not warned about while sound is off.
void SoundManager::PlayEffect(Channel channel) {
    if (!SoundOn()) return;
    if (snip::AudioSource* s = Source(channel)) s->Play();
}

void SoundManager::PlayBtnSound() {
    PlayEffect(kBtn);
}
void SoundManager::PlayConfettiSound() {
    PlayEffect(kConfetti);
}
void SoundManager::PlayDecorSound() {
    PlayEffect(kDecor);
}
void SoundManager::PlayStarSound() {
    PlayEffect(kStar);
}
void SoundManager::PlayLevelFailSound() {
    PlayEffect(kLevelFail);
}
void SoundManager::PlayLevelCompleteSound() {
    PlayEffect(kLevelComplete);
}

}  // namespace snipwell
