/*
 * Names the fields of the boss records that go over the network, in one description per component.
 * Fields that exist only on one side are declared as local, so that the layout knows of them
 * without sending them.
 */
#include "shared/damage/boss_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void BigTurretBossComponent::DescribeWire(WireLayout& wire) {
    wire("modelAssetName", modelAssetName);
    wire("aiAssetName", aiAssetName);
    wire("initialPosition", initialPosition);
    wire("initialDirection", initialDirection);
    wire("hitPoints", hitPoints);
    wire("hitPointsRegenerateTickTime", hitPointsRegenerateTickTime);
    wire("hitPointsRegeneratePerTick", hitPointsRegeneratePerTick);
    wire("regenerationSegments", regenerationSegments);
    wire("scoreForDamage", scoreForDamage);
    wire("scoreForKill", scoreForKill);
    wire("name", name);
}

void BigTurretBossStateComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).TypeNamed("BigTurretBossState");
}

void BossActivationSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("activationTime", activationTime);
}

void BossDamageRewardStateComponent::DescribeWire(WireLayout& wire) {
    wire("teamSegmentOwnership", teamSegmentOwnership);
}

void BossDeathSequenceSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    // The settings are a handle to an object in this process, which means nothing to another one;
    // the receiver has the id to go by.
    wire.Local("settings", "IBigTurretBossSettings");
}

void BossDeathStateServerComponent::DescribeWire(WireLayout& wire) {
    // This is a point in battle time, not a time that is left, so it need not be sent again as the
    // clock runs.
    wire("timeOfDeath", timeOfDeath);
    wire("settingsId", settingsId);
}

} // namespace Qel::Lumo::Shared
