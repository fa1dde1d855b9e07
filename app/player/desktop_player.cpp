#include "app/player/desktop_player.h"

#include <cstdio>
#include <memory>

#include "app/desktop/audio_output.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"
#include "app/player/ad_overlay.h"
#include "app/player/scene_draw.h"
#include "app/player/ui_draw.h"
#include "content/content_root.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads_service.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace snipwell::player {
namespace dk = snip::desktop;

namespace {

// SDL's text input is open exactly while a shown field has the focus, placed over that field.
void SyncTextInput(snip::World& world, dk::DesktopPlatform& platform) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    const snip::InputField* field = events.WantsTextInput() ? events.FocusedField() : nullptr;
    const auto* rt = field ? dynamic_cast<const snip::RectTransform*>(field->transform()) : nullptr;
    if (!rt) {
        platform.SetTextInput(false);
        return;
    }
    const snip::Rect r = rt->ScreenRect();
    platform.SetTextInput(true, {r.x, r.y, r.width, r.height});
}

}  // namespace

int RunDesktop(const app::RunnerOptions& o, const app::GameHooks& hooks) {
    dk::PlatformOptions po;
    po.width = o.windowWidth;
    po.height = o.windowHeight;
    auto platform = dk::DesktopPlatform::Create(po);
    if (!platform) {
        std::fprintf(stderr, "snipwell: no window could be opened (try --headless)\n");
        return 1;
    }
    dk::RendererOptions ro;
    // The game's own copy of the font ships with its data.
    ro.fontFolder = (content::ContentRoot() / "fonts").string();
    auto renderer = dk::GlRenderer::Create(ro);
    if (!renderer) {
        std::fprintf(stderr, "snipwell: this display cannot run the game's OpenGL 3.3 shaders (try --headless)\n");
        return 1;
    }

    app::InputScript script;
    if (!o.scriptFile.empty()) {
        std::string error;
        if (!script.Load(o.scriptFile, error)) {
            std::fprintf(stderr, "snipwell: --script %s: %s\n", o.scriptFile.c_str(), error.c_str());
            return 2;
        }
    }

    snip::WorldOptions wo;
    wo.seed = o.seed;
    auto world = std::make_unique<snip::World>(wo);
    // A screenshot run is a fixed-step replay: its clock is simulated too, so the picture repeats.
    app::ConfigureClock(*world, o, o.screenshot.empty());
    if (hooks.install) hooks.install(*world);
    if (!world->GetSystem<snip::SceneManager>().LoadScene(o.startScene)) {
        std::fprintf(stderr, "snipwell: scene %d is not in the game\n", o.startScene);
        return 2;
    }

    // The audio thread pulls from the world's mixer; the output is closed before the world goes.
    snip::AudioMixer* mixer = &world->GetSystem<snip::AudioSystem>().Mixer();
    dk::AudioOutput audio;
    audio.Open([mixer](float* out, int frames, int rate) { mixer->Mix(out, frames, rate, 2); });

    bool quit = false;
    snip::World* w = world.get();
    dk::PlatformCallbacks callbacks;
    callbacks.onQuit = [&quit] { quit = true; };
    callbacks.onFocus = [w](bool focused) { w->SendApplicationFocus(focused); };
    callbacks.onPause = [w](bool paused) { w->SendApplicationPause(paused); };
    platform->SetCallbacks(callbacks);

    // The window's input passes the ad overlay first: a full-screen ad takes it while it is on.
    snip::InputQueue windowInput;
    AdOverlay adOverlay;
    SceneDraw sceneDraw(*renderer);
    UiDraw uiDraw(*renderer, sceneDraw);
    const bool fixedStep = !o.screenshot.empty();
    const long long lastFrame = o.frames ? *o.frames : (fixedStep ? 60 : -1);
    int status = 0;
    double nextProgress = 1.0;
    for (long long frame = 1; !quit; ++frame) {
        double dt = platform->BeginFrame();
        if (fixedStep) dt = o.dt;
        platform->PumpEvents(windowInput);
        adOverlay.Route(windowInput.TakePending(), world->FindSystem<snip::AdsService>(), world->InputEvents());
        script.Feed(world->TimeSeconds(), world->InputEvents());
        if (o.bot && hooks.botStep) hooks.botStep(*world);
        world->Step(static_cast<float>(dt));
        SyncTextInput(*world, *platform);
        if (hooks.drainReports)
            for (const std::string& line : hooks.drainReports(*world)) std::printf("%s\n", line.c_str());
        if (o.progress && world->TimeSeconds() + 1e-9 >= nextProgress) {
            nextProgress += 1.0;
            std::string line = hooks.progressLine ? hooks.progressLine(*world) : std::string();
            std::printf("t=%.0fs frame=%lld scene=%d %s\n", world->TimeSeconds(), frame, world->ActiveScene().BuildIndex(),
                        line.c_str());
            std::fflush(stdout);
        }

        // A screenshot run only needs its last frame drawn; the frames before it are simulated.
        const bool last = lastFrame > 0 && frame >= lastFrame;
        if (!fixedStep || last) {
            dk::DrawList list;
            list.barColor = {0.08f, 0.07f, 0.09f, 1.0f};
            sceneDraw.AddCameras(*world, list);
            uiDraw.AddCanvases(*world, list);
            AdOverlay::AddPass(world->FindSystem<snip::AdsService>(), list);
            renderer->Render(list, platform->Screen());
            sceneDraw.Collect();
        }

        if (last) {
            if (!o.screenshot.empty() && !renderer->SaveScreenshot(o.screenshot)) status = 2;
            quit = true;
        }
        if (o.seconds && world->UnscaledTimeSeconds() >= *o.seconds) quit = true;
        platform->Present();
    }
    world->SendApplicationQuit();
    audio.Close();
    world.reset();
    return status;
}

}  // namespace snipwell::player
