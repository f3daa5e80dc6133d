/*
 * Turns ticks into calendar fields and text, and text back into ticks. Parsing splits the text
 * into a date or day count and a time of day, has each number checked by one digit parser, and
 * gives an empty optional for bad input, whereas the `DateTime` constructors throw. Formatting for
 * both types ends in one routine that fills a style letter by letter; the default forms are
 * themselves such styles.
 */
#include "base/date_time.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"

namespace Qel::inline Base {
namespace {

namespace Chrono = std::chrono;

// 719,162 days lie between the start of year 1, where ticks begin, and 1970, where chrono's days
// begin.
constexpr std::int64_t UnixEpochDay = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr std::size_t FractionDigits = 7;

Chrono::year_month_day CalendarDay(DateTime time) {
    return Chrono::sys_days(Chrono::days(time.Ticks() / TimeSpan::TicksPerDay - UnixEpochDay));
}

std::optional<std::int64_t> MidnightTicks(int year, int month, int day) {
    const auto date = Chrono::year(year) / month / day;
    // The plain limits come first because chrono keeps month and day in a byte, where a large
    // number could wrap into a valid one. `ok` then refuses days that the month lacks, such as 30
    // February.
    if (year < 1 || year > 9999 || month > 12 || day > 31 || !date.ok()) {
        return std::nullopt;
    }
    return (Chrono::sys_days(date).time_since_epoch().count() + UnixEpochDay) * TimeSpan::TicksPerDay;
}

std::optional<int> ParseDigits(std::string_view text, int max) {
    // Only digits get as far as the number parser, so a sign or a space within a field is refused.
    // `max` itself is still allowed.
    const auto value = text.find_first_not_of("0123456789") == text.npos ? Text::TryParseInt(text) : std::nullopt;
    return value && *value <= max ? value : std::nullopt;
}

/// Ticks of "hh:mm[:ss[.fffffff]]".
std::optional<std::int64_t> ParseTimeOfDay(std::string_view text) {
    const auto point = text.find('.');
    std::string decimals(point == text.npos ? "0" : text.substr(point + 1));
    // Pads or cuts to seven digits, so the decimals count ticks directly: ".5" becomes "5000000",
    // half a second. Digits past the seventh are dropped, not rounded.
    decimals.resize(FractionDigits, '0');
    const auto pieces = Text::Split(text.substr(0, point), ':');
    if (pieces.size() < 2 || pieces.size() > 3) {
        return std::nullopt;
    }
    const auto hours = ParseDigits(pieces[0], 23);
    const auto minutes = ParseDigits(pieces[1], 59);
    const auto seconds = pieces.size() == 3 ? ParseDigits(pieces[2], 59) : 0;
    const auto fraction = ParseDigits(decimals, TimeSpan::TicksPerSecond);
    if (!hours || !minutes || !seconds || !fraction) {
        return std::nullopt;
    }
    // For "01:02:03.5" this is 3,723 seconds, or 37,230,000,000 ticks, plus 5,000,000.
    return ((*hours * 60 + *minutes) * 60 + *seconds) * TimeSpan::TicksPerSecond + *fraction;
}

/// Ticks since UTC midnight of a time of day that may end in 'Z' or an offset.
std::optional<std::int64_t> ParseZonedTime(std::string_view text) {
    // Without a zone mark this is the whole length, and the time is taken as UTC.
    const auto zone = std::min(text.find_first_of("Z+-"), text.size());
    const auto time = ParseTimeOfDay(text.substr(0, zone));
    if (!time || zone == text.size() || text.substr(zone) == "Z") {
        return time;
    }
    const auto offset = ParseTimeOfDay(text.substr(zone + 1));
    // A zone ahead of UTC is subtracted: "01:00+02:00" gives minus one hour, which is 23:00 of the
    // day before. The result may thus be negative or exceed a day, and the caller checks the final
    // date.
    return offset ? std::optional(text[zone] == '-' ? *time + *offset : *time - *offset) : std::nullopt;
}

struct StyleField {
    char letter;
    int value;
};

/// Replaces each run of a field's letter by its value, padded to the run's length.
std::string FillStyle(std::string_view style, std::initializer_list<StyleField> fields, std::int64_t ticks) {
    std::string text;
    while (!style.empty()) {
        const char letter = style.front();
        auto run = std::min(style.find_first_not_of(letter), style.size());
        if (letter == '\\') {
            // Writes the character after the backslash as it stands; a backslash at the very end
            // writes nothing.
            text += style.substr(1, 1);
            run = std::min<std::size_t>(2, style.size());
        } else if (letter == 'f') {
            // Cuts the seven-digit fraction to the run's length without rounding: 1.25 seconds
            // under "ff" gives "25".
            text += fmt::format("{:07}", std::abs(ticks % TimeSpan::TicksPerSecond)).substr(0, run);
        } else if (const auto* field = std::ranges::find(fields, letter, &StyleField::letter); field != fields.end()) {
            // Two y's give the year within its century, so 2026 becomes "26". Otherwise the run is
            // only a minimum width, and longer values are written whole. Signs are dropped here,
            // so a style must carry its own.
            text += fmt::format("{:0{}}", std::abs(letter == 'y' && run == 2 ? field->value % 100 : field->value), run);
        } else {
            text.append(run, letter);
        }
        style.remove_prefix(run);
    }
    return text;
}

} // namespace

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    text = Text::Trim(text);
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative ? 1 : 0);
    const auto colon = text.find(':');
    const auto point = text.find('.');
    const bool onlyDays = colon == text.npos && point == text.npos;
    // A missing mark is `npos`, greater than any position, so this one comparison covers all
    // forms. "1.02:03" has days, while in "02:03:04.5" the point comes after the colon and starts
    // the decimals.
    const bool hasDays = onlyDays || point < colon;
    // The limit stays one day below the largest span, so that adding a time of day can't overflow.
    const auto days = hasDays ? ParseDigits(text.substr(0, point), MaxValue().Days() - 1) : 0;
    const auto time = onlyDays ? 0 : ParseTimeOfDay(text.substr(hasDays ? point + 1 : 0));
    if (!days || !time) {
        return std::nullopt;
    }
    return TimeSpan((*days * TicksPerDay + *time) * (negative ? -1 : 1));
}

