/*
 * Fills the holes of a pattern and turns numbers into text by style. Each hole is cut into index,
 * width and style, and its argument prints itself, which for a number leads back to
 * `FormatNumber`. Apart from the shortest form, hexadecimal and non-finite values, a style is
 * first parsed into a layout, which is then applied to plain decimal digits, so reals and integers
 * share the rules for signs, zeros and grouping.
 */
#include "base/format.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/exceptions.h"

namespace Qel::inline Base {
namespace {

constexpr int MaxWidth = 1000;

/// How the digits of a number are laid out.
struct NumberLayout {
    // The fewest digits before the point; with 0, as in `#.##`, one half prints as ".5".
    std::size_t wholeDigits = 1;
    std::size_t minDecimals = 0;
    std::size_t maxDecimals = 0;
    bool grouped = false;
    int decimalShift = 0;
    // In a picture's layout these two are views into the style, which must outlive the layout.
    std::string_view prefix = {};
    std::string_view suffix = {};
};

// One letter and at most two digits. The style must not be empty; callers rule that out with
// `IsShortestStyle`.
bool IsStandardStyle(std::string_view style) {
    return style.size() <= 3 && std::isalpha(static_cast<unsigned char>(style[0])) &&
           style.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

std::size_t Precision(std::string_view style, int fallback) {
    return static_cast<std::size_t>(Text::TryParseInt(style.substr(1)).value_or(fallback));
}

NumberLayout StandardLayout(std::string_view style) {
    const auto decimals = Precision(style, 2);
    switch (std::toupper(style[0])) {
    case 'D':
        return {.wholeDigits = Precision(style, 1)};
    case 'F':
        return {.minDecimals = decimals, .maxDecimals = decimals};
    case 'N':
        return {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true};
    case 'P':
        return {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true, .decimalShift = 2, .suffix = " %"};
    default:
        throw FormatException(fmt::format("Unknown number style '{}'.", style));
    }
}

// Whatever stands outside the first and last of `0`, `#` and `.` is printed as it is. So
// `#,##0.0#` gives one whole digit at least, one to two decimals, and grouping.
NumberLayout PictureLayout(std::string_view style) {
    const auto first = style.find_first_of("0#.");
    if (first == std::string_view::npos) {
        throw FormatException(fmt::format("Unknown number style '{}'.", style));
    }
    const auto end = style.find_last_of("0#.") + 1;
    const auto picture = style.substr(first, end - first);
    const auto whole = picture.substr(0, picture.find('.'));
    // Without a point `whole` is the entire picture, and the `min` keeps `substr` from starting
    // past its end.
    const auto decimals = picture.substr(std::min(whole.size() + 1, picture.size()));
    return {.wholeDigits = static_cast<std::size_t>(std::ranges::count(whole, '0')),
            .minDecimals = static_cast<std::size_t>(std::ranges::count(decimals, '0')),
            .maxDecimals = decimals.size(),
            .grouped = whole.find(',') != std::string_view::npos,
            .decimalShift = style.ends_with('%') ? 2 : 0,
            .prefix = style.substr(0, first),
            .suffix = style.substr(end)};
}

NumberLayout LayoutOf(std::string_view style) {
    return IsStandardStyle(style) ? StandardLayout(style) : PictureLayout(style);
}

std::string LayOut(bool negative, std::string whole, std::string decimals, const NumberLayout& layout) {
    // When all decimals are zeros the search gives `npos`, and adding 1 wraps it to 0.
    const auto significant = decimals.find_last_not_of('0') + 1;
    whole.erase(0, whole.find_first_not_of('0'));
    // A value that rounds to zero loses its minus: -0.001 in `F2` is "0.00".
    const bool zero = whole.empty() && significant == 0;
    // Trims or pads as needed: "50" becomes "5" under `0.##` but stays "50" under `F2`.
    decimals.resize(std::max(significant, layout.minDecimals), '0');
    whole.insert(0, layout.wholeDigits - std::min(layout.wholeDigits, whole.size()), '0');
    // Works from the right, so an inserted comma never shifts the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. Zeros padded in above are grouped too.
    for (auto at = whole.size(); layout.grouped && at > 3;) {
        at -= 3;
        whole.insert(at, ",");
    }
    return fmt::format("{}{}{}{}{}{}", negative && !zero ? "-" : "", layout.prefix, whole, decimals.empty() ? "" : ".",
                       decimals, layout.suffix);
}

bool IsShortestStyle(std::string_view style) {
    return style.empty() || style == "G" || style == "R";
}

template <class Real>
std::string FormatReal(Real value, std::string_view style) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    }
    if (IsShortestStyle(style)) {
        return fmt::format("{}", value);
    }
    const auto layout = LayoutOf(style);
    const double magnitude = std::abs(static_cast<double>(value)) * std::pow(10.0, layout.decimalShift);
    auto pieces = Text::Split(fmt::format("{:.{}f}", magnitude, layout.maxDecimals), '.');
    // With no decimals there is no point to split at, so the missing second piece is added as an
    // empty one.
    pieces.resize(2);
    return LayOut(value < 0, pieces[0], pieces[1], layout);
}

template <class Integer>
std::string FormatInteger(Integer value, std::string_view style) {
    // The sign is taken from the text, as negating the lowest `long long` would overflow.
    std::string digits = fmt::format("{}", value);
    if (IsShortestStyle(style)) {
        return digits;
    }
    // Must come before `LayoutOf`, which rejects `X`. 255 in `X4` is "00FF", and a negative value
    // shows its 64-bit two's complement.
    if (IsStandardStyle(style) && std::toupper(style[0]) == 'X') {
        const auto hex = fmt::format("{:0{}x}", static_cast<unsigned long long>(value), Precision(style, 1));
        return style[0] == 'X' ? Text::ToUpper(hex) : hex;
    }
    const auto layout = LayoutOf(style);
    const bool negative = digits[0] == '-';
    // Multiplies by a power of ten in text, where nothing can overflow: 5 in `P0` becomes "500 %".
    digits.append(static_cast<std::size_t>(layout.decimalShift), '0');
    return LayOut(negative, digits.substr(negative ? 1 : 0), {}, layout);
}

/// Prints one "index[,width][:style]"; a negative width pads on the right.
std::string FillHole(std::string_view hole, std::span<const FormatArgument> arguments) {
    // Only the first colon splits, so a style may hold commas: "1,-8:F2" is argument 1, width -8,
    // style `F2`, while "0:#,##0" has no width.
    const auto head = hole.substr(0, hole.find(':'));
    const auto comma = head.find(',');
    const auto index = Text::TryParseInt(head.substr(0, comma));
    const auto width = comma == std::string_view::npos ? 0 : Text::TryParseInt(head.substr(comma + 1));
    if (!index || *index < 0 || *index >= std::ssize(arguments) || !width || *width > MaxWidth || *width < -MaxWidth) {
        throw FormatException(fmt::format("'{{{}}}' names no argument.", hole));
    }
    std::string text = At(arguments, *index).Print(hole.substr(std::min(head.size() + 1, hole.size())));
    if (*width == 0) {
        return text;
    }
    const auto wanted = static_cast<std::size_t>(std::abs(*width));
    // Counts code points rather than bytes, and a text longer than the width is kept whole.
    const std::string padding(wanted - std::min(wanted, Text::CodePointCount(text)), ' ');
    return *width < 0 ? text + padding : padding + text;
}

} // namespace

std::string FormatNumber(double value, std::string_view style) {
    return FormatReal(value, style);
}

std::string FormatNumber(float value, std::string_view style) {
    return FormatReal(value, style);
}

std::string FormatNumber(long long value, std::string_view style) {
    return FormatInteger(value, style);
}

std::string FormatNumber(unsigned long long value, std::string_view style) {
    return FormatInteger(value, style);
}

std::string FormatWith(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c != '{' && c != '}') {
            text += c;
        } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
            text += pattern[at++];
        } else {
            const auto close = pattern.find('}', at);
            // A lone `}` finds itself as `close`, so it needs its own test.
            if (c == '}' || close == std::string_view::npos) {
                throw FormatException(fmt::format("Unbalanced brace in '{}'.", pattern));
            }
            text += FillHole(pattern.substr(at + 1, close - at - 1), arguments);
            // The loop's own step then passes the brace. Filled-in text isn't scanned again, so
            // braces in an argument are harmless.
            at = close;
        }
    }
    return text;
}

} // namespace Qel::inline Base
