/*
 * Lists the fields of each beacon component for the wire, under the same names as in the structs.
 * Measured quantities held as floats carry a tolerance, while ids, teams and the whole-number win
 * points go without one.
 */
#include "shared/rules/beacon_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

namespace {

// One tolerance serves both the description and the state, so changing it affects the capture
// points as well as the rates and sizes.
constexpr float BeaconTolerance = 0.0001F;

} // namespace

void BeaconComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
}

void BeaconDescriptionComponent::DescribeWire(WireLayout& wire) {
    wire("sqrRadius", sqrRadius).Within(BeaconTolerance);
    wire("height", height).Within(BeaconTolerance);
    wire("teamPoints", teamPoints).Within(BeaconTolerance);
    wire("pointsCapacity", pointsCapacity).Within(BeaconTolerance);
    wire("pointsPerInvader", pointsPerInvader).Within(BeaconTolerance);
    wire("pointsReverse", pointsReverse).Within(BeaconTolerance);
    wire("initialTeam", initialTeam);
}

void BeaconStateComponent::DescribeWire(WireLayout& wire) {
    wire("points", points).Within(BeaconTolerance);
    wire("owner", owner);
    wire("invader", invader);
}

void InvaderComponent::DescribeWire(WireLayout& wire) {
    wire("beaconId", beaconId);
}

void GrantBeaconPointsToTeamGlobalEventComponent::DescribeWire(WireLayout& wire) {
    wire("pointsAmount", pointsAmount);
}

} // namespace Qel::Lumo::Shared
