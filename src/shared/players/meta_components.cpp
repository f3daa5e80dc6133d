/*
 * Lays out the ids and links of descriptions for the wire. The MetaId values and the source link
 * state their wire type by name, while the parent template's name is a plain string without one.
 */
#include "shared/players/meta_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void MetaIdComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).TypeNamed("MetaId");
}

void MetaParentIdComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).TypeNamed("MetaId");
}

void MetaPartOfComponent::DescribeWire(WireLayout& wire) {
    wire("parentMetaId", parentMetaId);
}

void MetaRef::DescribeWire(WireLayout& wire) {
    wire("value", value).TypeNamed("MetaId");
}

void MetaSourceLinkComponent::DescribeWire(WireLayout& wire) {
    wire("link", link).TypeNamed("MetaSourceLink");
}

} // namespace Qel::Lumo::Shared
