/*
 * Plays sound by letting the browser ask for each block: the script processor calls the exported
 * pull function, which has the callback fill a shared buffer, and the page then splits that into
 * two channels. The callback and buffer are globals because the browser calls a plain C function,
 * so one output can be open at a time. A sample rate of 0 means closed.
 */
#include "app/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/core/log.h"

namespace snipwell::web {
namespace {

AudioPull gPull;
std::vector<float> gBuffer;

}  // namespace
}  // namespace snipwell::web

// Called by the script processor for every block it plays: the frames, mixed, or null for silence.
extern "C" EMSCRIPTEN_KEEPALIVE float* snipwell_web_audio_pull(int frames, int sampleRate) {
    using namespace snipwell::web;
    // 16384 frames is the largest block a script processor can have. The null answer makes the
    // caller write silence.
    if (!gPull || frames <= 0 || frames > 16384) return nullptr;
    // Zeroed for each block, so whatever the callback leaves unwritten is silent. The buffer is
    // global because the page reads it after this function has returned.
    gBuffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
    gPull(gBuffer.data(), frames, sampleRate);
    return gBuffer.data();
}

EM_JS(int, snip_audio_open, (int bufferFrames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try { ctx = new Context(); } catch (e) { return 0; }
    var node = ctx.createScriptProcessor(bufferFrames, 0, 2);
    node.onaudioprocess = function(ev) {
        var out = ev.outputBuffer;
        var n = out.length;
        var left = out.getChannelData(0), right = out.getChannelData(1);
        var ptr = _snipwell_web_audio_pull(n, ctx.sampleRate);
        if (!ptr) { left.fill(0); right.fill(0); return; }
        // A byte address becomes an index of 4-byte floats: 4096 gives 1024, and frame 3 then has
        // its left sample at 1030 and its right at 1031.
        var base = ptr >> 2;
        for (var i = 0; i < n; i++) {
            left[i] = HEAPF32[base + 2 * i];
            right[i] = HEAPF32[base + 2 * i + 1];
        }
    };
    node.connect(ctx.destination);
    var resume = function() { if (ctx.state === 'suspended' && !Module.snipwellAudioPaused) ctx.resume(); };
    ['pointerdown', 'touchend', 'keydown'].forEach(function(t) { window.addEventListener(t, resume, true); });
    Module.snipwellAudio = { ctx: ctx, node: node };
    return ctx.sampleRate | 0;
});

EM_JS(void, snip_audio_close, (), {
    var a = Module.snipwellAudio;
    if (!a) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.ctx.close();
    Module.snipwellAudio = null;
});

// The flag is kept even without a context, since the gesture listener reads it: a key or touch
// must not resume sound that was paused on purpose.
EM_JS(void, snip_audio_pause, (int paused), {
    Module.snipwellAudioPaused = !!paused;
    var a = Module.snipwellAudio;
    if (!a) return;
    if (paused) a.ctx.suspend(); else a.ctx.resume();
});

namespace snipwell::web {

WebAudio::~WebAudio() { Close(); }

bool WebAudio::Open(AudioPull pull) {
    // An earlier context is closed first, as the page and the callback have room for just one.
    Close();
    sampleRate = snip_audio_open(kBufferFrames);
    if (!sampleRate) {
        snip::Log::Warning("Web: this browser has no Web Audio; the game runs silent");
        return false;
    }
    gPull = std::move(pull);
    snip::Log::Info("Web: Web Audio at " + std::to_string(sampleRate) + " Hz (plays after the first touch or key)");
    return true;
}

void WebAudio::Close() {
    if (!sampleRate) return;
    snip_audio_close();
    // Dropped only after the page has stopped its handler, so no block asks for it any more.
    gPull = nullptr;
    sampleRate = 0;
}

void WebAudio::SetPaused(bool paused) {
    if (sampleRate) snip_audio_pause(paused ? 1 : 0);
}

}  // namespace snipwell::web
