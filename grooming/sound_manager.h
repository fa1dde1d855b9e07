#pragma once
// The game's sound effects and background music, a scene singleton reached through Instance.
// Effects play only while the player's Sound switch is on and the music follows the Music
// switch; both are read at every call, so a change on the settings screen counts at once.
// Every tool shares one channel, TrimmerSound: a new tool's sound replaces the previous one.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/enums.h"
#include "game/game_data.h"

namespace snipwell {

class SoundManager : public snip::Behaviour {
  public:
    /// Clips in toolClips: one per tool type, Trimmer (0) to Pimple (8).
    static constexpr int kToolClipCount = 9;

    /// The first manager made that still exists; a second one leaves it in place, and once it is
    /// destroyed (with its scene) the handle reads as none until another manager wakes.
    static inline snip::Handle<SoundManager> Instance;

    /// The game data holding the settings switches; filled from DataAssets on Awake when unset.
    std::shared_ptr<GameData> Data;
    /// The tool channel, shared by every tool.
    snip::Handle<snip::AudioSource> TrimmerSound;
    snip::Handle<snip::AudioSource> BtnSound;
    snip::Handle<snip::AudioSource> LevelFailSound;
    snip::Handle<snip::AudioSource> LevelCompleteSound;
    snip::Handle<snip::AudioSource> Decor;
    snip::Handle<snip::AudioSource> Confetti;
    snip::Handle<snip::AudioSource> BgMusic;
    snip::Handle<snip::AudioSource> Star;
    /// The tools' sounds, indexed by tool type (Trimmer 0, HairSpray 1, Scissor 2, Shampoo 3,
    /// Water 4, Razor 5, Wax 6, Plucker 7, Pimple 8); designer data.
    std::vector<snip::AudioClipRef> toolClips;

    /// Takes Instance when it is empty and finds the game data when none was set.
    void Awake() override;

    /// With Sound on and toolType >= 0: puts toolClips[toolType] on the tool channel and plays it
    /// unless it already plays. The tool type is the int value of ToolType; -1 (a tool without a
    /// type) plays nothing, and a type without a clip is refused with a warning.
    void PlayToolSound(int toolType);
    void PlayToolSound(ToolType toolType) { PlayToolSound(static_cast<int>(toolType)); }
    /// Stops the tool channel, whatever the settings.
    void StopToolSound();
    /// Music on: plays BgMusic unless it already plays (reopening the settings screen keeps the
    /// tune going); Music off: stops it.
    void SetBGMusic();
    /// The same as SetBGMusic.
    void StartBG();
    /// Each plays its source from the start, with Sound on only.
    void PlayBtnSound();
    void PlayConfettiSound();
    void PlayDecorSound();
    void PlayStarSound();
    void PlayLevelFailSound();
    void PlayLevelCompleteSound();

  private:
    enum Channel : uint32_t {
        kTrimmer,
        kBtn,
        kLevelFail,
        kLevelComplete,
        kDecor,
        kConfetti,
        kBgMusic,
        kStar,
    };
    /// The switches; off (with one warning) when the manager has no game data.
    bool SoundOn();
    bool MusicOn();
    /// The source of `channel`, or null with one warning per channel when it is not set.
    snip::AudioSource* Source(Channel channel);
    void PlayEffect(Channel channel);

    uint32_t warnedChannels = 0;
    std::set<int> warnedToolTypes;
    bool warnedNoData = false;
};

}  // namespace snipwell
