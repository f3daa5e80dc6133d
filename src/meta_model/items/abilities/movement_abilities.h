/*
 * Describes the tuning values of three movement abilities: the jump, the leap and the transport
 * mode. `BalanceConfigParser` calls `List` on the entry of each table row, which ties members to
 * columns, and `ConfiguredAbility` later reads the stored record back by ability kind. Column
 * names are matched to members by hand and do not always agree with them, so check the string and
 * not just the member when editing a table.
 */
#pragma once

#include <cstdint>
#include <string>

#include "meta_model/items/abilities/configured_ability.h"

namespace Qel::Lumo::Meta::Model {

/// A jump with rechargeable charges.
template <template <class> class Cell>
struct JumpValues {
    Cell<float> CooldownSeconds{};
    Cell<int> ChargeCount{};
    Cell<float> Delay{};
    Cell<bool> IsSequential{};
    /// The name of one of the battle's jump directions. Empty in a perk entry means no change.
    Cell<std::string> JumpDirection{};
    Cell<float> JumpHeight{};
    Cell<float> JumpDistance{};
    Cell<float> JumpLateralSpeed{};
    Cell<float> FallGravityMod{};
    Cell<float> GroundCheckDelay{};
    /// 0 is the classic jump, 1 the hover jump.
    Cell<int> JumpAbilityType{};
    Cell<float> DamageMod{};

    // The defaults live only in these calls. The empty braces at the members do not know them, so
    // an entry that has not been through `List` does not have, for example, a jump height of 15.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 5.0f);
        fields("ChargeCount", ChargeCount, "charge_count", 2);
        fields("Delay", Delay, "delay", 1.0f);
        fields("IsSequential", IsSequential, "sequential", true);
        // Listed through `TextOrEmpty` because empty text has a meaning of its own here, as the
        // member's comment says. The main default is still a real direction, "Stick".
        fields.TextOrEmpty("JumpDirection", JumpDirection, "jump_direction", "Stick");
        fields("JumpHeight", JumpHeight, "jump_height", 15.0f);
        fields("JumpDistance", JumpDistance, "jump_distance", 30.0f);
        fields("JumpLateralSpeed", JumpLateralSpeed, "jump_lateral_speed", 10.0f);
        fields("FallGravityMod", FallGravityMod, "fall_gravity_mod", 0.45f);
        fields("GroundCheckDelay", GroundCheckDelay, "ground_check_delay", 0.5f);
        // The default 0 picks the classic jump, so a hover jump needs a table that says 1.
        fields("JumpAbilityType", JumpAbilityType, "jump_ability_type", 0);
        fields("DamageMod", DamageMod, "damage_mod", 1.0f);
    }
};

using JumpConfigDto = BalanceOf<JumpValues>;
using Jump = ConfiguredAbility<JumpConfigDto, AbilityKind::Jump>;

/// A leap that hurts what it hits and what is near its landing.
template <template <class> class Cell>
struct LeaperJumpValues {
    Cell<float> CooldownSeconds{};
    Cell<float> DelayBeforeJump{};
    Cell<float> TurnSpeedBeforeJump{};
    Cell<bool> DisableAimToTarget{};
    Cell<float> BlockInputTimeAfterJump{};
    Cell<float> JumpMinHeight{};
    Cell<float> JumpMaxHeight{};
    Cell<float> JumpDistance{};
    Cell<float> JumpMinDistance{};
    Cell<float> JumpLateralSpeed{};
    Cell<std::uint32_t> CollisionDamage{};
    Cell<float> CollisionRadius{};
    Cell<std::uint32_t> AoeDamage{};
    Cell<float> AoeRadius{};
    Cell<bool> AoeIgnoreObstacles{};
    Cell<std::string> AoeVfxLow{};
    Cell<std::string> AoeVfxHi{};

