// Money arithmetic, comparison and label text over one million value pairs whose exponents are
// spread over 0..300, as balances, prices and payouts meet across a long idle game. Beside each
// operation of IdleCurrency, the same operation of a plain {double, int64} amount written here (no
// forms but the canonical one, no checks beyond what these pairs need) runs on the same pairs: the
// cost of the money type's own rules is the ratio of the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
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

// --- A plain big number: {mantissa, exponent}, always canonical (mantissa in [0.1, 1) or zero) --

struct PlainAmount {
    double m = 0.0;
    int64_t e = 0;
};

constexpr double kPlainPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

inline PlainAmount PlainNormalised(double m, int64_t e) {
    if (!(m > 0)) return {};
    while (m >= 1) {
        m /= 10;
        ++e;
    }
    while (m < 0.1) {
        m *= 10;
        --e;
    }
    return {m, e};
}

inline PlainAmount PlainAdd(const PlainAmount& a, const PlainAmount& b) {
    if (a.e == b.e) return PlainNormalised(a.m + b.m, a.e);
    const PlainAmount& big = a.e > b.e ? a : b;
    const PlainAmount& small = a.e > b.e ? b : a;
    const int64_t gap = big.e - small.e;
    if (gap > 16) return big;
    return PlainNormalised(small.m / kPlainPowers[gap] + big.m, big.e);
}

inline PlainAmount PlainSub(const PlainAmount& a, const PlainAmount& b) { return PlainAdd(a, {-b.m, b.e}); }

inline PlainAmount PlainMul(const PlainAmount& a, const PlainAmount& b) {
    return PlainNormalised(a.m * b.m, a.e + b.e);
}

inline int PlainCompare(const PlainAmount& a, const PlainAmount& b) {
    const int sa = (a.m > 0) - (a.m < 0);
    const int sb = (b.m > 0) - (b.m < 0);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    const int byMagnitude = a.e != b.e ? (a.e < b.e ? -1 : 1) : (a.m < b.m ? -1 : (a.m > b.m ? 1 : 0));
    return sa > 0 ? byMagnitude : -byMagnitude;
}

// The suffix of a display exponent: K, M, B, T, then aa, ab, ... az, ba, ... fz, then "+e" and
// the exponent.
struct PlainSuffixes {
    char text[400][8] = {};
    PlainSuffixes() {
        for (int n = 3; n < 400; n += 3) {
            char* t = text[n];
            if (n <= 12) {
                t[0] = "KMBT"[n / 3 - 1];
            } else if (n <= 15 + 6 * 78 - 3 && n >= 15) {
                t[0] = static_cast<char>('a' + (n - 15) / 78);
                t[1] = static_cast<char>('a' + (n - 15) % 78 / 3);
            } else {
                std::snprintf(t, sizeof text[n], "+e%d", n);
            }
        }
    }
};

// The balance label: whole below 1000, else the mantissa shifted to 1..999 for an exponent that is
// a multiple of three, two decimals at most (trailing zeros dropped), and the suffix. Rounded from
// the double itself (the game rounds its 15-digit decimal), so a label on a tie may differ.
std::string PlainLabel(const PlainAmount& a) {
    static const PlainSuffixes suffixes;
    if (!(a.m > 0)) return "0";
    char text[32];
    char* p = text;
    if (a.e <= 3) {
        const double whole = std::floor(a.m * kPlainPowers[a.e] + 0.5);
        p = std::to_chars(p, text + sizeof text, static_cast<int64_t>(whole)).ptr;
        return std::string(text, p);
    }
    // 999.995 and above print as 1000 of their group, as the game's label does.
    const int64_t n = (a.e - 1) / 3 * 3;
    const auto c = static_cast<int64_t>(std::floor(a.m * kPlainPowers[a.e - n + 2] + 0.5));
    p = std::to_chars(p, text + sizeof text, c / 100).ptr;
    if (const int64_t f = c % 100; f != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + f / 10);
        if (f % 10 != 0) *p++ = static_cast<char>('0' + f % 10);
    }
    const char* s = suffixes.text[n];
    while (*s) *p++ = *s++;
    return std::string(text, p);
}

PlainAmount Plain(const IdleCurrency& c) { return {c.Value, c.Exp}; }

const std::vector<std::pair<PlainAmount, PlainAmount>>& PlainPairs() {
    static const auto pairs = [] {
        std::vector<std::pair<PlainAmount, PlainAmount>> v;
        v.reserve(Pairs().size());
        for (const auto& [a, b] : Pairs()) v.emplace_back(Plain(a), Plain(b));
        return v;
    }();
    return pairs;
}

// How many of the pairs' results the plain amount gives differently from the money type, per
// operation: the two must do the same work for their times to compare.
std::string PlainDifferences() {
    size_t add = 0, sub = 0, mul = 0, cmp = 0, label = 0;
    const auto same = [](const IdleCurrency& ours, const PlainAmount& plain) {
        return std::bit_cast<uint64_t>(ours.Value) == std::bit_cast<uint64_t>(plain.m) && ours.Exp == plain.e;
    };
    const auto& plain = PlainPairs();
    for (size_t i = 0; i < Pairs().size(); ++i) {
        const auto& [a, b] = Pairs()[i];
        const auto& [pa, pb] = plain[i];
        add += same(a + b, PlainAdd(pa, pb)) ? 0 : 1;
        sub += same(a - b, PlainSub(pa, pb)) ? 0 : 1;
        mul += same(a * b, PlainMul(pa, pb)) ? 0 : 1;
        cmp += IdleCurrency::Compare(a, b) == PlainCompare(pa, pb) ? 0 : 1;
        IdleCurrency shown = a;
        label += shown.ToShortStringRound(true) == PlainLabel(pa) ? 0 : 1;
    }
    char text[128];
    std::snprintf(text, sizeof text, "add %zu, sub %zu, mul %zu, cmp %zu, label %zu", add, sub, mul, cmp, label);
    return text;
}

template <class Operation>
void RunPlainPairs(benchmark::State& state, Operation operation) {
    const auto& pairs = PlainPairs();
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) benchmark::DoNotOptimize(operation(a, b));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pairs.size()));
    state.counters["pairs"] = static_cast<double>(pairs.size());
}

void BM_Plain_ReadPairs(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount& b) { return a.m + b.m; });
}
void BM_Plain_Add(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount& b) { return PlainAdd(a, b); });
}
void BM_Plain_Subtract(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount& b) { return PlainSub(a, b); });
}
void BM_Plain_Multiply(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount& b) { return PlainMul(a, b); });
}
void BM_Plain_Compare(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount& b) { return PlainCompare(a, b); });
}
void BM_Plain_ToShortStringRound(benchmark::State& state) {
    RunPlainPairs(state, [](const PlainAmount& a, const PlainAmount&) { return PlainLabel(a); });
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
BENCHMARK(BM_Plain_ReadPairs)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Plain_Add)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Plain_Subtract)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Plain_Multiply)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Plain_Compare)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Plain_ToShortStringRound)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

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
    benchmark::AddCustomContext("plain_differences", PlainDifferences());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
