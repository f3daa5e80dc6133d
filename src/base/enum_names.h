#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/text.h"

namespace Qel::inline Base {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

/// Gives an enumeration its names, for texts and content files. Goes at namespace scope, after the enumeration:
/// `QEL_ENUM_NAMES(Side, Left, Right);`
#define QEL_ENUM_NAMES(Type, ...) \
    [[maybe_unused]] constexpr std::string_view EnumTypeName(Type) { \
        return #Type; \
    } \
    template <class Deferred = void> \
    std::span<const ::Qel::EnumEntry<Type>> EnumEntriesOf(Type) { \
        using enum Type; \
        static constexpr Type Values[] = {__VA_ARGS__}; \
        static constexpr ::Qel::EnumTable<Type, std::size(Values), Deferred> Table(Values, #__VA_ARGS__); \
        return Table.entries; \
    } \
    static_assert(std::is_enum_v<Type>)

/// Pairs values with the words of a comma-separated list. `Deferred` only makes a table depend on a template
/// parameter, so that a file which includes an enumeration but never names its values builds neither the table nor
/// its span.
template <class E, std::size_t N, class Deferred = void>
struct EnumTable {
    constexpr EnumTable(const E (&values)[N], std::string_view names) {
        for (std::size_t i = 0; i < N; ++i) {
            names.remove_prefix(names.find_first_not_of(", "));
            entries[i] = {values[i], names.substr(0, names.find_first_of(", "))};
            names.remove_prefix(entries[i].name.size());
        }
    }

    EnumEntry<E> entries[N]{};
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumEntriesOf(E{}); };

template <NamedEnum E>
std::span<const EnumEntry<E>> EnumEntries() {
    return EnumEntriesOf(E{});
}

/// The value's name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& entry : EnumEntries<E>()) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(static_cast<long long>(value));
}

/// The value of that name, ignoring case.
template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view name) {
    for (const auto& entry : EnumEntries<E>()) {
        if (Text::EqualsIgnoreCase(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

} // namespace Qel::inline Base
