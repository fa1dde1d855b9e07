// Money arithmetic, comparison and label text over one million value pairs whose exponents are
// spread over 0..300, as balances, prices and payouts meet across a long idle game.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idle/idle_currency.h"

namespace {

using snipwell::IdleCurrency;

constexpr size_t kPairs = 1'000'000;
constexpr int kHighestExp = 300;

// splitmix64: a fixed seed gives the same pairs on every run and machine.
struct SplitMix64 {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1) with 53 random bits.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

// Canonical amounts: mantissa in [0.1, 1), exponent uniform in 0..300.
const std::vector<std::pair<IdleCurrency, IdleCurrency>>& Pairs() {
    static const auto pairs = [] {
        SplitMix64 random{20240601};
        auto amount = [&random] {
            const double mantissa = 0.1 + 0.9 * random.Unit();
            const auto exp = static_cast<int32_t>(random.Next() % (kHighestExp + 1));
            return IdleCurrency(mantissa, exp);
        };
        std::vector<std::pair<IdleCurrency, IdleCurrency>> v;
        v.reserve(kPairs);
        for (size_t i = 0; i < kPairs; ++i) {
            IdleCurrency a = amount();
            IdleCurrency b = amount();
            v.emplace_back(a, b);
        }
        return v;
    }();
    return pairs;
}

template <class Operation>
void RunPairs(benchmark::State& state, Operation operation) {
    const auto& pairs = Pairs();
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) benchmark::DoNotOptimize(operation(a, b));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pairs.size()));
}

// What streaming the 32 MB of pairs costs by itself: the floor under the figures below.
void BM_ReadPairs(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency& b) { return a.Value + b.Value; });
}
void BM_Add(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency& b) { return a + b; });
}
void BM_Subtract(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency& b) { return a - b; });
}
void BM_Multiply(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency& b) { return a * b; });
}
void BM_Compare(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency& b) { return IdleCurrency::Compare(a, b); });
}
// The balance label's call; each value is copied first so every round formats from canonical form.
void BM_ToShortStringRound(benchmark::State& state) {
    RunPairs(state, [](const IdleCurrency& a, const IdleCurrency&) {
        IdleCurrency shown = a;
        return shown.ToShortStringRound(true);
    });
}

BENCHMARK(BM_ReadPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subtract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToShortStringRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
