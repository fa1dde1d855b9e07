#pragma once
// The game's sounds, synthesised at start-up instead of shipped as files: the nine tool sounds
// (seamless loops for the shared tool channel), the interface and celebration effects, and a
// short looping background tune. Every clip is mono at 44.1 kHz and the same on every run.

#include <vector>

#include "engine/audio/audio_clip.h"

namespace snipwell::content {

struct GameSounds {
    /// One per tool type, Trimmer (0) to Pimple (8): trimmer buzz, hair spray hiss, scissor snips,
    /// shampoo squish, water spray, razor, wax, plucker pop, pimple squeeze.
    std::vector<snip::AudioClipRef> tools;
    snip::AudioClipRef button;
    snip::AudioClipRef levelFail;
    snip::AudioClipRef levelComplete;
    snip::AudioClipRef decor;
    snip::AudioClipRef confetti;
    snip::AudioClipRef star;
    /// The background tune, made to loop.
    snip::AudioClipRef music;

    /// Every clip: the tools in order, then the effects, then the music.
    std::vector<snip::AudioClipRef> All() const;
};

/// Synthesises every sound (tens of milliseconds in an optimised build).
GameSounds BuildGameSounds();
/// The sounds built once for the process; clips are immutable, so every scene shares them.
const GameSounds& SharedGameSounds();

}  // namespace snipwell::content
