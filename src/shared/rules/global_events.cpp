/*
 * Runs effects that the death of a marked entity has on the whole match: beacons are reset, a team
 * gets beacon points, or clients hear of a boss's defeat. For the first two, a description on a
 * scene object becomes a mark on the meta entity at load, and an enrich system copies it to the
 * server entity at spawn. A reactive system then acts when that entity also gets Dead. The boss
 * event has only this last step and relies on the boss component being there.
 */
#include "shared/rules/global_events.h"

#include "base/fields.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/boss_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/players/lifecycle_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/beacons.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger ResetLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.GlobalEvents.ResetBeaconsGlobalEvent");
const Logger GrantLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.GlobalEvents.GrantBeaconPointsToTeamGlobalEvent");

/// The team of the actor that killed the entity, if there is one.
Maybe<Team> KillerTeam(Contexts& contexts, const ServerEntity& dead) {
    // The entity must have Dead, which the callers' filters ensure. No killer, an actor that can't
    // be found and an actor without a team all give the same empty result.
    const Maybe<RukActorId>& killer = dead.dead().killerId;
    const ServerEntity* actor = killer ? contexts.server().GetEntityWithActor(*killer) : nullptr;
    return actor != nullptr && actor->hasTeam() ? Some(actor->team().value) : std::nullopt;
}

// Called while the systems are constructed, so the id is the one known at that time, or empty if
// there is no game entity yet. It is used for log lines only.
std::string GameIdOf(Contexts& contexts) {
    const ServerEntity* game = contexts.server().gameEntity();
    return game != nullptr ? game->game().id.ToString() : std::string();
}

class ResetBeaconsGlobalEventEnrichSystem final : public ISpawnEnrichSystem {
public:
    void EnrichEntity(Contexts&, MetaEntity& meta, ServerEntity& entity) override {
        // Copies the mark only when it is set, so a flag that the server entity already has isn't
        // cleared.
        if (meta.isResetBeaconsGlobalEvent()) {
            entity.isResetBeaconsGlobalEvent(true);
        }
    }
};

class GrantBeaconPointsToTeamGlobalEventEnrichSystem final : public ISpawnEnrichSystem {
public:
    void EnrichEntity(Contexts&, MetaEntity& meta, ServerEntity& entity) override {
        if (meta.hasGrantBeaconPointsToTeamGlobalEvent()) {
            // The amount goes along with the mark, so the trigger system needs only the server
            // entity when it dies.
            entity.ReplaceGrantBeaconPointsToTeamGlobalEvent(meta.grantBeaconPointsToTeamGlobalEvent());
        }
    }
};

/// Beacons of the kept team keep their owner and points; with no kept team, so do the neutral ones.
class ResetBeaconsGlobalEventServerSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ResetBeaconsGlobalEventServerSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::Dead, ServerMatcher::ResetBeaconsGlobalEvent).Added()),
          _contexts(contexts), _beacons(contexts.server().GetGroup(ServerMatcher::BeaconState)),
          _gameId(GameIdOf(contexts)) {}

private:
    // Repeats the trigger's conditions on the entity as it is now, since it may have changed after
    // it was collected.
    bool Filter(const ServerEntity& entity) const override {
        return entity.hasDead() && entity.isResetBeaconsGlobalEvent();
    }

    void React(EntityBatch<ServerEntity> destroyed) override {
        // One reset serves the whole batch, and the killer of its first entity picks the team to
        // keep. The batch must not be empty.
        const Maybe<Team> keptTeam = KillerTeam(_contexts, *destroyed.begin());
        ResetLog.Debug("Reset beacons (game_id={0},keep_team={1})", _gameId, keptTeam.GetOrElse(Team::None).ToString());
        for (ServerEntity& beacon : _beacons) {
            // Both sides may be empty, and two empty values are equal. If A is kept, beacons of B
            // and neutral ones are reset; if no team is kept, those of A and B are reset and
            // neutral ones are skipped.
            if (beacon.beaconState().owner == keptTeam) {
                continue;
            }
            ResetLog.Debug("Reset beacon (game_id={0},beacon_id={1},beacon_team={2})", _gameId,
                           beacon.hasBeacon() ? beacon.beacon().id : 0,
                           beacon.beaconState().owner.GetOrElse(Team::None).ToString());
            // Changes a copy and puts it back as a whole, so the other fields keep their values
            // and the change goes through the entity's own replace call. The beacon still has its
            // state afterwards and so still belongs to the group being walked.
            BeaconStateComponent state = beacon.beaconState();
            state.points = 0;
            state.owner = {};
            beacon.ReplaceBeaconState(state);
        }
    }

    Contexts& _contexts;
    Group<ServerEntity>& _beacons;
    std::string _gameId;
};

class GrantBeaconPointsToTeamGlobalEventTriggerSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit GrantBeaconPointsToTeamGlobalEventTriggerSystem(Contexts& contexts)
        : ReactiveSystem(
              contexts.server(),
              ServerMatcher::AllOf(ServerMatcher::Dead, ServerMatcher::GrantBeaconPointsToTeamGlobalEvent).Added()),
          _contexts(contexts), _gameId(GameIdOf(contexts)) {}

