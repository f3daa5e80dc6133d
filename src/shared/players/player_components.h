#pragma once

#include <cstdint>
#include <string>

#include "base/maybe.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class INetworkMessage;

/// The name shown for an actor.
struct PlayerNameComponent {
    std::string name;

    void DescribeWire(WireLayout& wire);
};

/// The player may no longer take part in the battle.
struct PlayerBannedComponent {};

/// Marks the actor of a bot, with its predefined drop team if it has one.
struct BotComponent {
    Maybe<std::string> dropTeamName;

    void DescribeWire(WireLayout& wire);
};

/// The server spawns this actor's robots by itself.
struct BotCharacterSpawnerComponent {};

/// Marks a robot.
struct CharacterComponent {
    Engine::BlueprintId id;
    int level = 0;
    Model::PerkLevels perksLevels;

    void DescribeWire(WireLayout& wire);
};

/// The slot of a weapon or ability on its robot.
struct CharacterSlotNumberComponent {
    std::uint32_t value = 0;
};

/// The actor's living robot.
struct SpawnedCharacterComponent {
    RukEntityId CharacterId;

    void DescribeWire(WireLayout& wire);
};

/// The robot that the actor spawned last, alive or not.
struct LastSpawnedCharacterComponent {
    RukEntityId characterEntityId;
    Engine::BlueprintId characterMetaId;

    void DescribeWire(WireLayout& wire);
};

/// A spawn request that the server has not answered; `timeout` is in seconds.
struct SentSpawnRequestComponent {
    std::uint32_t slotNumber = 0;
    std::uint32_t spawnPointNumber = 0;
    float timeout = 0;
};

/// A developer's request for a bot, to be sent to the server.
struct SpawnBotRequestComponent {
    std::shared_ptr<INetworkMessage> spawnRequest;
};

/// A place to spawn at, with the beacon it belongs to.
struct SpawnPointComponent {
    std::uint32_t value = 0;

    static constexpr std::uint32_t TeamBaseBeaconId = 0;
    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