    // Several columns differ from those of the plain jump: the delay is `delay_seconds` and the
    // lateral speed `jump_speed`, so headers cannot be carried over from a jump table.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 30.0f);
        fields("DelayBeforeJump", DelayBeforeJump, "delay_seconds", 0.6f);
        fields("TurnSpeedBeforeJump", TurnSpeedBeforeJump, "turn_speed", 30.0f);
        fields("DisableAimToTarget", DisableAimToTarget, "disable_aim", true);
        fields("BlockInputTimeAfterJump", BlockInputTimeAfterJump, "block_input_after_jump", 0.0f);
        // Both heights default to 8, which leaves no range between them. A table that wants the
        // height to vary has to set at least one of the two columns.
        fields("JumpMinHeight", JumpMinHeight, "jump_min_height", 8.0f);
        fields("JumpMaxHeight", JumpMaxHeight, "jump_max_height", 8.0f);
        // The two distance columns cross over, and existing tables are written to match.
        fields("JumpDistance", JumpDistance, "jump_min_distance", 100.0f);
        // The crossing shows only when the numbers differ: 40 in `jump_min_distance` and 90 in
        // `jump_max_distance` give a `JumpDistance` of 40 and a `JumpMinDistance` of 90.
        // Exchanging the strings would swap the values of every such table.
        fields("JumpMinDistance", JumpMinDistance, "jump_max_distance", 100.0f);
        fields("JumpLateralSpeed", JumpLateralSpeed, "jump_speed", 70.0f);
        // Both damages default to 0, so the leap hurts nobody until a table sets
        // `collision_damage` or `aoe_damage`.
        fields("CollisionDamage", CollisionDamage, "collision_damage", 0);
        fields("CollisionRadius", CollisionRadius, "collision_radius", 3.0f);
        fields("AoeDamage", AoeDamage, "aoe_damage", 0);
        fields("AoeRadius", AoeRadius, "aoe_radius", 0.0f);
        fields("AoeIgnoreObstacles", AoeIgnoreObstacles, "aoe_ignore_obstacles", false);
        // `TextOrEmpty` takes the empty default, which leaves the effect without a name.
        fields.TextOrEmpty("AoeVfxLow", AoeVfxLow, "aoe_vfx_low", "");
        fields.TextOrEmpty("AoeVfxHi", AoeVfxHi, "aoe_vfx_hi", "");
    }
};

using LeaperJumpConfigDto = BalanceOf<LeaperJumpValues>;
using LeaperJump = ConfiguredAbility<LeaperJumpConfigDto, AbilityKind::LeaperJump>;

/// A timed way of moving with a speed of its own.
template <template <class> class Cell>
struct TransportModeValues {
    Cell<float> CooldownSeconds{};
    Cell<int> ChargeCount{};
    Cell<float> Delay{};
    Cell<bool> IsSequential{};
    Cell<float> Duration{};
    Cell<float> MaxSpeed{};
    Cell<float> Acceleration{};
    Cell<float> DamageMod{};
    Cell<float> TurnSpeed{};

    // The charge columns are the same as for the jump, but the delay defaults to 0 instead of 1
    // and the cooldown to 15 instead of 5.
    void List(BalanceFields& fields) {
        fields("CooldownSeconds", CooldownSeconds, "cd_seconds", 15.0f);
        fields("ChargeCount", ChargeCount, "charge_count", 2);
        fields("Delay", Delay, "delay", 0.0f);
        fields("IsSequential", IsSequential, "sequential", true);
        fields("Duration", Duration, "duration", 4.0f);
        fields("MaxSpeed", MaxSpeed, "max_speed", 25.0f);
        fields("Acceleration", Acceleration, "acceleration", 100.0f);
        // The same column defaults to 1 for the jump and to 0 here, so leaving it out does not
        // mean the same in both tables.
        fields("DamageMod", DamageMod, "damage_mod", 0.0f);
        fields("TurnSpeed", TurnSpeed, "turn_speed", 0.0f);
    }
};

using TransportModeConfigDto = BalanceOf<TransportModeValues>;
using TransportMode = ConfiguredAbility<TransportModeConfigDto, AbilityKind::TransportMode>;

} // namespace Qel::Lumo::Meta::Model
