#pragma once

#include <cstdint>

#include "shared/combat/damage_types.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// What hit points are made of.
enum class HealthKind { Material, Energy };

/// Hit points left.
struct HealthComponent {
    std::uint32_t value = 0;
};

/// Hit points when whole.
struct MaxHealthComponent {
    std::uint32_t value = 0;
};

/// What the entity's hit points are made of; material when absent.
struct HealthKindComponent {
    HealthKind value{};
};

/// The entity outlives the loss of all its hit points.
struct ImmortalComponent {};

/// The entity and its absorbers take no damage.
struct InvulnerableComponent {};

/// A running total of health changes between two entities, for health bars.
struct HealthInfoAggregateComponent {
    RukEntityId ownerId;
    RukEntityId sourceId;
    HealthInfoAggregateKey key;
    std::uint32_t value = 0;

    void TakeIdsFromKey();
    void DescribeWire(WireLayout& wire);
};

/// Hit points restored with each tick, and the seconds between ticks.
struct HealthRegenerationComponent {
    std::uint32_t health = 0;
    float tickTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// The health at or below which regeneration starts.
struct HealthRegenerationStartBorderComponent {
    std::uint32_t value = 0;
};

/// The health that an emptied shield has to regain before it can be used.
struct HealthRegenerationActivateBorderComponent {
    std::uint32_t value = 0;
};

/// The shield was emptied and has not regained that health yet.
struct UseHealthRegenerationActivateBorderComponent {};

/// The most health that regeneration may reach.
struct HealthRegenerationRestrictionComponent {
    std::uint32_t capacity = 0;

    void DescribeWire(WireLayout& wire);
};

/// Health in `max` equal segments; regeneration stops at the top of the `current` one.
struct HealthRegenerationSegmentsComponent {
    int max = 0;
    int current = 0;

    void DescribeWire(WireLayout& wire);
};

/// The most health that regeneration has reached.
struct HealthRegenerationReachedLevelComponent {
    int value = 0;
};

/// This entity's regeneration heals another.
struct HealthRegenerationTargetComponent {
    RukEntityId targetId;
};

/// The hit points that a healing station can still give, and those it started with.
struct HealthRegenerationPoolComponent {
    std::uint32_t amount = 0;
    std::uint32_t size = 0;

    void DescribeWire(WireLayout& wire);
};

/// This entity's regeneration draws on the pool of another.
struct HealthRegenerationFromPoolComponent {
    RukEntityId targetPoolId;
};

/// An entity has regained health.
struct HealthRegenEventComponent {
    std::uint32_t amount = 0;
    RukEntityId character;
};

} // namespace Qel::Lumo::Shared
