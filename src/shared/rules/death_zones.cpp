/*
 * Kills robots that stand inside an active death zone. A zone's shape stays on its meta entity,
 * while a server entity tied to it by meta id carries the active flag. The spawn system creates
 * that server entity with the flag's starting value, a message handler can change it later, and
 * the kill system reads the flag and the shape together on each run.
 */
#include "shared/rules/death_zones.h"

#include <utility>

#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/kill_utils.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/zone_components.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/ai_companion.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.DeathZone.DeathZoneCommandServerSystem");

/// Switches a zone for a client that runs bots; scripted ones do that.
class DeathZoneCommandServerSystem final : public ServerNetworkMessageHandlerBase<SetDeathZoneStateRpc> {
public:
    explicit DeathZoneCommandServerSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                const SetDeathZoneStateRpc& message) override {
        // A message from a player that runs no AI is dropped without a log entry.
        if (!AiCompanion::RunsAi(_contexts, playerId)) {
            return;
        }
        // The message names a zone by its map id, so it takes two steps to reach the flag: from
        // zone id to meta entities, then from meta id to server entities. An unknown id is logged
        // and the loop below has nothing to do.
        const auto described = _contexts.meta().GetEntitiesWithDeathZone(message.ZoneId);
        if (described.IsEmpty()) {
            Log.Error("Failed to find death zone with id {0}", message.ZoneId);
        }
        for (const MetaEntity& meta : described) {
            const auto zones = _contexts.server().GetEntitiesWithMetaRef(meta.metaId().value);
            if (zones.IsEmpty()) {
                Log.Error("No server entities for death zone {0}", message.ZoneId);
            }
            // Every server entity of the description is switched, and setting the state it already
            // has is harmless to repeat.
            for (ServerEntity& zone : zones) {
                zone.isActiveDeathZone(message.IsActive);
            }
        }
    }

    Contexts& _contexts;
};

class DeathZoneServerSpawnSystem final : public ReactiveSystem<MetaEntity> {
public:
    explicit DeathZoneServerSpawnSystem(Contexts& contexts)
        : ReactiveSystem(contexts.meta(), MetaMatcher::DeathZone.Added()), _server(contexts.server()) {}

private:
    // An entity may have changed between the trigger and the reaction; React reads both components
    // without checking again.
    bool Filter(const MetaEntity& meta) const override { return meta.hasDeathZone() && meta.hasMetaId(); }

    void React(EntityBatch<MetaEntity> described) override {
        for (const MetaEntity& meta : described) {
            // Only the reference and the flag are stored here, so the shape has to be looked up
            // through the meta id whenever it is needed.
            ServerEntity& zone = _server.CreateEntity();
            zone.AddMetaRef({meta.metaId().value});
            zone.isActiveDeathZone(meta.deathZone().activeAtStart);
        }
    }

    ServerContext& _server;
};

class DeathZoneSystem final : public IExecuteSystem {
public:
    explicit DeathZoneSystem(Contexts& contexts)
        : _contexts(contexts), _activeZones(contexts.server().GetGroup(
                                   ServerMatcher::AllOf(ServerMatcher::ActiveDeathZone, ServerMatcher::MetaRef))),
          _actors(
              contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::SpawnedCharacter))) {
    }

    void Execute() override {
        // Until the game entity has its clock nobody dies, even in a zone that is active at the
        // start.
        if (const ServerEntity* game = _contexts.server().gameEntity(); !game || !game->hasGameTime()) {
            return;
        }
        for (const ServerEntity& zone : _activeZones) {
            // A zone whose description cannot be found is passed over and kills nobody.
            if (const MetaEntity* meta = _contexts.meta().GetEntityWithMetaId(zone.metaRef().value);
                meta && meta->hasDeathZone()) {
                KillInside(meta->deathZone());
            }
        }
    }

private:
    void KillInside(const DeathZoneComponent& zone) const {
        for (const ServerEntity& actor : _actors) {
            // The actor only holds the id of its robot, so the robot is looked up for each zone;
            // an actor whose robot is gone or has no position yet is skipped.
            ServerEntity* robot = _contexts.server().FindEntity(actor.spawnedCharacter().CharacterId);
            // Read as const: a record handed out for writing is sent again.
            if (robot && robot->hasPosition() && IsInsideDeathZone(zone, std::as_const(*robot).position().value)) {
                KillUtils::KillViaSystem(*robot);
            }
        }
    }

    Contexts& _contexts;
    Group<ServerEntity>& _activeZones;
    Group<ServerEntity>& _actors;
};

} // namespace

void DeathZoneServerModule::Init(Contexts& contexts, ServerGamePipeline& pipeline) {
    pipeline.execute.Add<DeathZoneCommandServerSystem>(contexts);
    pipeline.execute.Add<DeathZoneServerSpawnSystem>(contexts);
    pipeline.dealDamage.Add<DeathZoneSystem>(contexts);
}

bool IsInsideDeathZone(const DeathZoneComponent& zone, Vector3 position) {
    // Offsets are taken along the world axes, so a zone has no rotation.
    const Vector3 offset = position - zone.center;
    switch (zone.type) {
    case DeathZoneComponent::Type::Box:
        // The size is a full extent here: a size of 10 along x reaches 5 to either side, so an
        // offset of 5 is inside and 5.1 is not.
        return std::abs(offset.x) <= zone.size.x / 2 && std::abs(offset.y) <= zone.size.y / 2 &&
               std::abs(offset.z) <= zone.size.z / 2;
    case DeathZoneComponent::Type::Cylinder:
        // Here size.x is the radius and size.y the reach both up and down from the center. With a
        // size.x of 5, an offset of x 3 and z 4 lies at distance 5 and is outside.
        return std::hypot(offset.x, offset.z) < zone.size.x && std::abs(offset.y) <= zone.size.y;
    }
    return false;
}

} // namespace Qel::Lumo::Shared
