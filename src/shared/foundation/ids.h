#pragma once

// What the rest of the battle simulation stands on: ids and identities, teams, logs, resources, routines and geometry.

#include <compare>
#include <concepts>
#include <cstddef>
#include <string>
#include <utility>

#include "base/hash.h"

namespace Qel::inline Base {
class Fields;
} // namespace Qel::inline Base

namespace Qel::Lumo::Shared {

/// A text that names one kind of thing; `TKind` keeps the kinds from being mixed up.
template <class TKind>
struct TextId {
    TextId() = default;
    explicit TextId(std::string value) : Value(std::move(value)) {}

    const std::string& ToString() const { return Value; }
    auto operator<=>(const TextId&) const = default;
    std::size_t GetHashCode() const { return HashOf(Value); }

    std::string Value;
};

// A template over the field list, so that the many headers which name an id need not include it.
template <std::same_as<Fields> TFields, class TKind>
void DescribeValue(TFields& fields, TextId<TKind>& id) {
    fields.Value(id.Value);
}

/// Names a battle.
using GameId = TextId<struct GameIdKind>;

/// Names a player as the battle knows them.
using PlayerId = TextId<struct PlayerIdKind>;

/// The build version and build number, joined by a point.
using ClientVersion = TextId<struct ClientVersionKind>;

} // namespace Qel::Lumo::Shared
