/*
 * Defines the values of passive life steal, with separate types for the main table and for perk
 * levels. Perks need their own type because they carry a specialization and bonuses that the main
 * entry lacks. `BalanceProgression` joins both into the record that `ConfiguredAbility` reads.
 */
#pragma once

#include <cstdint>

#include "meta_model/items/abilities/configured_ability.h"

namespace Qel::Lumo::Meta::Model {

/// What a perk branch makes of life steal.
enum class LifeStealSpecialization : std::int32_t { Unknown = 0, Survival = 1, Destruction = 2 };
// The names are listed apart from the enum, so a new specialization must be added in both places.
QEL_ENUM_NAMES(LifeStealSpecialization, Unknown, Survival, Destruction);

/// The passive return of a share of the damage dealt.
struct LifeStealValues {
    float LifeStealPercent = 0;
    // False only until `List` runs, where the default is true.
    bool StealWeaponDamage = false;
    bool StealAbilityDamage = false;

    void List(BalanceFields& fields) {
        fields("LifeStealPercent", LifeStealPercent, "life_steal_percent");
        fields("StealWeaponDamage", StealWeaponDamage, "steal_weapon_damage", true);
        fields("StealAbilityDamage", StealAbilityDamage, "steal_ability_damage", false);
    }
};

/// One perk level of life steal. A destruction level always has the last three values.
struct LifeStealPerkValues {
    LifeStealSpecialization Specialization = LifeStealSpecialization::Unknown;
    Maybe<float> LifeStealPercent;
    // `Maybe` keeps an absent value apart from an explicit false.
    Maybe<bool> StealWeaponDamage;
    Maybe<bool> StealAbilityDamage;
    Maybe<float> AdditionalHitPoints;
    Maybe<float> AdditionalDamagePercent;
    Maybe<float> AdditionalDamageDelay;
    Maybe<bool> DisableLifeSteal;

    // No call passes a default, so none stands in for an absent value. `List` does not tie the
    // bonuses to the specialization; `checkPerk` in `BalanceConfigParser` is the place for such
    // rules.
    void List(BalanceFields& fields) {
        fields("Specialization", Specialization, "specialization");
        fields("LifeStealPercent", LifeStealPercent, "life_steal_percent");
        fields("StealWeaponDamage", StealWeaponDamage, "steal_weapon_damage");
        fields("StealAbilityDamage", StealAbilityDamage, "steal_ability_damage");
        fields("AdditionalHitPoints", AdditionalHitPoints, "additional_hit_points");
        fields("AdditionalDamagePercent", AdditionalDamagePercent, "additional_damage_percent");
        fields("AdditionalDamageDelay", AdditionalDamageDelay, "additional_damage_delay");
        fields("DisableLifeSteal", DisableLifeSteal, "disable_life_steal");
    }
};

using LifeStealConfigDto = BalanceProgression<LifeStealValues, LifeStealPerkValues>;
using LifeStealAbility = ConfiguredAbility<LifeStealConfigDto, AbilityKind::LifeSteal>;

} // namespace Qel::Lumo::Meta::Model
