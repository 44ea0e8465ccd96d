/*
 * Turns tick counts into calendar dates and text and back, and keeps a settable clock on top of
 * them. Ticks count from 0001-01-01 00:00:00 as zero and carry no time zone. A Clock follows the
 * machine's local time until set is called; from then on it stands at the given value and moves on
 * through advance. Splitting ticks into days rounds towards earlier times, so counts below zero
 * still fall in the right day.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tapfall {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

// The remainder of a / b taken towards minus infinity, for b > 0: always in [0, b).
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    // C++ keeps the sign of a in the remainder: -1 % 10 is -1, which becomes 9 here.
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's era arithmetic).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are taken to start in March, which puts the leap day last. 1970-01-01 becomes year
    // 1969, era 4, yoe 369, doy 306 and doe 135,080; 4 * 146,097 + 135,080 - 719,468 is 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

struct CivilDate {
    std::int64_t year;
    int month, day;
};

CivilDate civilFromDays(std::int64_t z) {
    // Undoes daysFromCivil step by step: z = 0 gives era 4, doe 135,080, yoe 369, doy 306, mp 10,
    // and so 1 January 1970.
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Reads exactly `count` decimal digits starting at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
    // The bounds are not checked here; parseDateTime settles the length first. A sign or a space
    // is refused.
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::int64_t machineLocalNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    const std::int64_t sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // std::tm holds whole seconds only, so the fraction is split off here and added back at the
    // end. floorMod keeps it from going negative before 1970.
    const std::int64_t fraction = floorMod(sinceEpoch, kTicksPerSecond);
    const std::int64_t unixSeconds = (sinceEpoch - fraction) / kTicksPerSecond;
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) // no time zone data: read it as UTC
        return (kUnixEpochDays * kSecondsPerDay + unixSeconds) * kTicksPerSecond + fraction;
    // A leap second (tm_sec 60) is held at :59 rather than rolling into the next minute.
    const DateTime dt{local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday,        local.tm_hour,
                      local.tm_min,         local.tm_sec > 59 ? 59 : local.tm_sec};
    return ticksFromDateTime(dt) + fraction;
}

} // namespace

bool isValidDateTime(const DateTime& dt) {
    // The month test must come before daysInMonth, which uses the month as an array index.
    return dt.year >= 1 && dt.year <= 9999 && dt.month >= 1 && dt.month <= 12 && dt.day >= 1 &&
           dt.day <= daysInMonth(dt.year, dt.month) && dt.hour >= 0 && dt.hour <= 23 &&
           dt.minute >= 0 && dt.minute <= 59 && dt.second >= 0 && dt.second <= 59;
}

std::int64_t ticksFromDateTime(const DateTime& dt) {
    const std::int64_t days = daysFromCivil(dt.year, dt.month, dt.day) + kUnixEpochDays;
    const std::int64_t seconds =
        std::int64_t{dt.hour} * 3'600 + std::int64_t{dt.minute} * 60 + dt.second;
    return days * kTicksPerDay + seconds * kTicksPerSecond;
}

DateTime dateTimeFromTicks(std::int64_t ticks) {
    const std::int64_t tickOfDay = floorMod(ticks, kTicksPerDay);
    // Division rounds towards zero, so a negative remainder takes off one more day: -1 tick is day
    // -1, at 23:59:59.
    const std::int64_t days = ticks / kTicksPerDay - (ticks % kTicksPerDay < 0 ? 1 : 0);
    const auto secondOfDay = static_cast<int>(tickOfDay / kTicksPerSecond);
    const CivilDate date = civilFromDays(days - kUnixEpochDays);
    return {static_cast<int>(date.year), date.month,      date.day, secondOfDay / 3'600,
            secondOfDay / 60 % 60,       secondOfDay % 60};
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    const DateTime dt{*year, *month, *day, *hour, *minute, *second};
    // Digits in the right places are not enough: 2023-02-29 is refused here.
    if (!isValidDateTime(dt)) return std::nullopt;
    return dt;
}

std::string formatDateTime(const DateTime& dt) {
    // Six ints of up to 11 characters, five separators and the closing null need 72 bytes at most.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return buffer;
}

std::int64_t midnightOf(std::int64_t ticks) {
    return ticks - floorMod(ticks, kTicksPerDay);
}

std::int64_t Clock::now() const {
    if (!set_) return machineLocalNow();
    // Seconds are summed first and rounded to ticks once, so many small steps do not each lose
    // part of a tick.
    return base_ + std::llround(advancedSeconds_ * static_cast<double>(kTicksPerSecond));
}

void Clock::set(std::int64_t ticks) {
    set_ = true;
    base_ = ticks;
    advancedSeconds_ = 0.0;
}

void Clock::advance(double unscaledSeconds) {
    // An infinite or NaN step would spoil the sum until the next set.
    if (!set_ || !std::isfinite(unscaledSeconds)) return;
    advancedSeconds_ += unscaledSeconds;
}

} // namespace tapfall
