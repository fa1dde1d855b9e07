// snipwell: the desktop player, or with --headless the fixed-step runner.
#include <cstdio>
#include <string>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#ifdef SNIPWELL_DESKTOP
#include "app/player/desktop_player.h"
#endif
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"

namespace {

// Until the game's scenes exist, every build index shows a turning object that reports its yaw.
class Spinner final : public snip::Behaviour {
public:
    void Update() override { transform()->Rotate(snip::Vector3(0, 90.0f * snip::Time::deltaTime(), 0)); }
};

snipwell::app::GameHooks DemoHooks() {
    snipwell::app::GameHooks hooks;
    hooks.install = [](snip::World& world) {
        auto& scenes = world.GetSystem<snip::SceneManager>();
        for (int i = 0; i < 4; ++i)
            scenes.Register(i, "demo" + std::to_string(i), [](snip::World& w, snip::Scene&) {
                w.CreateGameObject("Cube")->AddComponent<Spinner>();
            });
    };
    hooks.progressLine = [](snip::World& world) {
        snip::GameObject* cube = world.Find("Cube");
        char buf[64];
        std::snprintf(buf, sizeof buf, "yaw=%.1f", cube ? cube->transform()->eulerAngles().y : 0.0f);
        return std::string(buf);
    };
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    snipwell::app::RunnerOptions options = parsed.options;
    if (!snipwell::app::PrepareRun(options)) return 2;
#ifdef SNIPWELL_DESKTOP
    if (!options.headless) return snipwell::player::RunDesktop(options, DemoHooks());
#endif
    return snipwell::app::RunHeadless(options, DemoHooks());
}
