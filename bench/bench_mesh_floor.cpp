// The memory floor of a painted frame: every frame the hair pass reads each vertex position and
// writes the mesh's colour list back. These passes do only that (the colours written are the ones
// already there), so a real painting pass can be set against them per mesh size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace {

using snip::Color;
using snip::Mesh;
using snip::Vector3;

// Positions on a gently curved sheet and colours that vary, so neither list is a constant fill.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Color> colours;
};

MeshData MakeData(int count) {
    MeshData data;
    data.positions.reserve(static_cast<size_t>(count));
    data.colours.reserve(static_cast<size_t>(count));
    const int side = 256;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % side) * 0.01f;
        const float z = static_cast<float>(i / side) * 0.01f;
        data.positions.emplace_back(x, 0.1f * x * z, z);
        const float shade = static_cast<float>(i % 97) / 96.0f;
        data.colours.emplace_back(shade, 1.0f - shade, 0.5f, 1.0f);
    }
    return data;
}

std::shared_ptr<Mesh> MakeMesh(const MeshData& data) {
    auto mesh = Mesh::Create("floor");
    mesh->SetVertices(data.positions);
    mesh->SetColors(data.colours);
    return mesh;
}

// Reads a position as a brush test would, cheaply enough to stay at the memory floor; counting
// (rather than summing floats) keeps the loop free of a serial chain of additions.
inline int Touch(const Vector3& p) { return p.x + p.y + p.z > 1.0f ? 1 : 0; }

void SetFrameCounters(benchmark::State& state, int count) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    // Position read, colour read and colour write per vertex.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count *
                            static_cast<int64_t>(sizeof(Vector3) + 2 * sizeof(Color)));
    state.counters["vertices"] = count;
}

// Plain arrays with no Mesh in between: the lowest this pass can cost on the machine.
void BM_ColourPass_PlainArrays(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const MeshData data = MakeData(count);
    std::vector<Color> target = data.colours;
    for (auto _ : state) {
        int hits = 0;
        for (size_t i = 0; i < data.positions.size(); ++i) {
            hits += Touch(data.positions[i]);
            target[i] = data.colours[i];
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state, count);
}

// The game keeps its own colour list, reads the positions and hands the list to SetColors.
void BM_ColourPass_SetColors(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const MeshData data = MakeData(count);
    auto mesh = MakeMesh(data);
    for (auto _ : state) {
        int hits = 0;
        for (const Vector3& p : mesh->vertices()) hits += Touch(p);
        benchmark::DoNotOptimize(hits);
        if (!mesh->SetColors(data.colours)) state.SkipWithError("SetColors refused the list");
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state, count);
}

// The colours are written straight into the mesh's storage in the same loop as the reads.
void BM_ColourPass_EditColors(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const MeshData data = MakeData(count);
    auto mesh = MakeMesh(data);
    for (auto _ : state) {
        const std::vector<Vector3>& positions = mesh->vertices();
        const std::span<Color> colours = mesh->EditColors();
        int hits = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            hits += Touch(positions[i]);
            colours[i] = data.colours[i];
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state, count);
}

// The fastest repetition beside the median: on a shared machine other work only ever adds time.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// From a small hair mesh up to the largest whose colours are rewritten every frame.
void MeshSizes(benchmark::internal::Benchmark* b) {
    for (const int count : {2'500, 4'800, 9'000, 50'000}) b->Arg(count);
    b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_ColourPass_PlainArrays)->Apply(MeshSizes);
BENCHMARK(BM_ColourPass_SetColors)->Apply(MeshSizes);
BENCHMARK(BM_ColourPass_EditColors)->Apply(MeshSizes);

}  // namespace

BENCHMARK_MAIN();
