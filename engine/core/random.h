#pragma once
// The one seedable random generator (xoshiro128**). Process-wide like a platform's uniform
// random source; the world seeds it so a seed reproduces a whole run on every platform.

#include <cstdint>

namespace snip {

class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(uint32_t seed);
    /// Uniform float in [min, max], both ends included; min when max <= min.
    static float Range(float min, float max);
    /// Uniform int in [min, max), max excluded; min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Raw 32 random bits.
    static uint32_t NextUInt();
};

}  // namespace snip
