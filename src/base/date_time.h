/*
 * Both types wrap a single 64-bit count of ticks, so copying, comparing and hashing work on one
 * integer. A span may be negative, while a date is held between 0 and `MaxTicks` by its
 * constructors, and date arithmetic passes through them again. Sums use checked integer
 * arithmetic; factories and scaling go through `double` and are rounded to the nearest tick.
 */
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "base/numbers.h"

namespace Qel::inline Base {

/// A signed duration in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    // 864,000,000,000 ticks. Days here are always 24 hours long, as in UTC without leap seconds.
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    // Exact for every count, unlike the factories below: a `double` holds whole ticks exactly only
    // up to 2^53, about 28 years.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double count) { return Nearest(count * TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double count) { return Nearest(count * TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return Nearest(count * TicksPerMinute); }
    static constexpr TimeSpan FromHours(double count) { return Nearest(count * TicksPerHour); }
    static constexpr TimeSpan FromDays(double count) { return Nearest(count * TicksPerDay); }

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]", or a whole number of days.
    static std::optional<TimeSpan> TryParse(std::string_view text);

    constexpr std::int64_t Ticks() const { return _ticks; }
    // The parts from here to `Milliseconds` are cut toward zero and share the span's sign: minus
    // 90 minutes has -1 in `Hours` and -30 in `Minutes`.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    // The totals express the whole span in one unit: for 90 minutes `TotalHours` is 1.5, where
    // `Hours` is 1.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }
    constexpr Duration ToChrono() const { return Duration(_ticks); }

    /// "[-][d.]hh:mm:ss[.fffffff]", or a style made of d, h, m, s and f, in which a backslash escapes.
    std::string ToString(std::string_view style = {}) const;
    std::size_t GetHashCode() const { return HashOf(_ticks); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    // The smallest 64-bit number has no positive counterpart, so even a change of sign needs the
    // checked form.
    TimeSpan operator-() const { return TimeSpan(CheckedDivide(_ticks, -1)); }
    TimeSpan operator+(TimeSpan other) const { return TimeSpan(CheckedAdd(_ticks, other._ticks)); }
    // Made of negation and addition, so both steps are checked for overflow.
    TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan operator*(double factor) const { return Nearest(static_cast<double>(_ticks) * factor); }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    static constexpr TimeSpan Nearest(double ticks) {
        // Moves half a tick away from zero, so that cutting the decimals rounds to the nearest:
        // 2.6 becomes 3.1 and then 3, and -2.6 becomes -3.1 and then -3.
        return TimeSpan(SaturatingCast<std::int64_t>(ticks < 0 ? ticks - 0.5 : ticks + 0.5));
    }

    std::int64_t _ticks = 0;
};

// The order matters, as `DateTime::Weekday` casts a number from 0 for Sunday to 6 for Saturday.
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A moment in UTC, in ticks of 100 ns since the start of year 1. Leaving the years 1 to 9999 throws.
class DateTime {
public:
    // The last tick of 9999-12-31, one short of 3,652,059 whole days.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Gives tick 0, midnight of 1 January of year 1, which is also `MinValue`.
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks); }

    /// Reads "yyyy-MM-dd", optionally followed by 'T' or a space, a time of day, and 'Z' or an offset.
    static std::optional<DateTime> TryParse(std::string_view text);

    constexpr std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    // Day 0 was a Monday, hence the added 1. For 1970-01-01, day 719,162, the remainder of 719,163
    // by 7 is 4, a Thursday.
    DayOfWeek Weekday() const { return static_cast<DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    // Ticks are never negative, so this always lies from zero up to just under a day.
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    /// The midnight at which this day began.
    DateTime Date() const { return *this - TimeOfDay(); }

    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

    /// ISO 8601 with no more decimals than needed, "O" for all seven, or a style made of y, M, d, H, m, s and f.
    std::string ToString(std::string_view style = {}) const;
    std::size_t GetHashCode() const { return HashOf(_ticks); }

    constexpr auto operator<=>(const DateTime&) const = default;
    // Checked twice: the sum must fit 64 bits, and the constructor then demands the range of
    // years.
    DateTime operator+(TimeSpan span) const { return DateTime(CheckedAdd(_ticks, span.Ticks())); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    // Needs no check, since both operands lie between 0 and `MaxTicks`, so the difference fits
    // with either sign.
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }

private:
    std::int64_t _ticks = 0;
};

} // namespace Qel::inline Base
