/*
 * Lays out the aggro records for the network; the pair's identity is sent, and the owner is worked
 * out from it on arrival.
 */
#include "shared/damage/agro_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

// The order of the two ids must match the one in WriteTo, or victim and attacker change places.
void AgroId::ReadFrom(IDataReader& reader) {
    ReadValue(reader, ownerId, sourceId);
}

void AgroId::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, ownerId, sourceId);
}

void AgroDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("agroWindowSizeSeconds", agroWindowSizeSeconds);
    wire("agroWindowSections", agroWindowSections);
    wire("agroDistance", agroDistance);
}

void AgroComponent::DescribeWire(WireLayout& wire) {
    wire("id", id).TypeNamed("AgroId");
    wire("amount", amount);
    wire.Local("ownerId", "RukEntityId");
    wire.ThenDerive<&AgroComponent::TakeOwnerFromId>(*this);
}

void AgroSelfComponent::DescribeWire(WireLayout& wire) {
    wire("amount", amount);
}

} // namespace Qel::Lumo::Shared
