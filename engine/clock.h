#pragma once
// Local date and time as ticks: 100-nanosecond intervals since 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, with no time zone attached. Daily rewards, streaks and saved
// timestamps all count in these ticks, so they read the same in the save file on every device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tapfall {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// True for a real calendar date in years 1..9999 with a time of 00:00:00..23:59:59.
bool isValidDateTime(const DateTime& dt);

// Expects a valid date and time (see isValidDateTime).
std::int64_t ticksFromDateTime(const DateTime& dt);

// Floors to the whole second. Defined for every tick value; outside years 1..9999 the calendar
// simply runs on (year 0, negative years, years past 9999).
DateTime dateTimeFromTicks(std::int64_t ticks);

// Parses exactly "YYYY-MM-DD HH:MM:SS": four-digit year 0001..9999, two-digit fields, a real
// day of that month (leap years included), hours 00..23, minutes and seconds 00..59. Anything
// else, including leading or trailing text, gives nullopt.
std::optional<DateTime> parseDateTime(std::string_view text);

// "YYYY-MM-DD HH:MM:SS", the form parseDateTime reads.
std::string formatDateTime(const DateTime& dt);

// The start (00:00:00) of the day that holds the given tick; defined from the first
// representable midnight on, which covers every date from before year 1 to far past 9999.
std::int64_t midnightOf(std::int64_t ticks);

// The local clock the game reads. Unset, it follows the machine's local wall time. Once set
// (by a test, the runner or a debug menu) it shows the set value plus the unscaled time that
// advance() has added since. The advanced time is kept as one running sum in seconds and
// converted to ticks in a single rounding, so per-frame steps add up without drift: 60
// advances of 1/60 s land on exactly one second.
class Clock {
public:
    std::int64_t now() const;
    std::int64_t today() const { return midnightOf(now()); }

    // Pins the clock at the given tick and clears the advanced time.
    void set(std::int64_t ticks);
    // Moves a set clock on; no effect while the clock follows the machine. Non-finite
    // values are ignored.
    void advance(double unscaledSeconds);
    bool isSet() const { return set_; }

private:
    bool set_ = false;
    std::int64_t base_ = 0;
    double advancedSeconds_ = 0.0;
};

} // namespace tapfall
