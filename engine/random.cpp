#include "engine/random.h"

namespace tapfall {

namespace {

constexpr std::uint64_t kMultiplier = 6'364'136'223'846'793'005ULL;
constexpr std::uint64_t kIncrement = 1'442'695'040'888'963'407ULL;

// The closed float range is cut into this many equal steps.
constexpr std::uint32_t kSteps = 1U << 24;

} // namespace

void Random::seed(std::uint64_t seed) {
    // PCG's own seeding: one step from zero, add the seed, one more step.
    state_ = 0;
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

std::uint32_t Random::below(std::uint32_t bound) {
    // Multiply-and-shift, rejecting the few low products that would favour some results
    // (D. Lemire, "Fast Random Integer Generation in an Interval").
    std::uint64_t product = std::uint64_t{nextU32()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{nextU32()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32U);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(std::int64_t{minInclusive} + below(span));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (minInclusive == maxInclusive) return minInclusive;
    // k / 2^24 of the way from one end to the other. Both products are exact in double (a
    // 24-bit float times an integer below 2^25), so the sum is the only rounding and the
    // result does not depend on whether the compiler fuses multiply-adds.
    const std::uint32_t k = below(kSteps + 1);
    const double sum = static_cast<double>(minInclusive) * static_cast<double>(kSteps - k) +
                       static_cast<double>(maxInclusive) * static_cast<double>(k);
    return static_cast<float>(sum / static_cast<double>(kSteps));
}

Vec2 Random::insideUnitCircle() {
    // Rejection from the enclosing square. Keeping only points strictly inside in exact
    // arithmetic (the float squares are exact in double) leaves the float length <= 1.
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const double squared = static_cast<double>(x) * x + static_cast<double>(y) * y;
        if (squared < 1.0) return {x, y};
    }
}

} // namespace tapfall
