/*
 * Each method passes the fields of its record, with a name for each, to the wire layout that it is
 * given. Only the game record adds rules of comparison to its fields.
 */
#include "shared/entities/core_components.h"

#include "base/text.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void ActorComponent::DescribeWire(WireLayout& wire) {
    wire("ActorId", ActorId);
}

void EntityIdentityComponent::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void OwnerIdComponent::DescribeWire(WireLayout& wire) {
    wire("Value", Value);
}

void ParentComponent::DescribeWire(WireLayout& wire) {
    wire("Value", Value);
}

void NameComponent::DescribeWire(WireLayout& wire) {
    wire("name", name);
}

void TeamComponent::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void GameComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    // Mode names that differ only in letter case count as equal, as "Arena" and "arena" do.
    wire("gameMode", gameMode).EqualWhen(Text::EqualsIgnoreCase);
    wire("map", map);
    wire("metaDataReceived", metaDataReceived);
    wire("initialDataReceived", initialDataReceived);
    wire("roomLeaguesDivisionIndex", roomLeaguesDivisionIndex).NotCompared();
}

} // namespace Qel::Lumo::Shared
