#include "app/web/web_player.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/desktop/gl_renderer.h"
#include "app/player/ad_overlay.h"
#include "app/player/scene_draw.h"
#include "app/player/ui_draw.h"
#include "app/session.h"
#include "app/text_input_target.h"
#include "app/web/web_audio.h"
#include "app/web/web_platform.h"
#include "content/content_root.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/services/ads_service.h"
#include "engine/ui/glyph_metrics.h"
#include "engine/ui/input_field.h"

namespace snipwell::web {
namespace dk = snip::desktop;

namespace {

// The page learns how the run goes: the first frame shown (the loading bar goes), the end of the
// run, and a frame's picture saved for the tests.
EM_JS(void, snip_page_event, (const char* name, const char* detail), {
    if (Module.onSnipwellEvent) Module.onSnipwellEvent(UTF8ToString(name), UTF8ToString(detail));
});

// The page's text input is on exactly while a shown field has the focus, over that field, with
// the field's text.
void SyncTextInput(snip::World& world, WebPlatform& platform) {
    const std::optional<app::TextInputTarget> target = app::FindTextInputTarget(world);
    if (!target) {
        platform.SetTextInput(false);
        return;
    }
    const snip::InputField* field = target->field;
    using Type = snip::InputField::ContentType;
    const WebPlatform::TextKind kind = field->contentType == Type::EmailAddress ? WebPlatform::TextKind::Email
                                       : field->contentType == Type::IntegerNumber ? WebPlatform::TextKind::Number
                                       : field->contentType == Type::Password      ? WebPlatform::TextKind::Password
                                                                                   : WebPlatform::TextKind::Text;
    const snip::Rect r = target->rect;
    platform.SetTextInput(true, {r.x, r.y, r.width, r.height}, field->text(), kind);
}

// The session in the page: the browser's frame time (or a fixed step for a fast-forwarded or a
// picture-taking run), the page's input through the ad overlay, the labels measured with the
// renderer's fonts, Web Audio, and a picture every browser frame.
class Page final : public app::SessionBackend {
public:
    Page(const app::RunnerOptions& o, const PageOptions& p, WebPlatform& w, dk::GlRenderer& r)
        : options(o), page(p), platform(w), renderer(r), sceneDraw(r), uiDraw(r, sceneDraw),
          fixedStep(p.speed > 1 || o.frames.has_value()), lastFrame(o.frames ? *o.frames : -1) {}

    int Status() const { return status; }
    bool SystemClock() const override { return !fixedStep; }

    void Prepare(snip::World& world) override {
        const dk::FontSet& fonts = renderer.Text().Fonts();
        if (!fonts.Empty()) world.Services().Set<snip::GlyphMetrics>(std::make_shared<dk::FontSetMetrics>(fonts));
    }

    void Started(snip::World& world) override {
        snip::AudioMixer* mixer = &world.GetSystem<snip::AudioSystem>().Mixer();
        audio.Open([mixer](float* out, int frames, int rate) { mixer->Mix(out, frames, rate, 2); });
        snip::World* w = &world;
        PlatformCallbacks callbacks;
        callbacks.onFocus = [w](bool focused) { w->SendApplicationFocus(focused); };
        callbacks.onPause = [this, w](bool paused) {
            hidden = paused;
            audio.SetPaused(paused);
            w->SendApplicationPause(paused);
        };
        platform.SetCallbacks(callbacks);
    }

    // Frames of one browser frame: all but the last are stepped without a picture.
    void SetDrawThisFrame(bool draw) { drawThisFrame = draw; }
    bool Hidden() const { return hidden; }

    std::optional<float> BeginFrame(app::Session& session) override {
        if (quit) return std::nullopt;
        ++frame;
        double dt = platform.BeginFrame();
        if (fixedStep) dt = options.dt;
        snip::World& world = session.World();
        platform.PumpEvents(pageInput);
        adOverlay.Route(pageInput.TakePending(), world.FindSystem<snip::AdsService>(), world.InputEvents());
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
        }
        const bool last = lastFrame > 0 && frame >= lastFrame;
        if (drawThisFrame || last) {
            Draw(world);
            if (!firstShown) {
                firstShown = true;
                snip_page_event("first-frame", "");
            }
        } else {
            // Pictures the game asked for in this frame are still taken now.
            dk::DrawList stills;
            sceneDraw.AddStills(world, stills);
            if (!stills.cameras.empty()) renderer.Render(stills, platform.Screen());
        }
        if (last) {
            // The drawn frame, as the desktop's --screenshot saves it, for the page to read.
            const char* path = "/tmp/frame.png";
            if (renderer.SaveScreenshot(path)) snip_page_event("screenshot", path);
            else status = 2;
            quit = true;
        }
        if (options.seconds && world.UnscaledTimeSeconds() >= *options.seconds) quit = true;
        if (world.QuitRequested()) quit = true;
        return !quit;
    }

