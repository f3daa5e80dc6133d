/*
 * Reads and writes hit keys and hit totals by hand, and lists the wire fields of the hit
 * components that are sent.
 */
#include "shared/damage/hit_components.h"

#include "shared/foundation/lumo_exception.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

// Takes the fields in the order in which WriteTo puts them, so a change to one needs the same
// change in the other.
void ClientHitKey::ReadFrom(IDataReader& reader) {
    ReadValue(reader, ClientFrame, ServerFrame, SourceId, TargetId);
}

void ClientHitKey::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, ClientFrame, ServerFrame, SourceId, TargetId);
}

void HitsAccumulatorComponent::HitsHolder::ReadFrom(IDataReader& reader) {
    ReadValue(reader, count, damage);
}

void HitsAccumulatorComponent::HitsHolder::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, count, damage);
}

void HitVfxFromServerComponent::DescribeWire(WireLayout& wire) {
    wire("name", name);
}

void HitsAccumulatorComponent::DescribeWire(WireLayout& wire) {
    // These maps are not meant to be compared, so the comparer throws instead of answering.
    wire("hits", hits).EqualWhen([](const auto&, const auto&) -> bool {
        throw LumoException("Unexpected call, looks like a bug");
    });
}

void ShooterBeholderLastSeenFrame::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

} // namespace Qel::Lumo::Shared
