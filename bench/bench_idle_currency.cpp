// Money arithmetic, comparison and label text over one million value pairs whose exponents are
// spread over 0..300, as balances, prices and payouts meet across a long idle game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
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

// FNV-1a over the mantissa bits and the exponent of every amount in order. The JavaScript peer
// (bench/peer/idle_currency_peer.js) computes the same, which shows both ran on identical pairs.
std::string PairsChecksum() {
    uint64_t h = 0xCBF29CE484222325ull;
    const auto mix = [&h](uint64_t word) { h = (h ^ word) * 0x100000001B3ull; };
    for (const auto& [a, b] : Pairs()) {
        for (const IdleCurrency& c : {a, b}) {
            mix(std::bit_cast<uint64_t>(c.Value));
            mix(static_cast<uint64_t>(c.Exp));
        }
    }
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}

template <class Operation>
void RunPairs(benchmark::State& state, Operation operation) {
    const auto& pairs = Pairs();
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) benchmark::DoNotOptimize(operation(a, b));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pairs.size()));
    state.counters["pairs"] = static_cast<double>(pairs.size());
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

// The fastest repetition beside the median: on a shared machine other work only ever adds time.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_ReadPairs)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Subtract)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Multiply)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ToShortStringRound)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// --dump_text=N prints the balance label of the first N left amounts, one a line, and exits: the
// peer has the same switch, and scripts/bench compares the two outputs.
int DumpTexts(const char* count) {
    size_t n = 0;
    const char* end = count + std::strlen(count);
    const auto [ptr, error] = std::from_chars(count, end, n);
    if (error != std::errc{} || ptr != end) {
        std::fprintf(stderr, "bench_idle_currency: --dump_text needs a whole number, not \"%s\"\n", count);
        return 2;
    }
    const auto& pairs = Pairs();
    for (size_t i = 0; i < n && i < pairs.size(); ++i) {
        IdleCurrency shown = pairs[i].first;
        std::puts(shown.ToShortStringRound(true).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kDump = "--dump_text=";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(kDump)) return DumpTexts(argv[i] + kDump.size());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("pairs_checksum", PairsChecksum());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
