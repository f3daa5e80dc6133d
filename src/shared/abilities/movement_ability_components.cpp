/*
 * Gives the ability records their wire form: each DescribeWire hands the layout a text name and a
 * reference for every field of its struct. Nothing gathers the fields by itself, so a field added
 * to a struct stays out of the layout until it gets a line here.
 */
#include "shared/abilities/movement_ability_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void JumpAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("jumpDirection", jumpDirection);
    wire("jumpHeight", jumpHeight);
    wire("jumpDistance", jumpDistance);
    wire("jumpLateralSpeed", jumpLateralSpeed);
    wire("fallGravityMod", fallGravityMod);
    wire("groundCheckDelay", groundCheckDelay);
    wire("jumpAbilityType", jumpAbilityType);
    wire("damageMod", damageMod);
}

// The order is not that of the struct: here the aoe fields follow collisionRadius, and the jump
// heights come after the two damage source ids.
void LeaperAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("delayBeforeJump", delayBeforeJump);
    wire("turnSpeedBeforeJump", turnSpeedBeforeJump);
    wire("disableAimToTarget", disableAimToTarget);
    wire("collisionDamage", collisionDamage);
    wire("collisionRadius", collisionRadius);
    wire("aoeDamage", aoeDamage);
    wire("aoeRadius", aoeRadius);
    wire("aoeIgnoreObstacles", aoeIgnoreObstacles);
    wire("aoeVfx", aoeVfx);
    wire("blockInputTimeAfterJump", blockInputTimeAfterJump);
    wire("collisionDamageSourceId", collisionDamageSourceId);
    wire("aoeDamageSourceId", aoeDamageSourceId);
    wire("minJumpHeight", minJumpHeight);
    wire("maxJumpHeight", maxJumpHeight);
    wire("jumpDistance", jumpDistance);
    wire("minJumpDistance", minJumpDistance);
    wire("jumpLateralSpeed", jumpLateralSpeed);
}

void TransportModeAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("duration", duration);
    wire("damageReduction", damageReduction);
    wire("radius", radius);
}

} // namespace Qel::Lumo::Shared
