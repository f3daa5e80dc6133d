/*
 * Describes to the wire layout which fields of the battle's state, score, settings and result
 * components are transferred, under which names and, for some, with which type name or numeric
 * bound.
 */
#include "shared/rules/game_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

namespace {

// Carries an actor id as an unsigned integer under the usual type name. The casts undo each other,
// so a negative id survives: -1 is written as 4294967295 and read back as -1.
struct UnsignedActorId {
    static constexpr std::string_view Name = Wire<RukActorId>::Name;

    static void Read(IDataReader& reader, RukActorId& id) { id = RukActorId(static_cast<int>(reader.ReadUInt())); }
    static void Write(IDataWriter& writer, RukActorId id) { writer.WriteUInt(static_cast<std::uint32_t>(id.Value())); }
};

} // namespace

void GameStateComponent::DescribeWire(WireLayout& wire) {
    wire("state", state).TypeNamed("GameStates");
}

void WarmUpTimeComponent::DescribeWire(WireLayout& wire) {
    wire("seconds", seconds).Within(0.01F);
}

void TdmGameStateComponent::DescribeWire(WireLayout& wire) {
    wire("teamAPoints", teamAPoints);
    wire("teamBPoints", teamBPoints);
}

void BeaconRushGameStateComponent::DescribeWire(WireLayout& wire) {
    wire("teamAPoints", teamAPoints).Below(0.099);
    wire("teamBPoints", teamBPoints).Below(0.099);
}

void BeaconRushGameSettingsComponent::DescribeWire(WireLayout& wire) {
    wire("winPoints", winPoints).Within(0.01F);
    wire("winPointsCoefficient", winPointsCoefficient).TypeNamed("Single[]").Within(0.01F);
}

void TeamsGameFinishComponent::DescribeWire(WireLayout& wire) {
    wire("winnerTeam", winnerTeam);
}

void FfaGameFinishedComponent::DescribeWire(WireLayout& wire) {
    // The only field here that replaces the default form of its type.
    wire.As<UnsignedActorId>("winner", winner);
}

} // namespace Qel::Lumo::Shared
