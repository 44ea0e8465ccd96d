#pragma once
// The game's random numbers: one generator with a settable seed, so that a run can be replayed.
// Every result is a fixed function of the seed and the calls made, identical on every platform,
// compiler and standard library. The generator is PCG32 (64-bit LCG state, XSH-RR output, the
// default PCG increment); the mappings to ranges are our own and use no std:: distributions.

#include "engine/math.h"

#include <cstdint>

namespace tapfall {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { this->seed(seed); }

    // Restarts the sequence: the same seed always gives the same draws from here on.
    void seed(std::uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    // Unbiased, and safe for the whole int range (INT_MIN, INT_MAX).
    int range(int minInclusive, int maxExclusive);

    // Uniform on the closed range: both ends can come up. minInclusive when the two are equal;
    // with the bounds reversed, a value between them. Bounds must be finite. The draw is one of
    // 2^24 + 1 evenly spaced points from one end to the other, rounded to float.
    float range(float minInclusive, float maxInclusive);

    // Uniform in [0, 1], both ends included; the same as range(0.0f, 1.0f).
    float value() { return range(0.0f, 1.0f); }

    // Uniform over the unit disc; the length of the result is at most 1.
    Vec2 insideUnitCircle();

    // The raw 32-bit output.
    std::uint32_t nextU32();

private:
    // Uniform in [0, bound) for bound >= 1, without modulo bias.
    std::uint32_t below(std::uint32_t bound);

    std::uint64_t state_ = 0;
};

} // namespace tapfall
