// snipwell: for now the engine's demo scene, run headless at a fixed step.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/runner_options.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// Spins a cube-shaped object and reports once a second, to show the frame loop running.
class Spinner final : public snip::Behaviour {
public:
    void Update() override { transform()->Rotate(snip::Vector3(0, 90.0f * snip::Time::deltaTime(), 0)); }
    void Start() override { StartRoutine(IeReport()); }

private:
    snip::Routine IeReport() {
        for (;;) {
            co_await snip::Wait(1.0f);
            std::printf("t=%.2f s frame=%lld yaw=%.1f\n", snip::Time::time(),
                        static_cast<long long>(snip::Time::frameCount()), transform()->eulerAngles().y);
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    const auto& o = parsed.options;
    double seconds = o.seconds.value_or(3.0);
    snip::WorldOptions wo;
    wo.seed = o.seed;
    snip::World world(wo);
    snip::GameObject* cube = world.CreateGameObject("Cube");
    cube->AddComponent<Spinner>();
    world.AdvanceSeconds(seconds);
    return 0;
}
