#include "app/player/desktop_player.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/desktop/audio_output.h"
#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"
#include "app/player/ad_overlay.h"
#include "app/player/scene_draw.h"
#include "app/player/ui_draw.h"
#include "app/session.h"
#include "app/text_input_target.h"
#include "content/content_root.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/services/ads_service.h"
#include "engine/ui/glyph_metrics.h"

namespace snipwell::player {
namespace dk = snip::desktop;

namespace {

// SDL's text input is open exactly while a shown field has the focus, placed over that field.
void SyncTextInput(snip::World& world, dk::DesktopPlatform& platform) {
    const std::optional<app::TextInputTarget> target = app::FindTextInputTarget(world);
    if (!target) {
        platform.SetTextInput(false);
        return;
    }
    const snip::Rect r = target->rect;
    platform.SetTextInput(true, {r.x, r.y, r.width, r.height});
}

// The session in a window: the real frame time (a fixed step when taking a screenshot), the
// window's input through the ad overlay, the labels measured with the fonts they are drawn
// with, sound, and a picture every frame.
class Window final : public app::SessionBackend {
public:
    Window(const app::RunnerOptions& o, dk::DesktopPlatform& p, dk::GlRenderer& r)
        : options(o), platform(p), renderer(r), sceneDraw(r), uiDraw(r, sceneDraw),
          fixedStep(!o.screenshot.empty()), lastFrame(o.frames ? *o.frames : (fixedStep ? 60 : -1)) {}

    int Status() const { return status; }

    // A screenshot run is a fixed-step replay: its clock is simulated too, so the picture repeats.
    bool SystemClock() const override { return !fixedStep; }

    void Prepare(snip::World& world) override {
        // The game's labels lay out with the fonts the renderer draws them with.
        const dk::FontSet& fonts = renderer.Text().Fonts();
        if (!fonts.Empty()) world.Services().Set<snip::GlyphMetrics>(std::make_shared<dk::FontSetMetrics>(fonts));
    }

    void Started(snip::World& world) override {
        // The audio thread pulls from the world's mixer; the output is closed before the world goes.
        snip::AudioMixer* mixer = &world.GetSystem<snip::AudioSystem>().Mixer();
        audio.Open([mixer](float* out, int frames, int rate) { mixer->Mix(out, frames, rate, 2); });
        snip::World* w = &world;
        dk::PlatformCallbacks callbacks;
        callbacks.onQuit = [this] { quit = true; };
        callbacks.onFocus = [w](bool focused) { w->SendApplicationFocus(focused); };
        callbacks.onPause = [w](bool paused) { w->SendApplicationPause(paused); };
        platform.SetCallbacks(callbacks);
    }

    std::optional<float> BeginFrame(app::Session& session) override {
        if (quit) return std::nullopt;
        ++frame;
        // Minimised or hidden, nothing is drawn: the loop sleeps on the window's events instead
        // of spinning, and the game stands still until it is shown again.
        if (!fixedStep) platform.WaitWhilePaused(windowInput, 1.0);
        double dt = platform.BeginFrame();
        if (fixedStep) dt = options.dt;
        // The window's input passes the ad overlay first: a full-screen ad takes it while it is on.
        snip::World& world = session.World();
        platform.PumpEvents(windowInput);
        adOverlay.Route(windowInput.TakePending(), world.FindSystem<snip::AdsService>(), world.InputEvents());
        return static_cast<float>(dt);
    }

    bool EndFrame(app::Session& session) override {
        snip::World& world = session.World();
        SyncTextInput(world, platform);
        if (options.progress && world.TimeSeconds() + 1e-9 >= nextProgress) {
            nextProgress += 1.0;
            const app::GameHooks& hooks = session.Hooks();
            std::string line = hooks.progressLine ? hooks.progressLine(world) : std::string();
            std::printf("t=%.0fs frame=%lld scene=%d %s\n", world.TimeSeconds(), frame, world.ActiveScene().BuildIndex(),
                        line.c_str());
            std::fflush(stdout);
        }
        // A screenshot run only needs its last frame drawn; the frames before it are simulated,
        // though a picture asked for then is taken then.
        const bool last = lastFrame > 0 && frame >= lastFrame;
        if (fixedStep && !last) {
            dk::DrawList stills;
            sceneDraw.AddStills(world, stills);
            if (!stills.cameras.empty()) renderer.Render(stills, platform.Screen());
        }
        const bool hidden = !fixedStep && platform.Paused();
        if ((!fixedStep && !hidden) || last) Draw(world);
        if (last) {
            if (!options.screenshot.empty() && !renderer.SaveScreenshot(options.screenshot)) status = 2;
            quit = true;
        }
        if (options.seconds && world.UnscaledTimeSeconds() >= *options.seconds) quit = true;
        if (world.QuitRequested()) quit = true;
        if (!hidden) platform.Present();
        return !quit;
    }

    void Ending(app::Session&) override { audio.Close(); }

private:
    void Draw(snip::World& world) {
        dk::DrawList list;
        list.barColor = {0.08f, 0.07f, 0.09f, 1.0f};
        sceneDraw.AddCameras(world, list);
        uiDraw.AddCanvases(world, list);
        AdOverlay::AddPass(world.FindSystem<snip::AdsService>(), list);
        renderer.Render(list, platform.Screen());
        sceneDraw.Collect();
    }

    const app::RunnerOptions& options;
    dk::DesktopPlatform& platform;
    dk::GlRenderer& renderer;
    dk::AudioOutput audio;
    snip::InputQueue windowInput;
    AdOverlay adOverlay;
    SceneDraw sceneDraw;
    UiDraw uiDraw;
    const bool fixedStep;
    const long long lastFrame;
    long long frame = 0;
    double nextProgress = 1.0;
    bool quit = false;
    int status = 0;
};

}  // namespace

int RunDesktop(const app::RunnerOptions& o, const app::GameHooks& hooks,
               const std::function<bool(snip::World&)>& finished) {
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
    Window window(o, *platform, *renderer);
    int status = 0;
    std::unique_ptr<app::Session> session = app::Session::Start(o, hooks, window, finished, status);
    if (!session) return status;
    const int run = session->Run();
    return run != 0 ? run : window.Status();
}

}  // namespace snipwell::player