    void Ending(app::Session&) override { audio.Close(); }

private:
    void Draw(snip::World& world) {
        dk::DrawList list;
        list.barColor = {0.08f, 0.07f, 0.09f, 1.0f};
        sceneDraw.AddCameras(world, list);
        uiDraw.AddCanvases(world, list);
        player::AdOverlay::AddPass(world.FindSystem<snip::AdsService>(), list);
        renderer.Render(list, platform.Screen());
        sceneDraw.Collect();
    }

    const app::RunnerOptions& options;
    const PageOptions page;
    WebPlatform& platform;
    dk::GlRenderer& renderer;
    WebAudio audio;
    snip::InputQueue pageInput;
    player::AdOverlay adOverlay;
    player::SceneDraw sceneDraw;
    player::UiDraw uiDraw;
    const bool fixedStep;
    const long long lastFrame;
    long long frame = 0;
    double nextProgress = 1.0;
    bool drawThisFrame = true;
    bool firstShown = false;
    bool hidden = false;
    bool quit = false;
    int status = 0;
};

// Everything a running page holds; it lives until the run ends.
struct Run {
    app::RunnerOptions options;
    PageOptions page;
    app::GameHooks hooks;
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<dk::GlRenderer> renderer;
    std::unique_ptr<Page> backend;
    std::unique_ptr<app::Session> session;
};

Run* gRun = nullptr;

void OnBrowserFrame() {
    Run& run = *gRun;
    // A hidden tab plays nothing: the game was told it is paused, and time stands still for it.
    if (run.backend->Hidden()) return;
    bool going = true;
    for (int i = 0; i < run.page.speed && going; ++i) {
        run.backend->SetDrawThisFrame(i + 1 == run.page.speed);
        going = run.session->PlayFrame();
    }
    if (going) return;
    emscripten_cancel_main_loop();
    run.session->End();
    const int status = run.backend->Status();
    std::printf("snipwell: the run is over (status %d)\n", status);
    std::fflush(stdout);
    snip_page_event("ended", std::to_string(status).c_str());
}

}  // namespace

int RunWeb(const app::RunnerOptions& options, const PageOptions& page, const app::GameHooks& hooks,
           const std::function<bool(snip::World&)>& finished) {
    auto run = std::make_unique<Run>();
    run->options = options;
    run->page = page;
    run->hooks = hooks;
    run->platform = WebPlatform::Create("#canvas");
    if (!run->platform) return 1;
    dk::RendererOptions ro;
    ro.fontFolder = (content::ContentRoot() / "fonts").string();
    run->renderer = dk::GlRenderer::Create(ro);
    if (!run->renderer) {
        std::fprintf(stderr, "snipwell: this browser cannot run the game's WebGL2 shaders\n");
        return 1;
    }
    run->backend = std::make_unique<Page>(run->options, run->page, *run->platform, *run->renderer);
    int status = 0;
    run->session = app::Session::Start(run->options, run->hooks, *run->backend, finished, status);
    if (!run->session) return status;
    gRun = run.release();
    // The browser calls the frames from here on; main returns and the page keeps the module.
    emscripten_set_main_loop(OnBrowserFrame, 0, false);
    return 0;
}

}  // namespace snipwell::web

// The browser's back button (the page calls it from its history handler).
extern "C" EMSCRIPTEN_KEEPALIVE void snipwell_web_back() {
    if (snipwell::web::gRun) snipwell::web::gRun->platform->PushBack();
}

// Text the page's hidden box received while the game takes text (a phone's keyboard).
extern "C" EMSCRIPTEN_KEEPALIVE void snipwell_web_typed(int erase, const char* text) {
    if (snipwell::web::gRun && text && erase >= 0) snipwell::web::gRun->platform->PushTyped(erase, text);
}
