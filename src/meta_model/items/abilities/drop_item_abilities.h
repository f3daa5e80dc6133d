/*
 * Describes the tuning values of three abilities that place an object in the battle, and the
 * columns and defaults they are read with. `BalanceConfigParser` runs `List` on a new entry for
 * each table row, and the finished record goes into a blueprint, from which `ConfiguredAbility`
 * takes it again. The structs share no base, so columns they have in common are written out in
 * each, and a change to one must be repeated in the others where it should hold for them too.
 */
#pragma once

#include <cstdint>
#include <string>

#include "meta_model/items/abilities/configured_ability.h"

namespace Qel::Lumo::Meta::Model {

/// A placed turret with weapons of its own.
template <template <class> class Cell>
struct TurretValues {
    Cell<float> CooldownSeconds{};
    Cell<IdList> Weapons{};
    Cell<std::uint32_t> HitPoints{};
    Cell<bool> CanBeAttackedByAlly{};
    Cell<float> SpawnDelay{};
    Cell<std::string> AssetName{};
    Cell<float> LifeTime{};
    Cell<float> ForwardDist{};
    Cell<float> MinForwardDist{};
    Cell<float> MaxHeight{};
    Cell<float> DownDist{};

    // The turret has no charge columns, unlike the wall and the healing station. Each call ties
    // one member to one column, so a new member needs its own call here.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 30.0f);
        fields("Weapons", Weapons, "weapons");
        fields("HitPoints", HitPoints, "hit_points", 75000);
        // Off by default for a turret, while the wall and the healing station have it on. A table
        // that omits the column therefore means different things for different objects.
        fields("CanBeAttackedByAlly", CanBeAttackedByAlly, "can_be_attacked_by_ally", false);
        fields("SpawnDelay", SpawnDelay, "spawn_delay", 0.0f);
        fields("AssetName", AssetName, "asset_name", "Turret");
        fields("LifeTime", LifeTime, "life_time", 20.0f);
        // The forward range runs from 5 to 100 by default. The two ends are separate columns and
        // `List` does not compare them, so a table that sets one should be checked against the
        // default of the other.
        fields("ForwardDist", ForwardDist, "forward_distance", 100.0f);
        fields("MinForwardDist", MinForwardDist, "min_forward_distance", 5.0f);
        fields("MaxHeight", MaxHeight, "max_height", 20.0f);
        fields("DownDist", DownDist, "down_distance", 10.0f);
    }
};

using TurretConfigDto = BalanceOf<TurretValues>;
using TurretAbility = ConfiguredAbility<TurretConfigDto, AbilityKind::Turret>;

/// A placed wall.
template <template <class> class Cell>
struct WallShieldValues {
    Cell<float> CooldownSeconds{};
    Cell<int> ChargeCount{};
    Cell<float> Delay{};
    Cell<bool> IsSequential{};
    // Unsigned here and in the other placed objects, whereas the activated energy shield keeps its
    // hit points in a signed int.
    Cell<std::uint32_t> HitPoints{};
    Cell<bool> CanBeAttackedByAlly{};
    Cell<float> SpawnDelay{};
    Cell<std::string> AssetName{};
    Cell<float> LifeTime{};
    Cell<float> ForwardDist{};
    Cell<float> MinForwardDist{};
    Cell<float> MaxHeight{};
    Cell<float> DownDist{};
    Cell<bool> IsAllyObstacle{};
    Cell<bool> CanShootThroughAllyObstacle{};

