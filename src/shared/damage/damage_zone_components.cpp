/*
 * Lays out the damage zone records for the network and reads the clients' sightings with a check
 * on their count. Of a beholder only the set of sightings is sent; the number of entities per zone
 * is counted again from that set after reading.
 */
#include "shared/damage/damage_zone_components.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

/// Every client uploads its sightings, so their count is checked before a single one is read.
struct SightingsEncoding {
    static constexpr std::string_view Name = "HashSet`1";

    static void Read(IDataReader& reader, OrderedSet<DamageZoneBeholderUnit>& sightings) {
        const std::int32_t count = reader.ReadInt();
        // This has to come before the cast to an unsigned size, which would turn -1 into an
        // enormous count. It also comes before the set is cleared, so a negative count leaves the
        // old sightings in place.
        if (count < 0) {
            throw EndOfStreamException(Format("Negative count of zone sightings (count={0})", count));
        }
        sightings.clear();
        for (std::size_t left = reader.CheckCount(static_cast<std::size_t>(count)); left > 0; --left) {
            DamageZoneBeholderUnit sighting;
            sighting.ReadFrom(reader);
            // A sighting sent twice is kept once, so the set can end up smaller than the count
            // that was read.
            sightings.insert(sighting);
        }
    }

    static void Write(IDataWriter& writer, const OrderedSet<DamageZoneBeholderUnit>& sightings) {
        writer.WriteCount(sightings.size());
        for (const DamageZoneBeholderUnit& sighting : sightings) {
            sighting.WriteTo(writer);
        }
    }
};

} // namespace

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
    // Starting from empty makes a repeated call harmless. Two entities seen in zone A and one in
    // zone B give A = 2 and B = 1; a zone that nobody is seen in has no entry.
    zonePopulation.clear();
    for (const DamageZoneBeholderUnit& sighting : populatedZones) {
        ++zonePopulation[sighting.ZoneId];
    }
}

void ZoneBeholderComponent::DescribeWire(WireLayout& wire) {
    wire.As<SightingsEncoding>("populatedZones", populatedZones);
    wire.Local("zonePopulation", "Dictionary`2");
    wire.ThenDerive<&ZoneBeholderComponent::CountPopulation>(*this);
}

} // namespace Qel::Lumo::Shared
