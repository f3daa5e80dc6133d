/*
 * Serializes the damage value types and guards the two forms of a zone id. Each ReadFrom takes its
 * fields in the order in which the matching WriteTo puts them, so the two must change together.
 * ZoneInstanceId is the one type here whose length on the wire varies, as its leading flag decides
 * whether a group follows.
 */
#include "shared/combat/damage_types.h"

#include <cmath>

#include "shared/foundation/lumo_exception.h"
#include "shared/wire/wire_encodings.h"

namespace Qel::Lumo::Shared {

void DotEffectSettings::ReadFrom(IDataReader& reader) {
    ReadValue(reader, DamageKind, DamageAmount, Tick, Duration);
}

void DotEffectSettings::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, DamageKind, DamageAmount, Tick, Duration);
}

bool DotEffectSettings::operator==(const DotEffectSettings& other) const {
    constexpr float Tolerance = 0.001F;
    return DamageKind == other.DamageKind && DamageAmount == other.DamageAmount &&
           std::abs(Tick - other.Tick) < Tolerance && std::abs(Duration - other.Duration) < Tolerance;
}

void HealthInfoAggregateKey::ReadFrom(IDataReader& reader) {
    ReadValue(reader, OwnerId, SourceId, Kind);
}

void HealthInfoAggregateKey::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, OwnerId, SourceId, Kind);
}

void DamageZoneGroupId::ReadFrom(IDataReader& reader) {
    ReadValue(reader, Value);
}

void DamageZoneGroupId::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, Value);
}

// Both kinds of id keep their entity in the same field, so without this check a group's parent
// would pass for a zone.
RukEntityId ZoneInstanceId::SpecificZoneId() const {
    if (!_isSpecific) {
        throw LumoException("Unexpected attempt to get specific zone identifier of group zone identifier.");
    }
    return _entityId;
}

RukEntityId ZoneInstanceId::GroupZoneParentId() const {
    RequireGroup();
    return _entityId;
}

DamageZoneGroupId ZoneInstanceId::GroupId() const {
    RequireGroup();
    return _groupId;
}

void ZoneInstanceId::RequireGroup() const {
    if (_isSpecific) {
        throw LumoException("Unexpected attempt to access group identifier parts from specific zone identifier.");
    }
}

void ZoneInstanceId::ReadFrom(IDataReader& reader) {
    ReadValue(reader, _isSpecific, _entityId);
    // A specific id has no group on the wire. Setting it to 0, as Specific() does, keeps equality
    // and hash the same on both ends, since both include the group.
    _groupId = {_isSpecific ? 0 : reader.ReadUInt()};
}

void ZoneInstanceId::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, _isSpecific, _entityId);
    if (!_isSpecific) {
        WriteValue(writer, _groupId);
    }
}

void DamageZoneBeholderUnit::ReadFrom(IDataReader& reader) {
    ReadValue(reader, ZoneId, TargetId);
}

void DamageZoneBeholderUnit::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, ZoneId, TargetId);
}

} // namespace Qel::Lumo::Shared
