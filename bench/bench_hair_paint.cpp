// A painted frame of each hair task against a plain copy of the same colour list, measured in the
// same run: the haircut (slice, inside test, alpha change, write-back, progress), the foam of the
// shampoo and the hair colour (slice, recolour, write-back, red-channel coverage). The copy is the
// bare write-back of the whole list, what a frame would cost if it did nothing else; a second
// comparison reads every vertex position and hands the whole list to SetColors, the frame as it
// once was without its own work. Meshes are the game's densities (2,500, 4,800, 9,000) and a
// large 50,000.
//
// The tool's box covers half the sheet, so a slice is half inside; the haircut takes no alpha
// (CuttingRatio 0) and the colours repeat, so every frame does the same full work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/client.h"
#include "game/game_manager.h"
#include "grooming/hair_color.h"
#include "grooming/hair_cut.h"
#include "grooming/hair_shampoo.h"
#include "grooming/hair_task_ui.h"
#include "grooming/tool.h"

namespace {

using snip::Color;
using snip::Vector3;

constexpr int kSide = 256;

std::shared_ptr<snip::Mesh> Sheet(int count) {
    std::vector<Vector3> positions;
    std::vector<Color> colours;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % kSide) * 0.01f;
        const float z = static_cast<float>(i / kSide) * 0.01f;
        positions.emplace_back(x, 0.1f * x * z, z);
        colours.emplace_back(0.3f, 0.2f, 0.1f, 1.0f);
    }
    auto mesh = snip::Mesh::Create("sheet");
    mesh->SetVertices(positions);
    mesh->SetColors(colours);
    return mesh;
}

/// The screens of a stage: progress goes nowhere, so only the painting is measured.
class QuietScreens final : public snipwell::HairTaskUi {
  public:
    void Progress(float) override {}
};

/// A world with the game manager's lengths, a client, a tool whose box covers half the sheet,
/// and a hair of `count` vertices carrying T, started and bound.
template <typename T>
struct Stage {
    explicit Stage(int count) {
        snip::Log::SetConsoleLevel(snip::LogLevel::Warning);
        world = std::make_unique<snip::World>();
        world->Services().Set<snipwell::HairTaskUi>(std::make_shared<QuietScreens>());
        world->BeginBuild();
        auto* m = world->CreateGameObject("GameManager")->AddComponent<snipwell::GameManager>();
        m->SetEnabled(false);
        snip::GameObject* root = world->CreateGameObject("Client");
        auto* c = root->AddComponent<snipwell::Client>();
        c->SetEnabled(false);
        c->CuttingRatio = 0.0f;
        snip::GameObject* toolObject = world->CreateGameObject("Tool");
        tool = toolObject->AddComponent<snipwell::Tool>();
        tool->SetEnabled(false);
        snip::GameObject* head = world->CreateGameObject("Detect", toolObject->transform());
        auto box = snip::Mesh::Create("box");
        box->SetVertices(std::vector<Vector3>{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        head->AddComponent<snip::MeshFilter>()->SetSharedMesh(box);
        tool->DetectMesh = head->AddComponent<snip::MeshRenderer>();
        // x below the middle of the sheet's columns, every row.
        head->transform()->SetPosition({0.64f, 0.0f, 50.0f});
        head->transform()->SetLocalScale({1.28f, 100.0f, 100.0f});
        m->CurrentTool = tool;
        snip::GameObject* hair = world->CreateGameObject("Hair", root->transform());
        mesh = Sheet(count);
        hair->AddComponent<snip::MeshFilter>()->SetMesh(mesh);
        part = hair->AddComponent<T>();
        world->EndBuild();
        world->Step(1.0f / 60.0f);
        part->SetTool();
    }
    std::unique_ptr<snip::World> world;
    snipwell::Tool* tool = nullptr;
    std::shared_ptr<snip::Mesh> mesh;
    T* part = nullptr;
};

void Counters(benchmark::State& state, int count) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["vertices"] = count;
}

inline int Touch(const Vector3& p) {
    return p.x + p.y + p.z > 1.0f ? 1 : 0;
}

// Every position read and the whole colour list handed to the mesh.
void BM_ReadPositionsAndSetColors(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto mesh = Sheet(count);
    std::vector<Color> colours = mesh->colors();
    for (auto _ : state) {
        int hits = 0;
        for (const Vector3& p : mesh->vertices()) hits += Touch(p);
        benchmark::DoNotOptimize(hits);
        mesh->SetColors(colours);
        benchmark::ClobberMemory();
    }
    Counters(state, count);
}

// The floor: a plain copy of the same colour list into a second list, the bare write-back.
void BM_ColourCopy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto mesh = Sheet(count);
    const std::vector<Color> source = mesh->colors();
    std::vector<Color> target(source.size());
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), target.begin());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    Counters(state, count);
}

void BM_HairCutFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Stage<snipwell::HairCut> stage(count);
    for (auto _ : state) {
        stage.part->PaintVerts();
        benchmark::ClobberMemory();
    }
    Counters(state, count);
}

void BM_ShampooFoamFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Stage<snipwell::HairShampoo> stage(count);
    stage.part->currentColor = {0.9f, 0.9f, 1.0f, 1.0f};
    for (auto _ : state) {
        stage.part->PaintVerts();
        benchmark::ClobberMemory();
    }
    if (stage.part->IsRubDone) state.SkipWithError("the lather ended during the benchmark");
    Counters(state, count);
}

void BM_HairColourFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Stage<snipwell::HairColor> stage(count);
    stage.part->paintColor = {0.9f, 0.3f, 0.6f, 1.0f};
    for (auto _ : state) {
        stage.part->PaintVerts();
        benchmark::ClobberMemory();
    }
    Counters(state, count);
}

double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void MeshSizes(benchmark::internal::Benchmark* b) {
    for (const int count : {2'500, 4'800, 9'000, 50'000}) b->Arg(count);
    b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_ColourCopy)->Apply(MeshSizes);
BENCHMARK(BM_ReadPositionsAndSetColors)->Apply(MeshSizes);
BENCHMARK(BM_HairCutFrame)->Apply(MeshSizes);
BENCHMARK(BM_ShampooFoamFrame)->Apply(MeshSizes);
BENCHMARK(BM_HairColourFrame)->Apply(MeshSizes);

}  // namespace

BENCHMARK_MAIN();
