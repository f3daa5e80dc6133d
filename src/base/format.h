#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/enum_names.h"

namespace Qel::inline Base {

/// Number styles: `F2` fixed, `N0` with thousands, `P1` per cent, `D3` and `X2` padded digits, or a picture such as
/// `00`, `0.##` and `#,##0`. With no style a number takes the shortest form that reads back the same.
std::string FormatNumber(double value, std::string_view style = {});
std::string FormatNumber(float value, std::string_view style = {});
std::string FormatNumber(long long value, std::string_view style = {});
std::string FormatNumber(unsigned long long value, std::string_view style = {});

/// The text form of any value. A type joins in with a `ToString()` or `ToString(style)` member, or with a free
/// `ToString(value)` beside it.
template <class T>
std::string ToText(const T& value, std::string_view style = {}) {
    if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::floating_point<T>) {
        return FormatNumber(value, style);
    } else if constexpr (std::signed_integral<T>) {
        return FormatNumber(static_cast<long long>(value), style);
    } else if constexpr (std::unsigned_integral<T>) {
        return FormatNumber(static_cast<unsigned long long>(value), style);
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires { value.ToString(style); }) {
        return value.ToString(style);
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires { ToString(value); }) {
        return std::string(ToString(value));
    } else if constexpr (NamedEnum<T>) {
        return EnumName(value);
    } else if constexpr (std::is_enum_v<T>) {
        return FormatNumber(static_cast<long long>(value), style);
    } else if constexpr (requires { value ? *value : *value; }) {
        return value ? ToText(*value, style) : std::string();
    } else {
        static_assert(sizeof(T) == 0, "This type has no text form: give it ToString()");
    }
}

/// A borrowed argument of `Format`, with its type erased.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value)
        : _value(&value), _print([](const void* erased, std::string_view style) {
              return ToText(*static_cast<const T*>(erased), style);
          }) {}

    std::string Print(std::string_view style) const { return _print(_value, style); }

private:
    const void* _value;
    std::string (*_print)(const void*, std::string_view);
};

std::string FormatWith(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills `{0}`, `{1:F2}` and `{2,-8}`; `{{` and `}}` are braces. A malformed pattern throws `FormatException`.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    const std::initializer_list<FormatArgument> erased{FormatArgument(arguments)...};
    return FormatWith(pattern, erased);
}

/// The text forms of the items with `separator` between them.
template <class Items>
std::string Join(std::string_view separator, const Items& items) {
    std::string text;
    std::string_view gap;
    for (const auto& item : items) {
        text.append(gap).append(ToText(item));
        gap = separator;
    }
    return text;
}

} // namespace Qel::inline Base
