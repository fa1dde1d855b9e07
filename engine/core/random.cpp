#include "engine/core/random.h"

namespace snip {
namespace {

struct Xoshiro128 {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    void Seed(uint32_t seed) {
        // splitmix32 spreads a small seed over the whole state.
        uint32_t z = seed;
        for (auto& word : s) {
            z += 0x9E3779B9u;
            uint32_t x = z;
            x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
            x = (x ^ (x >> 13)) * 0xC2B2AE35u;
            word = x ^ (x >> 16);
        }
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
};

Xoshiro128& Gen() {
    static Xoshiro128 gen;
    return gen;
}

}  // namespace

void Random::InitState(uint32_t seed) { Gen().Seed(seed); }

uint32_t Random::NextUInt() { return Gen().Next(); }

float Random::value() {
    // 24 bits give every float step of [0, 1] with both ends reachable.
    return static_cast<float>(Gen().Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use and identical on every platform.
    uint64_t r = (static_cast<uint64_t>(Gen().Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

}  // namespace snip
