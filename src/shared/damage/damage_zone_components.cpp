#include "shared/damage/damage_zone_components.h"

#include "shared/netcode/wire_layout.h"

namespace Qel::Lumo::Shared {

void DamageZoneDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("damage", damage);
    wire("damageGroupType", damageGroupType).TypeNamed("IntField");
    wire("damageShields", damageShields);
}

void DamageZoneGeneratorComponent::DescribeWire(WireLayout& wire) {
    wire("asset", asset);
    wire("zoneHeight", zoneHeight);
    wire("zoneRadius", zoneRadius);
    wire("zoneToGroundCenterPoint", zoneToGroundCenterPoint);
    wire("lifeTime", lifeTime);
}

void DamageZoneGroupsMapComponent::DescribeWire(WireLayout& wire) {
    wire.As<ShortList>("zones", zones);
}

void ZoneBeholderComponent::CountPopulation() {
    zonePopulation.clear();
    for (const DamageZoneBeholderUnit& sighting : populatedZones) {
        ++zonePopulation[sighting.ZoneId];
    }
}

void ZoneBeholderComponent::DescribeWire(WireLayout& wire) {
    wire("populatedZones", populatedZones);
    wire.Local("zonePopulation", "Dictionary`2");
    wire.ThenDerive<&ZoneBeholderComponent::CountPopulation>(*this);
}

} // namespace Qel::Lumo::Shared
