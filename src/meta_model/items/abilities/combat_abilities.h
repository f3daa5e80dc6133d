/*
 * Describes the tuning values of five combat abilities and the table column that fills each of
 * them. Each struct leaves the form of its values to `Cell`, so one set of members can serve
 * entries that hold them in different ways. `List` links a struct to a table row:
 * `BalanceConfigParser` calls it on a fresh entry once the row's position is read. The compiled
 * record is stored in a blueprint, and `ConfiguredAbility` reads it back for its ability kind. A
 * member that `List` leaves out gets nothing from a table, so members and `List` must change
 * together.
 */
#pragma once

#include <cstdint>
#include <string>

#include "meta_model/items/abilities/configured_ability.h"

namespace Qel::Lumo::Meta::Model {

/// An energy shield that the robot switches on and off.
template <template <class> class Cell>
struct ActivatedEnergyShieldValues {
    Cell<std::string> Asset{};
    Cell<float> CooldownTimeOnEnable{};
    Cell<float> CooldownTimeOnDisable{};
    Cell<bool> DestroyEmpty{};
    Cell<float> SpeedFactor{};
    Cell<float> SizeX{};
    Cell<float> SizeY{};
    Cell<float> SizeZ{};
    Cell<int> HitPoints{};
    Cell<int> HitPointRegeneration{};
    Cell<float> RegenerationStartPercent{};
    Cell<float> ActivationAfterRegenerationPercent{};

    // The third argument is the column name and the fourth the default. The members start from
    // empty braces, so a default such as 6 for `CooldownTimeOnEnable` exists only in this method.
    void List(BalanceFields& fields) {
        fields("Asset", Asset, "asset");
        fields("CooldownTimeOnEnable", CooldownTimeOnEnable, "cd_enable", 6.0f);
        fields("CooldownTimeOnDisable", CooldownTimeOnDisable, "cd_disable", 18.0f);
        fields("DestroyEmpty", DestroyEmpty, "destroy_empty", false);
        fields("SpeedFactor", SpeedFactor, "speed_factor", 0.5f);
        fields("SizeX", SizeX, "size_x", 1.0f);
        fields("SizeY", SizeY, "size_y", 1.0f);
        fields("SizeZ", SizeZ, "size_z", 1.0f);
        // The default regeneration is a tenth of the default pool, so ten portions of 8000 make up
        // 80000. Raising `hp` alone to 160000 makes it twenty.
        fields("HitPoints", HitPoints, "hp", 80000);
        fields("HitPointRegeneration", HitPointRegeneration, "hp_regen", 8000);
        // The column names do not mirror the members here: `hp_regen_start_border` belongs to the
        // next member, although this one has "Start" in its name.
        fields("RegenerationStartPercent", RegenerationStartPercent, "hp_regen_enable_percent", 1.0f);
        fields("ActivationAfterRegenerationPercent", ActivationAfterRegenerationPercent, "hp_regen_start_border", 0.0f);
    }
};

using ActivatedEnergyShieldDto = BalanceOf<ActivatedEnergyShieldValues>;
using ActivatedEnergyShield = ConfiguredAbility<ActivatedEnergyShieldDto, AbilityKind::ActivatedEnergyShield>;

/// Invulnerability for a time.
template <template <class> class Cell>
struct UltraShieldValues {
    Cell<float> CooldownSeconds{};
    Cell<float> Duration{};

    // The two values are passed on without being compared, so how the duration relates to the
    // cooldown is up to the table.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 30.0f);
        fields("Duration", Duration, "duration", 5.0f);
    }
};

using UltraShieldConfigDto = BalanceOf<UltraShieldValues>;
using UltraShield = ConfiguredAbility<UltraShieldConfigDto, AbilityKind::UltraShield>;

/// A cloak that is toggled, and lasts in two phases.
template <template <class> class Cell>
struct InvisibilityValues {
    Cell<float> CooldownEnable{};
    Cell<float> CooldownDisable{};
    Cell<float> ActivationDelay{};
    Cell<float> FirstDuration{};
    Cell<float> SecondDuration{};

