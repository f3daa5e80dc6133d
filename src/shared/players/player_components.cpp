/*
 * Lays out for the wire the components that describe an actor's name, bot team, robots and spawn
 * points.
 */
#include "shared/players/player_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void PlayerNameComponent::DescribeWire(WireLayout& wire) {
    wire("name", name);
}

void BotComponent::DescribeWire(WireLayout& wire) {
    wire("dropTeamName", dropTeamName);
}

void CharacterComponent::DescribeWire(WireLayout& wire) {
    wire("id", id);
    // An int in memory, but a single byte on the wire.
    wire.As<OneByte>("level", level);
    wire.As<PerksLevelsWire>("perksLevels", perksLevels);
}

void SpawnedCharacterComponent::DescribeWire(WireLayout& wire) {
    wire("CharacterId", CharacterId);
}

void LastSpawnedCharacterComponent::DescribeWire(WireLayout& wire) {
    wire("characterEntityId", characterEntityId);
    wire("characterMetaId", characterMetaId);
}

void SpawnPointComponent::DescribeWire(WireLayout& wire) {
    wire("value", value).Blended();
    // TeamBaseBeaconId is a constant of the type, so just its name and type are given, with no
    // member bound.
    wire.Local("TeamBaseBeaconId", "Int32");
}

} // namespace Qel::Lumo::Shared
