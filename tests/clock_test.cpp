/*
 * Checks the conversions between calendar dates, their text form and 64-bit tick counts, then the
 * Clock that counts in those ticks. A table of known pairs fixes the scale, ten million ticks to
 * the second from the start of year 1, and later cases lean on ticksFromDateTime to state what
 * they expect. The Clock cases share no state: each builds its own, which follows the machine's
 * local time until set() pins it and from then on moves by advance() or another set(). Outside the
 * case that reads the machine, ticks are compared exactly, so an error of one tick fails.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace tapfall {
namespace {

// One moment in both forms. Each row must convert both ways, so its time may not hold a fraction
// of a second, which DateTime has no field for.
struct KnownTick {
    DateTime dateTime;
    std::int64_t ticks;
};

// Values as .NET's DateTime.Ticks reports them.
const KnownTick kKnownTicks[] = {
    {{1, 1, 1, 0, 0, 0}, 0},
    {{1, 1, 1, 0, 0, 1}, 10'000'000},
    {{1, 1, 2, 0, 0, 0}, 864'000'000'000},
    {{1600, 3, 1, 0, 0, 0}, 504'646'848'000'000'000},
    {{1900, 3, 1, 0, 0, 0}, 599'317'056'000'000'000},
    {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000},
    {{2000, 1, 1, 0, 0, 0}, 630'822'816'000'000'000},
    {{2024, 2, 29, 0, 0, 0}, 638'447'616'000'000'000},
    {{2026, 12, 23, 0, 0, 0}, 639'335'808'000'000'000},
    {{2026, 12, 23, 13, 45, 7}, 639'336'303'070'000'000},
    {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000},
};

TEST(ClockTicks, KnownValuesBothWays) {
    for (const auto& [dateTime, ticks] : kKnownTicks) {
        SCOPED_TRACE(formatDateTime(dateTime));
        EXPECT_EQ(ticksFromDateTime(dateTime), ticks);
        EXPECT_EQ(dateTimeFromTicks(ticks), dateTime);
    }
}

// The tick just before a second starts must still read as the second before it. Rounding to
// nearest would already fail the first row, where 9,999,999 ticks past midnight must stay at
// 00:00:00. The negative rows tell flooring from plain integer division, which cuts towards zero
// and would turn -1 into the first second of year 1.
TEST(ClockTicks, FromTicksFloorsToTheSecond) {
    const std::int64_t y2k = 630'822'816'000'000'000;
    const struct {
        std::int64_t ticks;
        DateTime expected;
    } cases[] = {
        {y2k + kTicksPerSecond - 1, {2000, 1, 1, 0, 0, 0}},
        {y2k + kTicksPerSecond, {2000, 1, 1, 0, 0, 1}},
        {y2k - 1, {1999, 12, 31, 23, 59, 59}},
        {y2k + kTicksPerDay - 1, {2000, 1, 1, 23, 59, 59}},
        // Before year 1 the calendar runs on backwards rather than wrapping.
        {-1, {0, 12, 31, 23, 59, 59}},
        {-kTicksPerDay, {0, 12, 31, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(dateTimeFromTicks(c.ticks), c.expected);
    }
}

TEST(ClockTicks, FromTicksIsDefinedAtTheExtremes) {
    // Only checks that nothing overflows (the sanitizer build would stop here).
    const DateTime lowest = dateTimeFromTicks(std::numeric_limits<std::int64_t>::min());
    const DateTime highest = dateTimeFromTicks(std::numeric_limits<std::int64_t>::max());
    // The largest 64-bit count is about 10.7 million days, or some 29,200 years either side of
    // year 1, so these bounds also show that the year has not wrapped.
    EXPECT_LT(lowest.year, -29'000);
    EXPECT_GT(highest.year, 29'000);
}

// Walks every day from 0001-01-01 to 9999-12-31: each day is one day of ticks after the last,
// comes back from its ticks unchanged, and follows the last in the calendar.
TEST(ClockTicks, EveryDayOfEveryYearRoundTrips) {
    const std::int64_t lastDay = ticksFromDateTime({9999, 12, 31, 0, 0, 0}) / kTicksPerDay;
    // The empty value is not compared with anything: the calendar check below skips day 0, and the
    // end of the loop fills this in.
    DateTime previous{};
    int leapDays = 0;
    int leapDaysFrom1601To2400 = 0;
    for (std::int64_t day = 0; day <= lastDay; ++day) {
        // A different time of day each time, so that every second of the day gets a turn.
        const std::int64_t secondOfDay = (day * 7'919) % 86'400;
        // 7,919 shares no factor with 86,400, so any 86,400 days in a row use each second once.
        // Day 1, for example, gets second 7,919, which is 02:11:59.
        const std::int64_t ticks = day * kTicksPerDay + secondOfDay * kTicksPerSecond;
        const DateTime dt = dateTimeFromTicks(ticks);
        // ASSERT rather than EXPECT: one wrong rule would otherwise report a failure for a large
        // share of over three million days.
        ASSERT_TRUE(isValidDateTime(dt)) << formatDateTime(dt);
        ASSERT_EQ(ticksFromDateTime(dt), ticks) << formatDateTime(dt);
        // The round trip alone would also pass if both conversions shared the same mistake in the
        // time fields, so these are checked against the second that went in.
        ASSERT_EQ(dt.hour * 3'600 + dt.minute * 60 + dt.second, secondOfDay);
        if (day > 0) {
            const bool nextInMonth = dt.year == previous.year && dt.month == previous.month &&
                                     dt.day == previous.day + 1;
            // A new month has to start on day 1, and a new year has to follow 31 December
            // directly.
            const bool nextMonth =
                dt.day == 1 && ((dt.year == previous.year && dt.month == previous.month + 1) ||
                                (dt.year == previous.year + 1 && dt.month == 1 &&
                                 previous.month == 12 && previous.day == 31));
            ASSERT_TRUE(nextInMonth || nextMonth)
                << formatDateTime(previous) << " then " << formatDateTime(dt);
        }
        if (dt.month == 2 && dt.day == 29) {
            ++leapDays;
            if (dt.year >= 1601 && dt.year <= 2400) ++leapDaysFrom1601To2400;
        }
        previous = dt;
    }
    EXPECT_EQ(formatDateTime(previous).substr(0, 10), "9999-12-31");
    // Up to 9999 there are 2,499 multiples of 4, less 99 centuries, plus 24 multiples of 400:
    // 2,424.
    EXPECT_EQ(leapDays, 2'424);
    // Two whole 400-year cycles of 97 leap days each: 200 multiples of 4, less 8 centuries, plus
    // 2000 and 2400.
    EXPECT_EQ(leapDaysFrom1601To2400, 194);
}

TEST(ClockText, ParsesAndFormatsTheSameForm) {
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0}},
        {"2026-12-23 13:45:07", {2026, 12, 23, 13, 45, 7}},
        {"2024-02-29 23:59:59", {2024, 2, 29, 23, 59, 59}},
        {"2000-02-29 12:00:00", {2000, 2, 29, 12, 0, 0}},
        {"2025-04-30 08:05:09", {2025, 4, 30, 8, 5, 9}},
        {"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
        // Formatting has to give back the very text that was parsed, so both directions agree on
        // padding and separators.
        EXPECT_EQ(formatDateTime(*parsed), c.text);
    }
}

TEST(ClockText, RejectsAnythingButAValidExactForm) {
    // Most rows break one rule of an otherwise good text: a range, a field width, a separator or
    // something extra at an end. The signed rows keep the full length of 19, so a number reader
    // that accepts a sign would let them through. The last row has a zero byte for the space; its
    // length is given because a plain C string would end there, and its literal is split so that
    // the digits after \0 do not join the escape.
    const std::string_view rejected[] = {
        "",
        "2026-02-29 00:00:00", // not a leap year
        "1900-02-29 00:00:00", // centuries are not, unless divisible by 400
        "2026-04-31 00:00:00",
        "2026-13-01 00:00:00",
        "2026-00-10 00:00:00",
        "2026-01-00 00:00:00",
        "2026-01-32 00:00:00",
        "0000-01-01 00:00:00",
        "2026-1-01 00:00:00",
        "2026-01-1 00:00:00",
        "26-01-01 00:00:00",
        "2026-01-01 24:00:00",
        "2026-01-01 23:60:00",
        "2026-01-01 23:59:60",
        "2026-01-01 1:00:00",
        "2026-01-01 00:00:00 ",
        " 2026-01-01 00:00:00",
        "2026-01-01 00:00:00Z",
        "2026-01-01 00:00:00.5",
        "2026-01-01T00:00:00",
        "2026/01/01 00:00:00",
        "2026-01-01 00-00-00",
        "2026-01-01",
        "+026-01-01 00:00:00",
        "2026-+1-01 00:00:00",
        "2026-01-01 -1:00:00",
        "2026-01-01 0a:00:00",
        std::string_view("2026-01-01\0"
                         "00:00:00",
                         19),
    };
    for (const auto text : rejected) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(parseDateTime(text).has_value());
    }
}

TEST(ClockText, FormatPadsEveryField) {
    EXPECT_EQ(formatDateTime({7, 3, 4, 5, 6, 8}), "0007-03-04 05:06:08");
}

// The result is floored to a whole day, below zero as well: tick -1 belongs to the day that starts
// at -kTicksPerDay, where division that cuts towards zero would give 0.
TEST(ClockMidnight, StartOfTheDayHoldingTheTick) {
    const std::int64_t day = ticksFromDateTime({2024, 2, 29, 0, 0, 0});
    const struct {
        std::int64_t ticks;
        std::int64_t expected;
    } cases[] = {
        {day, day},
        {day + 1, day},
        {ticksFromDateTime({2024, 2, 29, 12, 30, 0}), day},
        {day + kTicksPerDay - 1, day},
        {day + kTicksPerDay, day + kTicksPerDay},
        {day - 1, day - kTicksPerDay},
        {0, 0},
        {kTicksPerDay - 1, 0},
        {-1, -kTicksPerDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(midnightOf(c.ticks), c.expected);
    }
}

TEST(ClockSource, FollowsTheMachineLocalTimeUntilSet) {
    Clock clock;
    EXPECT_FALSE(clock.isSet());

    // The same clock the game reads: std::time() may lag it by a coarse tick.
    auto machineSeconds = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    // The reading is taken between two looks at the machine's clock, so the test holds even if a
    // second ticks over in the middle.
    const std::time_t before = machineSeconds();
    const std::int64_t reading = clock.now();
    const std::time_t after = machineSeconds();
    std::tm local{};
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    // tm_sec may be 60 in a leap second, which is not a valid second for the conversion, hence the
    // cap at 59. tm counts years from 1900 and months from 0.
    const std::int64_t expectedLow =
        ticksFromDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec});
    // One second more than the time that passed, because both looks are cut to whole seconds: if
    // they fall in the same second, the reading may be anywhere within it.
    const std::int64_t expectedHigh =
        expectedLow + (static_cast<std::int64_t>(after - before) + 1) * kTicksPerSecond;
    EXPECT_GE(reading, expectedLow);
    EXPECT_LT(reading, expectedHigh);
    EXPECT_EQ(clock.today() % kTicksPerDay, 0);

    // Advancing an unset clock does nothing: it still reads the machine.
    clock.advance(10.0 * 86'400);
    EXPECT_FALSE(clock.isSet());
    // A minute of slack covers a slow run, yet is far less than the ten days an applied advance
    // would have added.
    EXPECT_LT(clock.now(), expectedHigh + 60 * kTicksPerSecond);
}

TEST(ClockSource, SetPinsTheReading) {
    Clock clock;
    // The extra 1,234 ticks lie below one second, so they show that set() keeps the exact tick
    // while today() still drops back to midnight.
    const std::int64_t pinned = ticksFromDateTime({2026, 12, 23, 13, 45, 7}) + 1'234;
    clock.set(pinned);
    EXPECT_TRUE(clock.isSet());
    EXPECT_EQ(clock.now(), pinned);
    EXPECT_EQ(clock.now(), pinned);
    EXPECT_EQ(clock.today(), ticksFromDateTime({2026, 12, 23, 0, 0, 0}));
}

// A sixtieth of a second is 166,666.67 ticks. Cutting each step to whole ticks would lose 40 ticks
// in 60 steps, and rounding each would gain 20, so the fraction has to be carried from step to
// step. Over the hour of the second row, rounding would be 72,000 ticks off. The negative row
// shows that time may also be stepped back.
TEST(ClockSource, FrameStepsAddUpWithoutDrift) {
    const struct {
        double step;
        int count;
        std::int64_t expectedTicks;
    } cases[] = {
        {1.0 / 60.0, 60, kTicksPerSecond},
        {1.0 / 60.0, 3'600 * 60, 3'600 * kTicksPerSecond},
        {1.0 / 30.0, 90, 3 * kTicksPerSecond},
        {0.1, 10, kTicksPerSecond},
        {1.0 / 3.0, 3, kTicksPerSecond},
        {0.25, 4 * 86'400, kTicksPerDay},
        {1e-7, 1, 1},
        {-0.5, 2, -kTicksPerSecond},
    };
    const std::int64_t base = ticksFromDateTime({2025, 12, 31, 23, 59, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step << " x " << c.count);
        Clock clock;
        clock.set(base);
        for (int i = 0; i < c.count; ++i)
            clock.advance(c.step);
        EXPECT_EQ(clock.now(), base + c.expectedTicks);
    }
}

// The sixty steps end exactly on midnight. A reading one tick short would floor to 23:59:59 and
// leave today() on the old day.
TEST(ClockSource, AdvanceCarriesAcrossMidnight) {
    Clock clock;
    clock.set(ticksFromDateTime({2025, 12, 31, 23, 59, 59}));
    for (int i = 0; i < 60; ++i)
        clock.advance(1.0 / 60.0);
    EXPECT_EQ(dateTimeFromTicks(clock.now()), (DateTime{2026, 1, 1, 0, 0, 0}));
    EXPECT_EQ(clock.today(), ticksFromDateTime({2026, 1, 1, 0, 0, 0}));
}

// If the five seconds survived the second set(), the reading would be 2,000 plus five seconds. The
// last advance shows that counting starts afresh from the new value.
TEST(ClockSource, SettingAgainClearsTheAdvancedTime) {
    Clock clock;
    clock.set(1'000);
    clock.advance(5.0);
    clock.set(2'000);
    EXPECT_EQ(clock.now(), 2'000);
    clock.advance(1.0);
    EXPECT_EQ(clock.now(), 2'000 + kTicksPerSecond);
}

// A single NaN or infinity added to a running sum would spoil all later readings. Such steps are
// dropped, and the two seconds advanced before them remain.
TEST(ClockSource, IgnoresNonFiniteSteps) {
    Clock clock;
    clock.set(1'000);
    clock.advance(2.0);
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    clock.advance(std::numeric_limits<double>::infinity());
    clock.advance(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.now(), 1'000 + 2 * kTicksPerSecond);
}

} // namespace
} // namespace tapfall