    // The calls down to `DownDist` use the same columns as the healing station, and the same
    // defaults but for the asset name. Only the last two are the wall's own.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 30.0f);
        fields("ChargeCount", ChargeCount, "charge_count", 1);
        fields("Delay", Delay, "delay", 1.0f);
        fields("IsSequential", IsSequential, "sequential", true);
        fields("HitPoints", HitPoints, "hit_points", 85000);
        fields("CanBeAttackedByAlly", CanBeAttackedByAlly, "can_be_attacked_by_ally", true);
        fields("SpawnDelay", SpawnDelay, "spawn_delay", 0.0f);
        fields("AssetName", AssetName, "asset_name", "WallShield");
        fields("LifeTime", LifeTime, "life_time", 10.0f);
        // With the defaults a wall stands between 10 and 30 ahead, a much shorter reach than the
        // turret's 5 to 100.
        fields("ForwardDist", ForwardDist, "forward_distance", 30.0f);
        fields("MinForwardDist", MinForwardDist, "min_forward_distance", 10.0f);
        fields("MaxHeight", MaxHeight, "max_height", 20.0f);
        fields("DownDist", DownDist, "down_distance", 20.0f);
        fields("IsAllyObstacle", IsAllyObstacle, "is_ally_obstacle", false);
        // The column name is shorter than the member's: `can_shoot_through_ally`, without
        // "obstacle".
        fields("CanShootThroughAllyObstacle", CanShootThroughAllyObstacle, "can_shoot_through_ally", false);
    }
};

using WallShieldConfigDto = BalanceOf<WallShieldValues>;
using WallShieldAbility = ConfiguredAbility<WallShieldConfigDto, AbilityKind::WallShield>;

/// A placed station that heals from a limited pool.
template <template <class> class Cell>
struct HealingStationValues {
    Cell<float> CooldownSeconds{};
    Cell<int> ChargeCount{};
    Cell<float> Delay{};
    Cell<bool> IsSequential{};
    Cell<std::uint32_t> HitPoints{};
    Cell<bool> CanBeAttackedByAlly{};
    Cell<float> SpawnDelay{};
    Cell<std::string> AssetName{};
    Cell<float> LifeTime{};
    Cell<float> ForwardDist{};
    Cell<float> MinForwardDist{};
    Cell<float> MaxHeight{};
    Cell<float> DownDist{};
    Cell<int> PoolAmount{};
    Cell<int> HealingPerTickAmount{};
    Cell<float> HealingTickInterval{};
    Cell<float> ZoneRadius{};
    Cell<float> ZoneHeight{};

    // The first thirteen calls repeat the wall's columns, and the last five describe the healing.
    // Of the shared defaults only the asset name differs.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 30.0f);
        fields("ChargeCount", ChargeCount, "charge_count", 1);
        fields("Delay", Delay, "delay", 1.0f);
        fields("IsSequential", IsSequential, "sequential", true);
        fields("HitPoints", HitPoints, "hit_points", 85000);
        fields("CanBeAttackedByAlly", CanBeAttackedByAlly, "can_be_attacked_by_ally", true);
        fields("SpawnDelay", SpawnDelay, "spawn_delay", 0.0f);
        fields("AssetName", AssetName, "asset_name", "HealingStation");
        fields("LifeTime", LifeTime, "life_time", 10.0f);
        fields("ForwardDist", ForwardDist, "forward_distance", 30.0f);
        fields("MinForwardDist", MinForwardDist, "min_forward_distance", 10.0f);
        fields("MaxHeight", MaxHeight, "max_height", 20.0f);
        fields("DownDist", DownDist, "down_distance", 20.0f);
        // The default pool holds 100000 / 5000 = 20 portions of healing. Pool, portion and
        // interval are independent columns, so changing one alone changes how many portions there
        // are or how fast they can be given.
        fields("PoolAmount", PoolAmount, "pool_amount", 100000);
        fields("HealingPerTickAmount", HealingPerTickAmount, "healing_per_tick_amount", 5000);
        // With an interval of 1 and a life time of 10, both in the same unit, about ten portions
        // fall due, or 50000. A single stream of portions would thus leave half of the default
        // pool unused.
        fields("HealingTickInterval", HealingTickInterval, "healing_tick_interval", 1.0f);
        fields("ZoneRadius", ZoneRadius, "zone_radius", 20.0f);
        fields("ZoneHeight", ZoneHeight, "zone_height", 10.0f);
    }
};

using HealingStationConfigDto = BalanceOf<HealingStationValues>;
using HealingStationAbility = ConfiguredAbility<HealingStationConfigDto, AbilityKind::HealingStation>;

} // namespace Qel::Lumo::Meta::Model