private:
    bool Filter(const ServerEntity& entity) const override {
        return entity.hasDead() && entity.hasGrantBeaconPointsToTeamGlobalEvent();
    }

    void React(EntityBatch<ServerEntity> destroyed) override {
        const ServerEntity& first = *destroyed.begin();
        const int amount = first.grantBeaconPointsToTeamGlobalEvent().pointsAmount;
        const Maybe<Team> team = KillerTeam(_contexts, first);
        // Without a killer's team there is nobody to give the points to, so nothing happens. The
        // beacon reset differs here: it goes ahead without a team.
        if (!team) {
            return;
        }
        GrantLog.Debug("Add beacon rush points (game_id={0},grant_points_team={1},grant_points_amount={2})", _gameId,
                       team->ToString(), amount);
        // Only adds the points. Whether they are enough to win is left to the rule that watches
        // the win points.
        BeaconsUtils::AddBeaconRushWinPoints(_contexts, *team, static_cast<float>(amount));
    }

    Contexts& _contexts;
    std::string _gameId;
};

/// Tells every client who killed the boss.
class KillBossGlobalEventServerSystem final : public ReactiveSystem<ServerEntity> {
public:
    KillBossGlobalEventServerSystem(Contexts& contexts, ISrvNetworkService& network)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::BigTurretBoss, ServerMatcher::Dead).Added()),
          _contexts(contexts), _actors(contexts.server().GetGroup(ServerMatcher::Actor)), _network(network) {}

private:
    bool Filter(const ServerEntity& entity) const override { return entity.hasBigTurretBoss() && entity.hasDead(); }

    void React(EntityBatch<ServerEntity> bosses) override {
        const Maybe<RukActorId>& killer = bosses.begin()->dead().killerId;
        // The message goes out even if nobody killed the boss; the id is then empty.
        BossDefeatedRPC message{killer ? Some(static_cast<std::int32_t>(killer->Value())) : std::nullopt};
        // The list is a member, so its storage can serve again for the next message. Clearing it
        // here drops what an earlier send may have left behind by throwing; clearing it after the
        // send keeps no recipients between two deaths.
        _recipients.clear();
        for (ServerEntity& actor : _actors) {
            _recipients.emplace_back(actor, _contexts);
        }
        _network.SendReliable(MakeMessage(std::move(message)), _recipients);
        _recipients.clear();
    }

    Contexts& _contexts;
    Group<ServerEntity>& _actors;
    ISrvNetworkService& _network;
    std::vector<SrvActor> _recipients;
};

} // namespace

void GrantBeaconPointsToTeamGlobalEventDescription::Describe(Fields& fields) {
    fields("pointsAmount", pointsAmount);
}

void ResetBeaconsGlobalEventLoadSystem::LoadNestedData(Contexts&, IMetaIdProvider&, MetaId, MetaEntity& rootEntity,
                                                       SceneObject& rootSource) {
    // The description has no data to copy: its presence on the scene object is the whole setting.
    if (rootSource.Find<ResetBeaconsGlobalEventDescription>() != nullptr) {
        rootEntity.isResetBeaconsGlobalEvent(true);
    }
}

void GrantBeaconPointsToTeamGlobalEventLoadSystem::LoadNestedData(Contexts&, IMetaIdProvider&, MetaId,
                                                                  MetaEntity& rootEntity, SceneObject& rootSource) {
    // Without a description the component isn't added, and its absence is what later keeps the
    // enrich system from marking the server entity.
    if (const auto* description = rootSource.Find<GrantBeaconPointsToTeamGlobalEventDescription>()) {
        rootEntity.ReplaceGrantBeaconPointsToTeamGlobalEvent({description->pointsAmount});
    }
}

void ResetBeaconsGlobalEventClientModule::Init(ClientGameBuilder& builder) {
    builder.AddLoadMetaSystem<ResetBeaconsGlobalEventLoadSystem>();
}

void GrantBeaconPointsToTeamGlobalEventClientModule::Init(ClientGameBuilder& builder) {
    builder.AddLoadMetaSystem<GrantBeaconPointsToTeamGlobalEventLoadSystem>();
}

void ResetBeaconsGlobalEventServerModule::Init(Contexts& contexts, ServerGamePipeline& pipeline) {
    // The two systems depend on each other: the first passes the mark from the meta entity to the
    // server entity, and the second reacts only to entities that have it.
    pipeline.spawnEnrich.Add<ResetBeaconsGlobalEventEnrichSystem>();
    pipeline.onDead.Add<ResetBeaconsGlobalEventServerSystem>(contexts);
}

void GrantBeaconPointsToTeamGlobalEventServerModule::Init(Contexts& contexts, ServerGamePipeline& pipeline) {
    // As with the reset, the mark must be on the entity before it dies, so it is added at spawn
    // and used in the death step.
    pipeline.spawnEnrich.Add<GrantBeaconPointsToTeamGlobalEventEnrichSystem>();
    pipeline.onDead.Add<GrantBeaconPointsToTeamGlobalEventTriggerSystem>(contexts);
}

void BossGlobalEventServerModule::Init(Contexts& contexts, ServerGamePipeline& pipeline, ISrvNetworkService& network) {
    // The network service is kept by reference and must outlive the pipeline's system.
    pipeline.onDead.Add<KillBossGlobalEventServerSystem>(contexts, network);
}

} // namespace Qel::Lumo::Shared
