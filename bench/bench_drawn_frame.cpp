// A drawn frame of the desktop player in the game's heaviest scenes, at 720 x 1280: the bot's
// input, the world's step, the draw list, the real GL renderer, the swap, and glFinish, so the
// time is that of a finished frame (with Mesa's software rasteriser most of it is the drawing).
// Needs a display: scripts/bench runs it under xvfb-run. Each scene is reached as a player
// reaches it, by the bot playing at the fixed step (without drawing) from a data folder whose
// saved progress stands where the scene is; then the frames are timed while the game goes on.
//
//   bench_drawn_frame [--pictures=DIR] [Google Benchmark flags]
//
// --pictures writes each scene's last timed frame to DIR/<scene>.png, to see what was measured.
//
//   the salon with the largest client (the last level's) and its Target picture, as its first
//   task starts; a haircut half done; the training centre with a trainee at every station; the
//   decoration view with its price tags.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/desktop_platform.h"
#include "app/desktop/gl_renderer.h"
#include "app/player/ad_overlay.h"
#include "app/player/scene_draw.h"
#include "app/player/ui_draw.h"
#include "bench/headless_play.h"
#include "content/content_root.h"
#include "engine/services/ads_service.h"
#include "game/game_manager.h"
#include "game/main_screen.h"
#include "grooming/hair_cut.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace {

namespace dk = snip::desktop;

std::string gPictures;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// Game seconds the bot may take to reach a scene before the benchmark gives up on it.
constexpr double kReachCap = 300.0;

// The window and renderer, made once for every scene (a player's process has one of each).
struct Screen {
    std::unique_ptr<dk::DesktopPlatform> platform;
    std::unique_ptr<dk::GlRenderer> renderer;
    bool tried = false;

    bool Ready() {
        if (!tried) {
            tried = true;
            dk::PlatformOptions po;
            po.width = kWidth;
            po.height = kHeight;
            po.resizable = false;
            po.vsync = false;  // every frame as fast as it can be made
            platform = dk::DesktopPlatform::Create(po);
            if (platform) {
                dk::RendererOptions ro;
                ro.fontFolder = (snipwell::content::ContentRoot() / "fonts").string();
                renderer = dk::GlRenderer::Create(ro);
            }
        }
        return platform && renderer;
    }
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

// The game as the desktop player runs it, stepped by the bot at the fixed step.
class DrawnGame {
  public:
    explicit DrawnGame(int startScene) {
        snip::WorldOptions options;
        options.seed = snipbench::kSeed;
        world = std::make_unique<snip::World>(options);
        snipwell::content::InstallGame(*world);
        world->GetSystem<snip::SceneManager>().LoadScene(startScene);
    }
    ~DrawnGame() {
        world->SendApplicationQuit();
        world.reset();
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    void Step(bool withBot) {
        if (withBot) bot.Step(*world);
        world->Step(snipbench::kStep);
        (void)bot.Drain();
    }
    /// Steps until `reached` (true) or kReachCap game seconds pass (false).
    bool StepUntil(bool withBot, const std::function<bool(snip::World&)>& reached) {
        const double until = world->TimeSeconds() + kReachCap;
        while (world->TimeSeconds() < until) {
            Step(withBot);
            if (reached(*world)) return true;
        }
        return false;
    }
    snip::World& World() { return *world; }

  private:
    std::unique_ptr<snip::World> world;
    snipwell::content::Bot bot{snipwell::content::BotSkill::Perfect};
};

struct Scene {
    const char* name;
    int startScene;
    bool bot;
    // Saved progress of the data folder.
    std::function<void()> prepare;
    // The scene is there.
    std::function<bool(snip::World&)> reached;
    // The button tapped once it is there (empty: none), then two game seconds for the view to settle.
    const char* tap;
};

void SaveRecord(int levelIndex, double money) {
    snipbench::SaveLevelIndex(levelIndex);
    snipwell::SaveData record =
        *snip::JsonUtility::FromJson<snipwell::SaveData>(snip::PlayerPrefs::GetString("SaveData"));
    record.money = snipwell::IdleCurrency(money);
    snip::PlayerPrefs::SetString("SaveData", snip::JsonUtility::ToJson(record));
}

snip::RectTransform* ShownButton(snip::World& w, const std::string& name) {
    for (snip::Button* b : w.FindObjectsOfType<snip::Button>())
        if (b->gameObject()->name == name && b->interactable && b->isActiveAndEnabled())
            return dynamic_cast<snip::RectTransform*>(b->transform());
    return nullptr;
}

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"salon_largest_client", 0, true, [] { SaveRecord(46, 50); },
         [](snip::World&) {
             snipwell::GameManager* m = snipwell::GameManager::Instance.Get();
             return m && m->CurrentTool.Get() != nullptr;
         },
         ""},
        {"haircut_half_done", 0, true, [] { SaveRecord(0, 50); },
         [](snip::World& w) {
             const auto* cut = w.FindObjectOfType<snipwell::HairCut>();
             return cut && cut->prog >= 0.5f;
         },
         ""},
        {"training_every_station_busy", 3, false,
         [] {
             SaveRecord(4, 5000);
             // Every slot holds a station, as in the training-centre pictures of docs/PLAYING.md.
             snip::PlayerPrefs::SetString(
                 "IdleGameData",
                 R"({"EarningUpdate":{"Value":200,"Exp":0},"SpeedUpdate":{"Value":200,"Exp":0},)"
                 R"("Earning":{"Value":1,"Exp":0},"Speed":6,"IsFirstUpdate":false})");
             for (int i = 1; i <= 10; ++i) snip::PlayerPrefs::SetInt("Box_Data" + std::to_string(i), (i - 1) % 7);
         },
         // By then a trainee has reached every station.
         [](snip::World& w) { return w.TimeSeconds() >= 12.5; }, ""},
        {"decoration_with_tags", 0, false, [] { SaveRecord(5, 5000); },
         [](snip::World& w) {
             const auto* home = w.FindObjectOfType<snipwell::MainScreen>();
             return home && home->IsCanTap && ShownButton(w, "DecorateBtn") != nullptr;
         },
         "DecorateBtn"},
    };
    return scenes;
}

