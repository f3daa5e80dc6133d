#pragma once

#include <variant>

#include "ecs_world/server_entity.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/players/player_components.h"
#include "shared/players/spawn_points.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class IAbilitiesRegistry;
class ITimeService;

/// What a room builds its robots with.
struct SpawnServices {
    Contexts& contexts;
    const Model::LumoGameConfig& gameConfig;
    IEntityIdentityFactory& identityFactory;
    const IAbilitiesRegistry& abilitiesRegistry;
    ISpawnPointResolver& spawnPointResolver;
    const ITimeService& time;
};

/// Which robot to drop, and where.
struct CharacterSpawn {
    /// A beacon's number, 0 for the team's base, or the place itself.
    using Point = std::variant<std::uint32_t, ResolvedSpawnPoint>;

    /// The robot of a drop-team slot, with its weapons.
    static CharacterSpawn Of(const ServerEntity& member, Point point, Maybe<RukActorId> brain);

    CharacterComponent character;
    const ServerEntity* member = nullptr;
    Point point;
    Maybe<RukActorId> brain; ///< the player whose client is to drive it, unless its owner does
};

namespace ServerSpawnUtils {

/// Makes the robot with its abilities and asks for its weapons. A robot that the actor still has is killed.
/// Null, with an error logged and nothing changed, when the configuration does not describe the robot.
ServerEntity* SpawnNewCharacter(const SpawnServices& services, SrvActor actor, const CharacterSpawn& spawn);

} // namespace ServerSpawnUtils

/// Drops the robot that a player asks for. A request that is refused gets no answer.
class ServerSpawnCharacterSystem final : public ServerNetworkMessageHandlerBase<SpawnRequest> {
public:
    explicit ServerSpawnCharacterSystem(const SpawnServices& services);

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                const SpawnRequest& request) override;
    void Spawn(const PlayerId& playerId, SrvActor actor, std::uint32_t slotNumber, const CharacterSpawn::Point& point,
               Maybe<RukActorId> brain) const;

    SpawnServices _services;
};

/// Notes each actor's latest robot, which outlasts its death.
class ServerPreviousCharacterSaveSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ServerPreviousCharacterSaveSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& actor) const override { return actor.hasSpawnedCharacter(); }
    void React(EntityBatch<ServerEntity> actors) override;

    ServerContext& _server;
};

} // namespace Qel::Lumo::Shared
