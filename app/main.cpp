// snipwell: for now the engine's demo scene, run headless at a fixed step.
#include <cstdio>
#include <cstdlib>
#include <string>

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
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    snip::World world;
    snip::GameObject* cube = world.CreateGameObject("Cube");
    cube->AddComponent<Spinner>();
    world.AdvanceSeconds(seconds);
    return 0;
}
