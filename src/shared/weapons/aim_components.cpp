/*
 * Puts the aim targets on the wire, with named fields for the components and a bare sequence of
 * values for a list entry.
 */
#include "shared/weapons/aim_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void AimMultipleTargetEntry::ReadFrom(IDataReader& reader) {
    ReadValue(reader, Id, Zone, PivotIndex);
}

// Must keep the order of ReadFrom, since the values carry no names.
void AimMultipleTargetEntry::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, Id, Zone, PivotIndex);
}

void AimTargetComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    wire("aimZone", aimZone).TypeNamed("AimZoneKind");
    wire("aimPointIndex", aimPointIndex);
}

void AimMultipleTargetsComponent::DescribeWire(WireLayout& wire) {
    wire.As<ShortList>("entries", entries);
}

} // namespace Qel::Lumo::Shared
