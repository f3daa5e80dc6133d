#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "base/hash.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// Names a participant of a battle: a player, a bot or the room itself. A default one names nobody.
class RukActorId {
public:
    /// The room's own actor.
    static const RukActorId System;

    constexpr RukActorId() = default;
    constexpr explicit RukActorId(std::int32_t value) : _value(value) {}
    static constexpr RukActorId ValueOf(std::int32_t actorId) { return RukActorId(actorId); }

    constexpr std::int32_t Value() const { return _value; }
    constexpr RukActorId Next() const { return RukActorId(_value + 1); }
    std::string ToString() const { return std::to_string(_value); }
    std::size_t GetHashCode() const { return static_cast<std::size_t>(_value); }

    constexpr auto operator<=>(const RukActorId&) const = default;

private:
    std::int32_t _value = -1;
};

inline constexpr RukActorId RukActorId::System{0};

/// Names an entity of a battle on the server and on every client alike. A default one names nothing.
class RukEntityId {
public:
    constexpr RukEntityId() = default;
    constexpr explicit RukEntityId(std::uint32_t value) : _value(value) {}
    /// A negative number stands for its bit pattern.
    static constexpr RukEntityId ValueOf(std::int64_t entityId) {
        return RukEntityId(static_cast<std::uint32_t>(entityId));
    }

    constexpr std::uint32_t Value() const { return _value; }
    constexpr bool IsValid() const { return _value != InvalidEntityID; }
    constexpr RukEntityId Next() const { return RukEntityId(_value + 1); }
    std::string ToString() const { return std::to_string(_value); }
    std::size_t GetHashCode() const { return _value; }

    constexpr auto operator<=>(const RukEntityId&) const = default;

private:
    static constexpr std::uint32_t InvalidEntityID = INT32_MAX;

    std::uint32_t _value = InvalidEntityID;
};

/// Hands out ids that are new within a room.
template <class Id>
class IIdentityFactory {
public:
    virtual ~IIdentityFactory() = default;
    virtual Id Next() = 0;
};

/// Counts from 1.
template <class Id>
class DefaultIdentityFactory final : public IIdentityFactory<Id> {
public:
    Id Next() override { return _last = _last.Next(); }

private:
    Id _last{0};
};

using IActorIdentityFactory = IIdentityFactory<RukActorId>;
using IEntityIdentityFactory = IIdentityFactory<RukEntityId>;
using DefaultActorIdentityFactory = DefaultIdentityFactory<RukActorId>;
using DefaultEntityIdentityFactory = DefaultIdentityFactory<RukEntityId>;

} // namespace Qel::Lumo::Shared
