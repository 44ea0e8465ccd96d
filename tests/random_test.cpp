/*
 * Pins down a seeded generator both exactly and statistically. Fixed outputs and reseeding checks
 * cover the raw 32-bit sequence, and the later tests cover the mappings built on it: integer
 * ranges, float ranges, the unit interval and the unit disc. Each test seeds its own generator, so
 * the statistical checks give the same result on every run and their tolerances cannot fail by
 * chance from one run to the next. A changed generator or mapping can still move the counts, so
 * the tolerances leave several standard deviations of room.
 */
#include "engine/random.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

namespace tapfall {
namespace {

// Takes the generator by reference and advances it, so a second call continues the sequence
// instead of repeating it.
std::vector<std::uint32_t> draws(Random& random, int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.nextU32());
    return out;
}

// Fixed outputs for seed 1. Saved replays depend on these: if this test fails, the generator
// or a mapping has changed and old replays will no longer play back the same.
TEST(RandomSequence, GoldenValuesForSeedOne) {
    {
        Random random(1);
        const std::vector<std::uint32_t> expected = {0x54352d7f, 0x6ac20236, 0x0768dd4c,
                                                     0x75560a43, 0x4065d452, 0x99b2e260,
                                                     0x7d63c9e5, 0x489b1d36};
        EXPECT_EQ(draws(random, 8), expected);
    }
    {
        // A fresh generator makes these results line up with the raw values above. Each is the raw
        // value times 100, divided by 2^32 and rounded down: 0x54352d7f is about 0.329 of 2^32,
        // which gives 32.
        Random random(1);
        std::vector<int> got;
        for (int i = 0; i < 8; ++i)
            got.push_back(random.range(0, 100));
        EXPECT_EQ(got, (std::vector<int>{32, 41, 2, 45, 25, 60, 48, 28}));
    }
    {
        Random random(1);
        // The step is 2^-24, and the factors are the top 24 bits of the raw values: 0x54352d is
        // 5,518,637. Such products are exact in a float, so the comparison needs no tolerance.
        constexpr float kStep = 1.0f / 16'777'216.0f;
        const std::vector<float> expected = {5'518'637 * kStep, 6'996'482 * kStep, 485'597 * kStep,
                                             7'689'738 * kStep};
        std::vector<float> got;
        for (int i = 0; i < 4; ++i)
            got.push_back(random.value());
        EXPECT_EQ(got, expected);
    }
}

TEST(RandomSequence, DefaultSeedIsOne) {
    Random byDefault;
    Random one(1);
    EXPECT_EQ(draws(byDefault, 16), draws(one, 16));
}

TEST(RandomSequence, SeedDecidesTheSequence) {
    Random a(12'345);
    Random b(12'345);
    Random c(12'346);
    const auto first = draws(a, 64);
    EXPECT_EQ(first, draws(b, 64));
    EXPECT_NE(first, draws(c, 64));

    // Reseeding, even after mixed draws, starts the same sequence over.
    a.range(0, 7);
    a.range(-2.0f, 3.0f);
    a.insideUnitCircle();
    // Must discard whatever the mixed draws above left behind, however many raw values they used.
    a.seed(12'345);
    EXPECT_EQ(draws(a, 64), first);

    // Seeds differing only in the high bits give different sequences too.
    Random high(std::uint64_t{1} << 63);
    // A generator that kept only the low 32 bits of its seed would see 2^63 as 0 and fail here.
    Random zero(0);
    EXPECT_NE(draws(high, 8), draws(zero, 8));
}

TEST(RandomInt, StaysInsideTheHalfOpenRange) {
    const struct {
        int min, max;
    } cases[] = {
        {0, 1},
        {0, 2},
        {0, 10},
        {-10, -3},
        {-5, 5},
        {INT_MIN, INT_MAX},
        {INT_MIN, 0},
        {0, INT_MAX},
        {INT_MIN, INT_MIN + 1},
        {INT_MAX - 1, INT_MAX},
        {INT_MIN, INT_MIN + 3},
        {INT_MAX - 3, INT_MAX},
    };
    Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2'000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Widened first because INT_MAX - INT_MIN does not fit in an int. With spans up to 10,
        // 2,000 draws are ample to hit every value; the other spans here are near 2^31 or more,
        // where repeats are rare and nearly all draws must differ.
        const std::int64_t span = std::int64_t{c.max} - c.min;
        if (span <= 10)
            EXPECT_EQ(static_cast<std::int64_t>(seen.size()), span);
        else
            EXPECT_GT(seen.size(), 1'900u);
    }
}

// The integer overload does not swap reversed bounds: (5, -5) gives 5. The float overload, tested
// further down, draws between them.
TEST(RandomInt, EmptyOrReversedRangeGivesTheMinimum) {
    const struct {
        int min, max;
    } cases[] = {{5, 5}, {5, -5}, {0, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    Random random;
    for (const auto& c : cases)
        EXPECT_EQ(random.range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

// A span of 3 * 2^30 is where taking the raw 32 bits modulo the span goes most wrong: the
// lowest third would come up half the time.
TEST(RandomInt, LargeSpansAreUnbiased) {
    Random random(99);
    // The range is [INT_MIN, 2^30), cut at -2^30 and 0 into three parts of 2^30 values each. A
    // plain modulo would give shares of 1/2, 1/4 and 1/4, far outside the tolerance of 0.015.
    const int top = 1 << 30; // INT_MIN + 3 * 2^30
    const int thirds[] = {INT_MIN, INT_MIN + top, 0};
    int counts[3] = {0, 0, 0};
    constexpr int kDraws = 60'000;
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.range(INT_MIN, top);
        ASSERT_LT(v, top);
        counts[v >= thirds[2] ? 2 : v >= thirds[1] ? 1 : 0]++;
    }
    for (const int count : counts)
        EXPECT_NEAR(static_cast<double>(count) / kDraws, 1.0 / 3.0, 0.015);
}

// Each side is expected 10,000 times, give or take 500. One standard deviation is about 91, so
// only a real bias should exceed that.
TEST(RandomInt, SmallSpansAreEvenlySpread) {
    Random random(3);
    constexpr int kSides = 6;
    constexpr int kDraws = 60'000;
    int counts[kSides] = {};
    for (int i = 0; i < kDraws; ++i)
        counts[random.range(1, kSides + 1) - 1]++;
    for (const int count : counts)
        EXPECT_NEAR(count, kDraws / kSides, kDraws / kSides / 20);
}

// The narrow ranges test rounding at the ends: 1e6 and 1e6 + 0.0625 are neighbouring floats, so
// nothing lies between them. In the widest range max - min overflows to infinity, so a mapping
// that computes it in float would fail these checks.
TEST(RandomFloat, StaysInsideTheClosedRange) {
    const struct {
        float min, max;
    } cases[] = {
        {0.0f, 1.0f},
        {-3.5f, 2.0f},
        {0.1f, 0.7f},
        {1e-3f, 1.0001e-3f},
        {1e6f, 1e6f + 0.0625f},
        {-1e30f, 1e30f},
        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {std::numeric_limits<float>::max() / 2, std::numeric_limits<float>::max()},
    };
    Random random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        for (int i = 0; i < 5'000; ++i) {
            const float v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
        }
    }
}

TEST(RandomFloat, EqualAndReversedBounds) {
    Random random(5);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.range(-0.75f, -0.75f), -0.75f);
    double sum = 0;
    constexpr int kDraws = 20'000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.range(5.0f, -5.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
        sum += v;
    }
    // A mean near 0 shows that reversed bounds still cover the whole interval; returning the first
    // argument, as the integer overload does, would give 5.
    EXPECT_NEAR(sum / kDraws, 0.0, 0.1);
}

TEST(RandomFloat, ValueIsUniformOnZeroToOne) {
    Random random(21);
    constexpr int kDraws = 100'000;
    constexpr int kBins = 10;
    int bins[kBins] = {};
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // The closed range admits 1.0, which would index one past the last bin, so it is counted
        // in that bin.
        bins[v >= 1.0f ? kBins - 1 : static_cast<int>(v * kBins)]++;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    for (const int count : bins)
        EXPECT_NEAR(count, kDraws / kBins, kDraws / kBins / 20);
}

// Squared length tests the spread along the radius, while the means and quadrant counts test that
// no direction is favoured.
TEST(RandomCircle, UniformInsideTheUnitDisc) {
    Random random(42);
    constexpr int kDraws = 100'000;
    double sumSquaredLength = 0, sumX = 0, sumY = 0;
    int quadrants[4] = {};
    for (int i = 0; i < kDraws; ++i) {
        const Vec2 p = random.insideUnitCircle();
        ASSERT_LE(p.length(), 1.0f) << p.x << ", " << p.y;
        sumSquaredLength += static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y;
        sumX += p.x;
        sumY += p.y;
        // Bit 0 is set for negative x and bit 1 for negative y, so (-0.2, -0.3) counts in quadrant
        // 3.
        quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)]++;
    }
    // For a uniform disc the mean squared length is 1/2 (a uniform radius would give 1/3).
    EXPECT_NEAR(sumSquaredLength / kDraws, 0.5, 0.01);
    EXPECT_NEAR(sumX / kDraws, 0.0, 0.01);
    EXPECT_NEAR(sumY / kDraws, 0.0, 0.01);
    for (const int count : quadrants)
        EXPECT_NEAR(count, kDraws / 4, kDraws / 4 / 20);
}

} // namespace
} // namespace tapfall
