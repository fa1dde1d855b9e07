// snipwell_desktop_demo: opens the desktop window and draws the demo scene, to check the window,
// the renderer, input and sound on a machine.
//
//   snipwell_desktop_demo [--window WxH] [--frames N] [--screenshot FILE] [--seconds S] [--no-audio]
//
// --screenshot FILE writes frame N (--frames, default 1) as a PNG and exits; animation then runs
// at a fixed 1/60 s per frame, so the picture is the same on every run. Presses are printed as
// "click <pointer> <x> <y>" in logical pixels; "ready <w>x<h>" follows the first shown frame.
// Escape or closing the window quits.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop/audio_output.h"
#include "app/desktop/demo_scene.h"
#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

namespace {

struct Args {
    int width = 720;
    int height = 1280;
    int frames = 0;
    std::string screenshot;
    double seconds = 0.0;
    bool audio = true;
};

bool ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--window") {
            const char* v = value("--window");
            if (!v || std::sscanf(v, "%dx%d", &args.width, &args.height) != 2 || args.width <= 0 || args.height <= 0) {
                std::fprintf(stderr, "--window wants WIDTHxHEIGHT, for example 720x1280\n");
                return false;
            }
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v || (args.frames = std::atoi(v)) <= 0) {
                std::fprintf(stderr, "--frames wants a count above 0\n");
                return false;
            }
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            args.screenshot = v;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v || (args.seconds = std::atof(v)) <= 0.0) {
                std::fprintf(stderr, "--seconds wants a duration above 0\n");
                return false;
            }
        } else if (a == "--no-audio") {
            args.audio = false;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return false;
        }
    }
    if (!args.screenshot.empty() && args.frames == 0) args.frames = 1;
    return true;
}

// A short decaying tone per click, to show the audio path working.
struct ClickSound {
    std::atomic<int> pending{0};
    double phase = 0.0;
    double remaining = 0.0;

    void Fill(float* out, int frames, int sampleRate) {
        if (pending.exchange(0) > 0) remaining = 0.12;
        for (int i = 0; i < frames; ++i) {
            float s = 0.0f;
            if (remaining > 0.0) {
                s = static_cast<float>(0.2 * std::sin(phase) * (remaining / 0.12));
                phase += 2.0 * 3.14159265358979 * 880.0 / sampleRate;
                remaining -= 1.0 / sampleRate;
            }
            out[2 * i] = out[2 * i + 1] = s;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace snip;
    using namespace snip::desktop;
    Args args;
    if (!ParseArgs(argc, argv, args)) return 2;

    PlatformOptions options;
    options.width = args.width;
    options.height = args.height;
    // Where vsync is missing (a virtual display), a cap keeps the demo from spinning a core.
    options.maxFramesPerSecond = args.screenshot.empty() ? 120 : 0;
    auto platform = DesktopPlatform::Create(options);
    if (!platform) return 1;
    auto renderer = GlRenderer::Create();
    if (!renderer) return 1;

    ClickSound sound;
    AudioOutput audio;
    if (args.audio) audio.Open([&sound](float* out, int frames, int rate) { sound.Fill(out, frames, rate); });

    PlatformCallbacks callbacks;
    callbacks.onQuit = [] { std::printf("quit\n"); };
    callbacks.onFocus = [](bool focused) { std::printf("focus %d\n", focused ? 1 : 0); };
    callbacks.onPause = [&audio](bool paused) {
        std::printf("pause %d\n", paused ? 1 : 0);
        audio.SetPaused(paused);
    };
    platform->SetCallbacks(callbacks);

    DemoScene scene(*renderer);
    InputQueue queue;
    InputFrame input;
    double animation = 0.0, wall = 0.0;
    for (int frame = 1; !platform->QuitRequested(); ++frame) {
        const double dt = platform->BeginFrame();
        wall += dt;
        platform->PumpEvents(queue);
        queue.BuildFrame(input);
        for (const Touch& t : input.touches) {
            if (t.phase != TouchPhase::Began) continue;
            std::printf("click %d %.1f %.1f\n", t.fingerId, t.position.x, t.position.y);
            sound.pending.fetch_add(1);
        }
        if (input.keysDown.count(Key::Escape)) platform->RequestQuit();

        animation = args.screenshot.empty() ? animation + dt : (frame - 1) / 60.0;
        renderer->Render(scene.Build(static_cast<float>(animation)), platform->Screen());
        if (!args.screenshot.empty() && frame == args.frames) {
            const bool ok = renderer->SaveScreenshot(args.screenshot);
            if (ok) std::printf("screenshot %s\n", args.screenshot.c_str());
            return ok ? 0 : 1;
        }
        platform->Present();
        if (frame == 1) {
            const ScreenTarget screen = platform->Screen();
            std::printf("ready %dx%d\n", screen.drawableWidth, screen.drawableHeight);
        }
        std::fflush(stdout);
        if (args.frames > 0 && frame >= args.frames) break;
        if (args.seconds > 0.0 && wall >= args.seconds) break;
    }
    std::fflush(stdout);
    return 0;
}