// One frame as the desktop player makes it: input and step, then the draw list, the renderer,
// the swap, and glFinish so the frame is done when the clock stops.
void DrawFrame(DrawnGame& game, bool withBot, snipwell::player::SceneDraw& sceneDraw,
               snipwell::player::UiDraw& uiDraw, Screen& screen) {
    game.Step(withBot);
    dk::DrawList list;
    list.barColor = {0.08f, 0.07f, 0.09f, 1.0f};
    sceneDraw.AddCameras(game.World(), list);
    uiDraw.AddCanvases(game.World(), list);
    snipwell::player::AdOverlay::AddPass(game.World().FindSystem<snip::AdsService>(), list);
    screen.renderer->Render(list, screen.platform->Screen());
    sceneDraw.Collect();
    screen.platform->Present();
    glFinish();
}

// Processor seconds of the whole process, every thread (the rasteriser's own included).
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_DrawnFrame(benchmark::State& state) {
    const Scene& scene = Scenes()[static_cast<size_t>(state.range(0))];
    state.SetLabel(scene.name);
    snipbench::QuietLog();
    Screen& screen = TheScreen();
    if (!screen.Ready()) {
        state.SkipWithError("no window with an OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    snipbench::DataDir dir(std::string("drawn-") + scene.name);
    scene.prepare();
    DrawnGame game(scene.startScene);
    if (!game.StepUntil(scene.bot, scene.reached)) {
        state.SkipWithError("the scene was not reached");
        return;
    }
    if (*scene.tap != '\0') {
        // A tap as the player's finger makes it: down on the button's centre, up a frame later.
        const snip::Vector2 at = ShownButton(game.World(), scene.tap)->ScreenRect().center();
        game.World().Scripted().Press(at);
        game.Step(false);
        game.World().Scripted().Release(at);
        const double settled = game.World().TimeSeconds() + 2.0;
        game.StepUntil(scene.bot, [settled](snip::World& w) { return w.TimeSeconds() >= settled; });
    }
    snipwell::player::SceneDraw sceneDraw(*screen.renderer);
    snipwell::player::UiDraw uiDraw(*screen.renderer, sceneDraw);
    // The first frames upload the meshes, textures and glyphs: not a steady frame.
    for (int i = 0; i < 10; ++i) DrawFrame(game, scene.bot, sceneDraw, uiDraw, screen);
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) DrawFrame(game, scene.bot, sceneDraw, uiDraw, screen);
    // Per frame, in milliseconds: what the frame costs the machine, however busy it is.
    state.counters["cpu_all_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    if (!gPictures.empty()) screen.renderer->SaveScreenshot(gPictures + "/" + scene.name + ".png");
    state.counters["width"] = kWidth;
    state.counters["height"] = kHeight;
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

// Two seconds of frames each: the scene goes on while it is timed, as a player sees it.
BENCHMARK(BM_DrawnFrame)
    ->DenseRange(0, 3)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

int main(int argc, char** argv) {
    constexpr std::string_view kPictures = "--pictures=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with(kPictures))
            gPictures = std::string(a.substr(kPictures.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
