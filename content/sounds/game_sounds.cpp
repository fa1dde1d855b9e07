/*
 * Synthesises the game's clips in memory. Each recipe layers tones and noise in a buffer, filters
 * the mix where needed, scales it to a chosen peak and turns it into a named clip, in that order,
 * because mixing and filtering change the peak. Each buffer has its own fixed seed, so a clip's
 * noise does not depend on which clips were built before it. BuildGameSounds gathers the clips in
 * one set, which SharedGameSounds makes on first use and keeps for the process.
 */
#include "content/sounds/game_sounds.h"

#include <array>

#include "content/sounds/sound_synth.h"

namespace snipwell::content {
namespace {

// Tool sounds loop while the finger is down, so their steady parts repeat a whole number of times
// per clip (1 s clips: whole-Hz tones and wobbles) and nothing fades at the ends.
constexpr Envelope kSteady{0.0f, 0.0f, 0.0f};
// Loudest sample after scaling, leaving a margin below full scale at 1; softer clips pass a lower
// peak of their own.
constexpr float kEffectPeak = 0.8f;

snip::AudioClipRef Trimmer() {
    SynthBuffer b(1.0f, 101);
    // In one second the two tones run 110 and 220 whole cycles and their wobble 25, so each ends
    // at the phase it began with.
    b.Add(ToneParams{0.0f, 1.0f, 110.0f, 0.0f, 0.5f, Wave::Saw, kSteady, 25.0f, 0.3f});
    b.Add(ToneParams{0.0f, 1.0f, 220.0f, 0.0f, 0.2f, Wave::Square, kSteady, 25.0f, 0.3f});
    b.Add(NoiseParams{0.0f, 1.0f, 0.08f, 6000.0f, 1500.0f, kSteady});
    b.LowPass(3000.0f);
    b.Normalize(kEffectPeak);
    return b.ToClip("trimmer");
}

snip::AudioClipRef HairSpray() {
    SynthBuffer b(1.0f, 102);
    b.Add(NoiseParams{0.0f, 1.0f, 1.0f, 9000.0f, 2000.0f, kSteady, 6.0f, 0.15f});
    b.Normalize(0.6f);
    return b.ToClip("hair_spray");
}

snip::AudioClipRef Scissor() {
    SynthBuffer b(0.5f, 103);
    // Two snips per half second: blades closing (a click and a ringing edge), then opening.
    for (float at : {0.04f, 0.27f}) {
        // Snips at 0.04 and 0.27 s are 0.23 s apart, and 0.27 s apart across the loop, so the beat
        // stays nearly even. The last ring ends by 0.39 s, leaving silence at the join.
        b.Add(NoiseParams{at, 0.03f, 0.9f, 0.0f, 3000.0f, Envelope{0.001f, 0.01f, 80.0f}});
        b.Add(ToneParams{at, 0.12f, 3200.0f, 2900.0f, 0.35f, Wave::Sine, Envelope{0.001f, 0.02f, 40.0f}});
        b.Add(ToneParams{at + 0.01f, 0.1f, 5100.0f, 0.0f, 0.15f, Wave::Sine, Envelope{0.001f, 0.02f, 50.0f}});
    }
    b.Normalize(kEffectPeak);
    return b.ToClip("scissor");
}

// The later a blip comes, the higher it sits: the one at 0.07 s rises from 462 to 935 Hz, the one
// at 0.9 s from 960 to 1350 Hz. That last one ends at 0.94 s, before the join.
snip::AudioClipRef Shampoo() {
    SynthBuffer b(1.0f, 104);
    b.Add(NoiseParams{0.0f, 1.0f, 1.0f, 800.0f, 120.0f, kSteady, 4.0f, 0.8f});
    // Bubbles: little rising blips at fixed places.
    for (float at : {0.07f, 0.19f, 0.33f, 0.41f, 0.58f, 0.66f, 0.81f, 0.9f})
        b.Add(ToneParams{at, 0.04f, 420.0f + 600.0f * at, 900.0f + 500.0f * at, 0.25f, Wave::Sine,
                         Envelope{0.003f, 0.01f, 30.0f}});
    b.Normalize(0.7f);
    return b.ToClip("shampoo");
}

snip::AudioClipRef Water() {
    SynthBuffer b(1.0f, 105);
    b.Add(NoiseParams{0.0f, 1.0f, 1.0f, 5000.0f, 800.0f, kSteady, 8.0f, 0.25f});
    b.Add(NoiseParams{0.0f, 1.0f, 0.3f, 1200.0f, 300.0f, kSteady, 3.0f, 0.5f});
    b.Normalize(0.65f);
    return b.ToClip("water");
}

snip::AudioClipRef Razor() {
    SynthBuffer b(1.0f, 106);
    b.Add(ToneParams{0.0f, 1.0f, 180.0f, 0.0f, 0.45f, Wave::Square, kSteady, 30.0f, 0.2f});
    b.Add(ToneParams{0.0f, 1.0f, 360.0f, 0.0f, 0.15f, Wave::Saw, kSteady});
    b.Add(NoiseParams{0.0f, 1.0f, 0.12f, 8000.0f, 3000.0f, kSteady});
    b.LowPass(2500.0f);
    b.Normalize(kEffectPeak);
    return b.ToClip("razor");
}

snip::AudioClipRef Wax() {
    SynthBuffer b(1.0f, 107);
    // A sticky smear: dull noise pulled in slow strokes, with a low tacky undertone.
    b.Add(NoiseParams{0.0f, 1.0f, 1.0f, 600.0f, 80.0f, kSteady, 3.0f, 0.7f});
    b.Add(ToneParams{0.0f, 1.0f, 90.0f, 0.0f, 0.2f, Wave::Triangle, kSteady, 3.0f, 0.7f});
    b.Normalize(0.7f);
    return b.ToClip("wax");
}

snip::AudioClipRef Plucker() {
    SynthBuffer b(0.5f, 108);
    // One pop per half second while the finger holds on.
    b.Add(ToneParams{0.02f, 0.09f, 900.0f, 250.0f, 0.7f, Wave::Sine, Envelope{0.001f, 0.02f, 25.0f}});
    b.Add(NoiseParams{0.02f, 0.015f, 0.5f, 0.0f, 1500.0f, Envelope{0.0005f, 0.005f, 0.0f}});
    b.Normalize(kEffectPeak);
    return b.ToClip("plucker");
}

snip::AudioClipRef Pimple() {
    SynthBuffer b(0.6f, 109);
    b.Add(ToneParams{0.02f, 0.35f, 220.0f, 70.0f, 0.6f, Wave::Triangle, Envelope{0.01f, 0.05f, 4.0f}});
    // 14 wobbles a second do not fit a 0.6 s loop evenly (8.4), but this noise ends at 0.42 s, so
    // the clip is silent at the join.
    b.Add(NoiseParams{0.02f, 0.4f, 0.5f, 500.0f, 60.0f, Envelope{0.02f, 0.1f, 5.0f}, 14.0f, 0.6f});
    b.Normalize(kEffectPeak);
    return b.ToClip("pimple");
}

snip::AudioClipRef Button() {
    SynthBuffer b(0.08f, 110);
    b.Add(ToneParams{0.0f, 0.08f, 1800.0f, 1500.0f, 0.6f, Wave::Sine, Envelope{0.001f, 0.01f, 60.0f}});
    b.Add(NoiseParams{0.0f, 0.005f, 0.3f, 0.0f, 2000.0f, Envelope{0.0005f, 0.002f, 0.0f}});
    b.Normalize(0.7f);
    return b.ToClip("button");
}

// Notes as (start, length, MIDI note).
struct Note {
    float start;
    float length;
    int midi;
};

// Notes may overlap, as their tones are summed, but whatever runs past `seconds` is cut off. No
// noise is drawn here, so the seed does not affect the result.
snip::AudioClipRef Phrase(const char* name, float seconds, uint32_t seed, const std::vector<Note>& notes) {
    SynthBuffer b(seconds, seed);
    for (const Note& n : notes) {
        const float hz = NoteHz(n.midi);
        b.Add(ToneParams{n.start, n.length, hz, 0.0f, 0.5f, Wave::Triangle, Envelope{0.005f, 0.08f, 2.5f}});
        b.Add(
            ToneParams{n.start, n.length, 2.0f * hz, 0.0f, 0.15f, Wave::Sine, Envelope{0.005f, 0.08f, 4.0f}});
    }
    b.Normalize(kEffectPeak);
    return b.ToClip(name);
}

snip::AudioClipRef LevelFail() {
    // Falling minor steps, the last one sagging.
    std::vector<Note> notes{{0.0f, 0.35f, 67}, {0.35f, 0.35f, 63}};
    SynthBuffer b(1.4f, 111);
    for (const Note& n : notes)
        b.Add(ToneParams{n.start, n.length, NoteHz(n.midi), 0.0f, 0.5f, Wave::Triangle,
                         Envelope{0.005f, 0.06f, 2.0f}});
    // Slides two semitones down, from about 262 to 233 Hz, and ends together with the clip at 1.4
    // s, its release taking it to silence.
    b.Add(ToneParams{0.7f, 0.7f, NoteHz(60), NoteHz(58), 0.5f, Wave::Triangle, Envelope{0.005f, 0.2f, 2.0f}});
    b.Normalize(kEffectPeak);
    return b.ToClip("level_fail");
}

// A rising C major chord whose notes start 0.12 s apart; the short ones last 0.2 s, so neighbours
// overlap. The final note ends at 1.36 s, inside the 1.4 s clip.
snip::AudioClipRef LevelComplete() {
    return Phrase("level_complete", 1.4f, 112,
                  {{0.0f, 0.2f, 72}, {0.12f, 0.2f, 76}, {0.24f, 0.2f, 79}, {0.36f, 1.0f, 84}});
}

snip::AudioClipRef DecorSparkle() {
    SynthBuffer b(0.9f, 113);
    for (int i = 0; i < 7; ++i) {
        // Pitches fall between 2000 and 4200 Hz. The seventh sparkle starts at 0.48 s and ends at
        // 0.88 s, just inside the clip.
        const float hz = 2000.0f + 2200.0f * b.NextRandom();
        b.Add(ToneParams{0.08f * static_cast<float>(i), 0.4f, hz, 0.0f, 0.4f - 0.03f * static_cast<float>(i),
                         Wave::Sine, Envelope{0.002f, 0.05f, 12.0f}});
    }
    b.Normalize(0.7f);
    return b.ToClip("decor");
}

snip::AudioClipRef Confetti() {
    SynthBuffer b(1.2f, 114);
    // The popper, then paper crackling down.
    b.Add(NoiseParams{0.0f, 0.06f, 1.0f, 1500.0f, 60.0f, Envelope{0.001f, 0.02f, 30.0f}});
    b.Add(ToneParams{0.0f, 0.08f, 160.0f, 60.0f, 0.6f, Wave::Sine, Envelope{0.001f, 0.03f, 30.0f}});
    for (int i = 0; i < 40; ++i) {
        // The place and the noise of a burst come from the same generator, so changing a burst's
        // length or the popper above also moves the crackles that follow.
        const float at = 0.05f + 0.95f * b.NextRandom();
        // Later bursts are quieter: the factor on 0.35 falls from 0.96 at 0.05 s to 0.2 at 1 s.
        b.Add(NoiseParams{at, 0.006f, 0.35f * (1.0f - 0.8f * at), 0.0f, 2500.0f,
                          Envelope{0.0005f, 0.003f, 0.0f}});
    }
    b.Normalize(kEffectPeak);
    return b.ToClip("confetti");
}

snip::AudioClipRef StarChime() {
    SynthBuffer b(1.2f, 115);
    // A small bell: inharmonic partials, the high ones dying first.
    const float base = NoteHz(88);
    // Each row is a ratio to the base frequency, an amplitude and a decay rate. The top partial,
    // 5.4 times about 1319 Hz, lies near 7120 Hz.
    const std::array<std::array<float, 3>, 4> partials{
        {{1.0f, 1.0f, 3.0f}, {2.0f, 0.5f, 4.0f}, {2.76f, 0.35f, 6.0f}, {5.4f, 0.2f, 9.0f}}};
    for (const auto& p : partials)
        b.Add(ToneParams{0.0f, 1.2f, base * p[0], 0.0f, p[1], Wave::Sine, Envelope{0.002f, 0.1f, p[2]}});
    b.Normalize(kEffectPeak);
    return b.ToClip("star");
}

snip::AudioClipRef Music() {
    // Four bars at 120 beats a minute (8 s): C, Am, F, G under a bouncy melody. Every note has
    // died away before the end, so the loop joins cleanly.
    constexpr float kBeat = 0.5f;
    constexpr float kBar = 4.0f * kBeat;
    SynthBuffer b(4.0f * kBar, 116);
    // The first note of each chord also serves as the bass, lowered two octaves: 60 becomes 36.
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    // One row per bar and one entry per eighth note; 0 is a rest.
    const std::array<std::array<int, 8>, 4> melody{{{72, 76, 79, 76, 74, 72, 74, 76},
                                                    {76, 72, 69, 72, 76, 79, 76, 74},
                                                    {77, 76, 74, 72, 69, 72, 74, 77},
                                                    {79, 77, 76, 74, 71, 74, 79, 0}}};
    for (size_t bar = 0; bar < 4; ++bar) {
        const float at = kBar * static_cast<float>(bar);
        // A soft pad and a bass on beats one and three.
        for (int note : chords[bar])
            b.Add(ToneParams{at, kBar - 0.05f, NoteHz(note), 0.0f, 0.08f, Wave::Sine,
                             Envelope{0.1f, 0.3f, 0.0f}});
        for (int beat : {0, 2})
            b.Add(ToneParams{at + kBeat * static_cast<float>(beat), 2.0f * kBeat - 0.05f,
                             NoteHz(chords[bar][0] - 24), 0.0f, 0.3f, Wave::Triangle,
                             Envelope{0.01f, 0.1f, 1.5f}});
        for (size_t eighth = 0; eighth < 8; ++eighth) {
            const float noteAt = at + 0.5f * kBeat * static_cast<float>(eighth);
            // Off-beat hats keep it moving.
            if (eighth % 2 == 1)
                b.Add(NoiseParams{noteAt, 0.04f, 0.06f, 0.0f, 6000.0f, Envelope{0.001f, 0.01f, 60.0f}});
            // Tested after the hat is added, so a rest silences the melody only.
            if (melody[bar][eighth] == 0) continue;
            b.Add(ToneParams{noteAt, 0.5f * kBeat - 0.01f, NoteHz(melody[bar][eighth]), 0.0f, 0.25f,
                             Wave::Triangle, Envelope{0.005f, 0.05f, 3.0f}});
        }
    }
    b.Normalize(0.7f);
    return b.ToClip("bg_music");
}

}  // namespace

std::vector<snip::AudioClipRef> GameSounds::All() const {
    std::vector<snip::AudioClipRef> all = tools;
    for (const snip::AudioClipRef& clip : {button, levelFail, levelComplete, decor, confetti, star, music})
        all.push_back(clip);
    return all;
}

GameSounds BuildGameSounds() {
    GameSounds s;
    // A clip's position here is its tool's index, so inserting one in the middle would shift the
    // sound of each later tool.
    s.tools = {Trimmer(), HairSpray(), Scissor(), Shampoo(), Water(), Razor(), Wax(), Plucker(), Pimple()};
    s.button = Button();
    s.levelFail = LevelFail();
    s.levelComplete = LevelComplete();
    s.decor = DecorSparkle();
    s.confetti = Confetti();
    s.star = StarChime();
    s.music = Music();
    return s;
}

const GameSounds& SharedGameSounds() {
    // The language runs this initialiser once, even when several threads make the first call
    // together. That first caller waits for the whole synthesis.
    static const GameSounds sounds = BuildGameSounds();
    return sounds;
}

}  // namespace snipwell::content