std::string TimeSpan::ToString(std::string_view style) const {
    if (style.empty()) {
        // The sign is put into the style because the fields are filled without one. Minus 1.5
        // seconds gives "-00:00:01.5000000".
        return ToString(fmt::format("{}{}hh:mm:ss{}", _ticks < 0 ? "-" : "", Days() != 0 ? "d." : "",
                                    _ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
    }
    return FillStyle(style, {{'d', Days()}, {'h', Hours()}, {'m', Minutes()}, {'s', Seconds()}}, _ticks);
}

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException("The date lies outside the years 1 to 9999.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    const auto midnight = MidnightTicks(year, month, day);
    if (!midnight || std::min({hour, minute, second}) < 0 || hour > 23 || minute > 59 || second > 59) {
        throw ArgumentOutOfRangeException("No such date or time of day.");
    }
    _ticks = *midnight + ((hour * 60 + minute) * 60 + second) * TimeSpan::TicksPerSecond;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    text = Text::Trim(text);
    const auto gap = text.find_first_of("T ");
    const auto date = Text::Split(text.substr(0, gap), '-');
    if (date.size() != 3) {
        return std::nullopt;
    }
    // A part that fails to parse becomes 0, which `MidnightTicks` refuses for year, month and day
    // alike.
    const auto midnight = MidnightTicks(ParseDigits(date[0], 9999).value_or(0), ParseDigits(date[1], 12).value_or(0),
                                        ParseDigits(date[2], 31).value_or(0));
    const auto time = gap == text.npos ? 0 : ParseZonedTime(text.substr(gap + 1));
    // An offset can push a valid date out of range, as in "0001-01-01T00:00+01:00". Checking here
    // gives an empty result where the constructor would throw.
    if (!midnight || !time || *midnight + *time < 0 || *midnight + *time > MaxTicks) {
        return std::nullopt;
    }
    return DateTime(*midnight + *time);
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDay(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).day()));
}

std::string DateTime::ToString(std::string_view style) const {
    if (style == "O" || style == "o") {
        return ToString("yyyy-MM-ddTHH:mm:ss.fffffffZ");
    }
    if (style.empty()) {
        std::string text = ToString("yyyy-MM-ddTHH:mm:ss.fffffff");
        // The point must still be there at this step, as it keeps the zeros of whole seconds from
        // being erased: "12:00:00.0000000" shrinks to "12:00:00." and then loses the point.
        text.erase(text.find_last_not_of('0') + 1);
        text.erase(text.find_last_not_of('.') + 1);
        return text + 'Z';
    }
    return FillStyle(
        style, {{'y', Year()}, {'M', Month()}, {'d', Day()}, {'H', Hour()}, {'m', Minute()}, {'s', Second()}}, _ticks);
}

} // namespace Qel::inline Base
