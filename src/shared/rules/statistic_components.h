#pragma once

#include <cstdint>

#include "base/ordered_map.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "shared/combat/damage_source_info.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// A count over the whole battle and by robot. The robots' counts miss what happened before the first spawn.
struct BaseCharacterStatisticComponent {
    std::uint32_t total = 0;
    OrderedMap<Engine::BlueprintId, std::uint32_t> statistics;

    /// Counts for the robot that the actor spawned last, if any.
    void Increment(const ServerEntity& actor, std::uint32_t value);
    void DescribeWire(WireLayout& wire);
};

/// A count over the whole battle and by the weapon or ability that earned it.
struct BaseDamageSourceStatisticComponent {
    std::uint32_t total = 0;
    OrderedMap<DamageSourceInfo, std::uint32_t> statistics;

    void Increment(const DamageSourceInfo& source, std::uint32_t amount);
    void DescribeWire(WireLayout& wire);
};

/// The actor's kills.
struct KillsComponent : BaseDamageSourceStatisticComponent {};

/// The deaths of the actor's robots.
struct DeathsComponent : BaseCharacterStatisticComponent {};

/// The kills that the actor helped with.
struct AssistsStatisticComponent : BaseCharacterStatisticComponent {};

/// The damage that the actor dealt.
struct TotalDamageStatisticComponent : BaseDamageSourceStatisticComponent {};

/// The beacons that the actor helped to capture.
struct BeaconCapturedStatisticComponent : BaseCharacterStatisticComponent {};

/// The beacons that the actor helped to take from the enemy.
struct BeaconNeutralizedStatisticComponent : BaseCharacterStatisticComponent {};

/// The enemies that the actor killed inside its team's beacons.
struct BeaconDefendedStatisticComponent : BaseDamageSourceStatisticComponent {};

/// How often the actor used abilities.
struct AbilityActivationStatisticComponent : BaseCharacterStatisticComponent {};

/// The seconds for which the actor's abilities were active, in all and by robot.
struct AbilityTimeStatisticsComponent {
    float total = 0;
    OrderedMap<Engine::BlueprintId, float> statistics;

    void Increment(const ServerEntity& actor, float seconds);
};

/// The damage that the actor dealt to each victim, from which assists are awarded.
struct DamageStatisticComponent {
    OrderedMap<RukEntityId, std::uint32_t> damageStatistics;
};

/// The damage taken by the actor's robots.
struct TotalTakenDamageStatisticComponent {
    std::uint32_t value = 0;
};

/// The damage taken by the actor's shields and deployed items.
struct TotalBlockedDamageStatisticComponent {
    std::uint32_t value = 0;
};

/// The health that the actor's entities regenerated.
struct HealthRegenStatisticComponent {
    std::uint32_t value = 0;
};

/// How many robots the actor can still field.
struct MechCountComponent {
    std::uint8_t value = 0;
};

/// The player's score of the finished match.
struct ScoresComponent {
    int value = 0;
};

/// The best player of the finished match.
struct MvpComponent {};

/// The damage that this entity has taken.
struct AbsorbedDamageComponent {
    std::uint32_t Amount = 0;
};

/// The damage that this entity has dealt.
struct DealtDamageComponent {
    std::uint32_t Amount = 0;
};

/// The server time, in seconds, at which the robot spawned.
struct SpawnedAtComponent {
    float Timestamp = 0;
};

} // namespace Qel::Lumo::Shared