    void List(BalanceFields& fields) {
        // `cd_enable` and `cd_disable` are also columns of the energy shield, but with other
        // defaults: 1.5 and 30 here, 6 and 18 there.
        fields("CooldownEnable", CooldownEnable, "cd_enable", 1.5f);
        fields("CooldownDisable", CooldownDisable, "cd_disable", 30.0f);
        fields("ActivationDelay", ActivationDelay, "activation_delay", 1.0f);
        // No column holds the total of both phases. By default it is 2 + 5 = 7, and lengthening
        // either phase lengthens the whole.
        fields("FirstDuration", FirstDuration, "first_duration", 2.0f);
        fields("SecondDuration", SecondDuration, "second_duration", 5.0f);
    }
};

using InvisibilityConfigDto = BalanceOf<InvisibilityValues>;
using InvisibilityAbility = ConfiguredAbility<InvisibilityConfigDto, AbilityKind::Invisibility>;

/// A halt, followed by a time of extra health and speed.
template <template <class> class Cell>
struct HankValues {
    Cell<float> CooldownSeconds{};
    Cell<float> Duration{};
    Cell<float> StopTime{};
    Cell<int> TemporaryHp{};
    Cell<float> SpeedFactor{};

    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 15.0f);
        fields("Duration", Duration, "duration", 15.0f);
        fields("StopTime", StopTime, "stop_time", 1.0f);
        fields("TemporaryHp", TemporaryHp, "temporary_hp", 100000);
        // This default is above 1 because the ability speeds its robot up; the energy shield's
        // default is 0.5.
        fields("SpeedFactor", SpeedFactor, "speed_factor", 1.5f);
    }
};

using HankConfigDto = BalanceOf<HankValues>;
using Hank = ConfiguredAbility<HankConfigDto, AbilityKind::Hank>;

/// A damage zone that costs its robot health and drains it from the victims.
template <template <class> class Cell>
struct DaruviValues {
    Cell<float> Duration{};
    Cell<float> Cooldown{};
    Cell<float> SelfDamageTickTime{};
    Cell<std::uint32_t> SelfDamageAmountPerTick{};
    Cell<float> DamageZoneHeight{};
    Cell<float> DamageZoneRadius{};
    Cell<float> DamageZoneRadiusSpeed{};
    Cell<float> DamageZoneDamage{};
    Cell<float> SpeedFactor{};
    Cell<float> MinHealthPercent{};
    Cell<float> VampiringFactor{};
    Cell<std::string> HitVfx{};

    void List(BalanceFields& fields) {
        fields("Duration", Duration, "duration", 10.0f);
        // The column is `cooldown`, not `cd_seconds` as for the ultra shield and Hank, so a header
        // copied from their tables does not match.
        fields("Cooldown", Cooldown, "cooldown", 25.0f);
        fields("SelfDamageTickTime", SelfDamageTickTime, "self_damage_tick_time", 1.0f);
        // With the default of 0 the ability costs its robot nothing until a table sets an amount.
        // The type is unsigned, so the amount cannot be negative.
        fields("SelfDamageAmountPerTick", SelfDamageAmountPerTick, "self_damage_amount_per_tick", 0);
        fields("DamageZoneHeight", DamageZoneHeight, "damage_zone_height", 4.0f);
        fields("DamageZoneRadius", DamageZoneRadius, "damage_zone_radius", 100.0f);
        fields("DamageZoneRadiusSpeed", DamageZoneRadiusSpeed, "damage_zone_radius_speed", 50.0f);
        fields("DamageZoneDamage", DamageZoneDamage, "damage_zone_damage", 7500.0f);
        fields("SpeedFactor", SpeedFactor, "speed_factor", 1.0f);
        fields("MinHealthPercent", MinHealthPercent, "min_health_percent", 0.0f);
        fields("VampiringFactor", VampiringFactor, "vampiring_factor", 0.01f);
        fields("HitVfx", HitVfx, "hit_vfx", "DaruviAbilityHit");
    }
};

using DaruviConfigDto = BalanceOf<DaruviValues>;
using DaruviAbility = ConfiguredAbility<DaruviConfigDto, AbilityKind::Daruvi>;

} // namespace Qel::Lumo::Meta::Model
