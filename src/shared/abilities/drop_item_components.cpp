/*
 * Gives the drop item records their wire layouts by handing each field to the layout under its own
 * name. The methods only describe: one method names the fields and binds them by reference, so a
 * new field stays off the layout until it has a line here. Plain values go in directly, while
 * lists go through a strict list type.
 */
#include "shared/abilities/drop_item_components.h"

#include "shared/wire/wire_encodings.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void DropItemAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("hitPoints", hitPoints);
    wire("canBeAttackedByAlly", canBeAttackedByAlly);
    wire("spawnDelay", spawnDelay);
    wire("assetName", assetName);
    wire("lifeTime", lifeTime);
    wire("forwardDist", forwardDist);
    wire("minForwardDist", minForwardDist);
    wire("maxHeight", maxHeight);
    wire("downDist", downDist);
}

void DropItemComponent::DescribeWire(WireLayout& wire) {
    wire("assetName", assetName);
}

void ItemSpawnerComponent::DescribeWire(WireLayout& wire) {
    wire("assetName", assetName);
    wire("hitPoints", hitPoints);
    wire("lifeTime", lifeTime);
    wire("canBeAttackedByAlly", canBeAttackedByAlly);
    wire("spawnDelay", spawnDelay);
}

void DropItemAbilityActivationParametersComponent::DescribeWire(WireLayout& wire) {
    wire("assetName", assetName);
    wire("hitPoints", hitPoints);
    wire("lifeTime", lifeTime);
    wire("position", position);
    wire("direction", direction);
    wire("canBeAttackedByAlly", canBeAttackedByAlly);
    wire("spawnDelay", spawnDelay);
}

// Serves both the ability and the deployed wall, since the spawn system copies this record whole
// from one to the other.
void WallShieldAbilityComponent::DescribeWire(WireLayout& wire) {
    wire("isAllyObstacle", isAllyObstacle);
    wire("canShootThroughAllyObstacle", canShootThroughAllyObstacle);
}

void DropItemWallShieldAbilityActivationParametersComponent::DescribeWire(WireLayout& wire) {
    wire("position", position);
    wire("direction", direction);
}

void DropItemWallShieldAbilitySettingsComponent::DescribeWire(WireLayout& wire) {
    // Opaque bytes at this level: the wall's description packs its settings into them, so a change
    // to those settings doesn't show in this layout.
    wire.As<StrictList<std::uint8_t>>("settingsBuffer", settingsBuffer);
}

void TurretAbilityComponent::DescribeWire(WireLayout& wire) {
    // The order of the list carries meaning, because the turret's spawn system turns each position
    // into the slot of that weapon.
    wire.As<StrictList<std::string>>("weapons", weapons);
}

void TurretComponent::DescribeWire(WireLayout& wire) {
    wire("assetName", assetName);
}

void DropItemTurretAbilityActivationParametersComponent::DescribeWire(WireLayout& wire) {
    wire("position", position);
    wire("direction", direction);
}

void HealingStationAbilityComponent::DescribeWire(WireLayout& wire) {
    // Both amounts are signed here but unsigned in the station and spawner records below. A
    // negative amount converted to those would wrap, -1 becoming 4294967295.
    wire("poolAmount", poolAmount);
    wire("healingPerTickAmount", healingPerTickAmount);
    wire("healingTickInterval", healingTickInterval);
    wire("zoneRadius", zoneRadius);
    wire("zoneHeight", zoneHeight);
}

void HealingStationComponent::DescribeWire(WireLayout& wire) {
    wire("assetName", assetName);
    wire("poolAmount", poolAmount);
    wire("healingPerTickAmount", healingPerTickAmount);
    wire("healingTickInterval", healingTickInterval);
    wire("zoneRadius", zoneRadius);
    wire("zoneHeight", zoneHeight);
}

void HealingStationSpawnerComponent::DescribeWire(WireLayout& wire) {
    wire("poolAmount", poolAmount);
    wire("healingPerTickAmount", healingPerTickAmount);
    wire("healingTickInterval", healingTickInterval);
    wire("zoneRadius", zoneRadius);
    wire("zoneHeight", zoneHeight);
}

void HealingStationTargetListComponent::DescribeWire(WireLayout& wire) {
    // The list also states its type name, which the other lists in these records leave to the
    // layout.
    wire.As<StrictList<std::uint32_t>>("targetList", targetList).TypeNamed("UInt32[]");
}

void DropItemHealingStationAbilityActivationParametersComponent::DescribeWire(WireLayout& wire) {
    wire("position", position);
    wire("direction", direction);
}

void DropItemHealingStationAbilitySettingsComponent::DescribeWire(WireLayout& wire) {
    wire.As<StrictList<std::uint8_t>>("settingsBuffer", settingsBuffer);
}

} // namespace Qel::Lumo::Shared
