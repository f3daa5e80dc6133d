#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "base/ordered_map.h"
#include "shared/combat/damage_types.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// Which zones of one description share their damage.
enum class DamageZoneGroupTypes { None, Slot, Character, Team };
QEL_ENUM_NAMES(DamageZoneGroupTypes, None, Slot, Character, Team);

/// The damage that a zone deals with each tick, and with which zones it shares it.
struct DamageZoneDescriptionComponent {
    std::uint32_t damage = 0;
    DamageZoneGroupTypes damageGroupType{};
    bool damageShields = false;

    void DescribeWire(WireLayout& wire);
};

/// The template, size and life of a damage zone, in metres and seconds.
struct DamageZoneGeneratorComponent {
    std::string asset;
    float zoneHeight = 0;
    float zoneRadius = 0;
    bool zoneToGroundCenterPoint = false;
    float lifeTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// Marks the server's entity of a group of zones.
struct DamageZoneGroupComponent {
    DamageZoneGroupId id;
};

/// The group of a zone.
struct DamageZoneGroupRefComponent {
    DamageZoneGroupId groupId;
};

/// The group of each zone that a weapon can leave, by the name of the template that defines it.
struct DamageZoneGroupsMapComponent {
    std::vector<std::pair<std::string, DamageZoneGroupId>> zones;

    void DescribeWire(WireLayout& wire);
};

/// Zones on the floor do not reach the entity.
struct IgnoreFloorDamageZoneComponent {};

/// Which entities one client sees inside which zones. Only the sightings travel.
struct ZoneBeholderComponent {
    OrderedMap<ZoneInstanceId, int> zonePopulation;
    OrderedSet<DamageZoneBeholderUnit> populatedZones;

    /// Makes `zonePopulation` agree with the sightings.
    void CountPopulation();
    void DescribeWire(WireLayout& wire);
};

/// The entities that the clients have voted into this zone in this frame.
struct ZonePopulatedComponent {
    OrderedSet<RukEntityId> population;
};

/// The parents of this group's zones that were voted populated in this frame.
struct ZoneOwnersComponent {
    OrderedSet<RukEntityId> ids;
};

} // namespace Qel::Lumo::Shared
