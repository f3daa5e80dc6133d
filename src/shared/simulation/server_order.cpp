// The order of a server frame, for every game mode: one system a line.
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/abilities/abilities_registry.h"
#include "shared/abilities/daruvi.h"
#include "shared/abilities/drop_item_kinds.h"
#include "shared/abilities/energy_shield.h"
#include "shared/abilities/hank.h"
#include "shared/abilities/healing_station.h"
#include "shared/abilities/invisibility.h"
#include "shared/abilities/jump_ability.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/passive_regeneration.h"
#include "shared/abilities/passive_shields.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/swarm.h"
#include "shared/abilities/template_abilities.h"
#include "shared/abilities/transport_mode.h"
#include "shared/abilities/ultra_shield.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/agro.h"
#include "shared/damage/damage_zones.h"
#include "shared/damage/deferred_damage_system.h"
#include "shared/damage/dot_effects.h"
#include "shared/damage/effect_states.h"
#include "shared/damage/health_regeneration.h"
#include "shared/damage/hermit_dot.h"
#include "shared/damage/hit_report_systems.h"
#include "shared/damage/life_steal.h"
#include "shared/entities/event_processing.h"
#include "shared/entities/replication_utils.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/online_status.h"
#include "shared/netcode/server_snapshots.h"
#include "shared/physics/environment_modules.h"
#include "shared/players/actors_manager.h"
#include "shared/players/bot_systems.h"
#include "shared/players/drop_team_systems.h"
#include "shared/players/server_join_player_system.h"
#include "shared/players/server_lifecycle_systems.h"
#include "shared/players/server_spawn.h"
#include "shared/players/spawn_points.h"
#include "shared/rules/beacons.h"
#include "shared/rules/cheats.h"
#include "shared/rules/contest_zone.h"
#include "shared/rules/death_zones.h"
#include "shared/rules/destructible_objects.h"
#include "shared/rules/dpm_ttl_statistics_module.h"
#include "shared/rules/finish_rules.h"
#include "shared/rules/global_events.h"
#include "shared/rules/match_complete_system.h"
#include "shared/rules/quest_send_statistic_system.h"
#include "shared/rules/statistics_systems.h"
#include "shared/rules/turret_boss.h"
#include "shared/rules/warm_up_systems.h"
#include "shared/services/performance_service.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/ai_brains.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/processes.h"
#include "shared/simulation/room.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/simulation/server_uploads.h"
#include "shared/teams/team_managers.h"
#include "shared/weapons/server_weapon_creation.h"

namespace Qel::Lumo::Shared {
namespace {

using Model::GameMode;

// Seconds.
constexpr float DropTeamCooldownAfterDeath = 5;
// Handed to the system that removes dead characters, which runs after the one that tracks their
// time in that state.
constexpr float MaxTimeInDeadState = 10;
constexpr float BeaconTickDuration = 1;
// Shared by the finish-by-kills systems of BeaconRush, TeamDeathMatch and FreeForAll, so a change
// here reaches all three modes.
constexpr float KillDelay = 10;
// Used by BeaconRush and TeamDeathMatch; the FreeForAll system takes no such delay.
constexpr float FinishGameDelay = 2;

/// Makes a room's services, which its pipeline owns, and puts its systems in order.
class GameModeBuilder {
public:
    // The field initializers below do real work: by the time this body is entered, the slots and
    // the shared services have already been created inside the frame.
    GameModeBuilder(Room& room, Contexts& contexts, const RoomServices& services, ServerExecutionPipeline& frame)
        : _room(room), _contexts(contexts), _services(services), _frame(frame) {}

    // The order of these calls is the order of the frame, except that the first two only prepare:
    // one attaches score components, the other fills slots. Slots are filled before the later
    // steps embed them. Moving a call moves all of its systems relative to the others.
    void Build() {
        AddScores();
        RegisterGameModules();
        AddCommonSystems();
        AddSpawning();
        AddModeSystems();
        AddCombat();
        AddDeathAndRules();
        AddEndOfFrame();
    }

private:
    // Each call creates another manager in the frame, with its own record of assignments, so this
    // is called once, for the join system. FreeForAll sizes its manager by the room's maximum;
    // every other mode deals players over the fixed list of player teams.
    ITeamManager& MakeTeamManager() {
        if (_mode == GameMode::FreeForAll) {
            return _frame.Own<UniqueAssignTeamManager>(_room.MaxPlayersInRoom());
        }
        return _frame.Own<RoundRobinAssignTeamManager>(Team::PlayerTeamList);
    }

    // As with the team manager, a second call would start a second sequence of spawn points.
    // AddSpawning calls it once and shares the result between its spawn systems.
    ISpawnPointResolver& MakeSpawnPointResolver() {
        if (_mode == GameMode::FreeForAll) {
            return _frame.Own<SequentialSpawnPointResolver>();
        }
        return _frame.Own<SequentialTeamSpawnPointResolver>();
    }

    void AddScores() {
        // Needs the game entity, which the room creates before it asks for a pipeline. Modes that
        // are neither TeamDeathMatch nor have beacons get no score component here.
        ServerEntity& game = *_contexts.server().gameEntity();
        if (_mode == GameMode::TeamDeathMatch) {
            game.AddTdmGameState({});
            ReplicationUtils::AddReplication<TdmGameStateComponent>(game, ReplicationKind::Public);
        } else if (GameModeExtensions::HasBeacons(_mode)) {
            game.AddBeaconRushGameState({});
        }
    }

    /// Features put their systems into the slots, which the steps below embed.
    void RegisterGameModules() {
        // Line order matters within a slot: a feature registered earlier runs earlier in every
        // slot that it shares with a later one. The three initPartOf systems added directly below,
        // for example, run before whatever the energy shield module and those after it put into
        // that slot. Between different slots the order comes from where each one is embedded.
        _slots.spawnChildren.Add<ServerWeaponCreatePipelineSystem>(_contexts, _config, _entityIds);
        ServerDamageZoneGameModule::Init(_contexts, _config, _slots, _services.network, _damageGroups);
        _slots.initPartOf.Add<InitClientOnlyBehaveAbilitiesSystem>(_contexts, _config, _entityIds);
        _slots.initPartOf.Add<ServerShieldInitAbilitySystem>(_contexts, _config, _entityIds);
        _slots.initPartOf.Add<ServerCreateHealthRegenerationPassiveAbilitySystem>(_contexts, _config, _entityIds);
        ServerSelfEnergyShieldGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerPassiveShieldGameModule::Init(_contexts, _config, _entityIds, _time, _slots);
        ServerJumpAbilityGameModule::Init(_contexts, _slots);
        UltraShieldServerGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerInvisibilityAbilityGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerHankAbilityGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerLeaperAbilityGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerTransportModeAbilityGameModule::Init(_contexts, _config, _entityIds, _slots);
        ServerDaruviAbilityGameModule::Init(_contexts, _config, _entityIds, _time, _slots);
        SwarmServerGameModule::Init(_contexts, _config, _entityIds, _time, _slots);
        LifeStealServerModule::Init(_contexts, _config, _entityIds, _slots);
        HermitDotServerGameModule::Init(_contexts, _config, _slots);
        EnvironmentServerModule::Init(_contexts, _time, _entityIds, _slots);
        AnimationServerModule::Init(_contexts, _time, _slots);
        DestructibleObjectServerModule::Init(_contexts, _entityIds, _slots);
        _slots.execute.Add<ProcessSetInvulnerableCommandSystem>(_contexts);
        _slots.execute.Add<ProcessSetInvisibleCommandSystem>(_contexts);
        // The callback may run long after this builder is gone. It therefore captures a reference
        // to the manager itself, which the frame owns, and not the builder's this pointer.
        BigTurretBossServerGameModule::Init(
            _contexts, _config, [&actors = _actors](Team team) { return actors.CreateBotActor(team, {}); }, _entityIds,
            _aiBrains, _slots, _services.network);
        ContestZoneServerModule::Init(_contexts, _slots, _time, _entityIds, _services.settings.AllowCheats);
        BossGlobalEventServerModule::Init(_contexts, _slots, _services.network);
        // The same condition decides in AddScores whether the game carries a beacon score and in
        // AddModeSystems whether beacons are run. The three places have to agree.
        if (GameModeExtensions::HasBeacons(_mode)) {
            ResetBeaconsGlobalEventServerModule::Init(_contexts, _slots);
            GrantBeaconPointsToTeamGlobalEventServerModule::Init(_contexts, _slots);
        }
        DeathZoneServerModule::Init(_contexts, _slots);
        AgroServerGameModule::Init(_contexts, _time, _slots);
        DpmTtlStatisticsModule::Init(_contexts, _slots, _room.GameId(), _time, _services.dpmTtlStatisticsWriter);
    }

    void AddCommonSystems() {
        // These stand ahead of everything else in the frame, so what they write is there for all
        // the systems that follow.
        _frame.Add<TimeSystem<ServerEntity>>(_contexts.server(), _time, RukActorId::System);
        _frame.Add<ServerTickTimeSystem>(_contexts, _time);
        _frame.Add<LifeTimeSystem<ServerEntity>>(_contexts, _time);
        _frame.Add<GameTimeSystem>(_contexts, _time);

        _frame.Add<CooldownSystem>(_contexts, _time);
        _frame.Add<ServerInternalDeactivationRequestsSystem>(_contexts);
        _frame.Add<ServerConfirmActivationSystem>(_contexts, _time);
        _frame.Add<ServerAutoDeactivationAbilitySystem>(_contexts, _time);

        _frame.Add<ServerJoinPlayerSystem>(_room, _services, _actors, MakeTeamManager(), _aiBrains);
        _frame.Add<WarmUpStateServerSystem>(_contexts, _config.TypedSettings.WarmUpSettings.MinWarmupTime,
                                            _services.matchedPlayers, _time, _services.settings);
        // Cheats are added above the system that can break the frame, so they still run in a frame
        // that is cut short there.
        if (_services.settings.AllowCheats) {
            AddCommonCheats(_contexts, _frame);
        }

        _frame.Add<ReflectMetaDataOnServerSystem>(_contexts);
        _frame.Add<ReplicateClientStateOnServerSystem>(_contexts);
        // When a break system raises its flag, the execute phase ends right after it. Everything
        // executed below this line, from processes and spawning to the sending of snapshots, is
        // then skipped for that frame, while the clean-up phase still runs. A system that must
        // execute in every frame belongs above.
        _frame.Add<BreakPipelineIfInitialDataNotReceivedSystem>(_contexts, _room, _time);
        _frame.Add<SpawnPointInitSystem>(_contexts, _entityIds);
        _frame.Add<ServerTrackActorNetworkActivitySystem>(_contexts, _time);
        _frame.Add<ServerUpdateOnlineStatusSystem>(_contexts, _time);
        _frame.Add<AiServerUpdateOnlinePlayersSystem>(_aiBrains);
        _frame.Add<AiServerTransferControlToOnlinePlayerSystem>(_contexts, _aiBrains);
        _frame.Add<ServerClearOnStartGameSystem>(_contexts);

        // One system per pass, placed back to back. All three come before spawning and combat, so
        // those see what the processes did in the same frame. With the null service, handlers are
        // not timed.
        _frame.Add<ProcessExecuteSystem<ServerEntity>>(_contexts, _time, ProcessPass::Before,
                                                       NullPerformanceService::Instance());
        _frame.Add<ProcessExecuteSystem<ServerEntity>>(_contexts, _time, ProcessPass::Main,
                                                       NullPerformanceService::Instance());
        _frame.Add<ProcessExecuteSystem<ServerEntity>>(_contexts, _time, ProcessPass::After,
                                                       NullPerformanceService::Instance());
    }

    void AddSpawning() {
        // This bundle lives only until the method returns, whereas the systems live as long as the
        // frame. A system that takes it must keep its own copy and not a reference to the bundle.
        const SpawnServices spawning{_contexts, _config, _entityIds, _abilities, MakeSpawnPointResolver(), _time};
        _frame.Add<DropTeamDefaultSystem>(_contexts, DropTeamCooldownAfterDeath);
        if (_services.settings.AllowCheats) {
            _frame.Add<ServerCheatSpawnBotCharacterSystem>(spawning, _actors, _aiBrains);
        }
        _frame.Add<ServerSpawnCharacterSystem>(spawning);
        _frame.Add<ServerPreviousCharacterSaveSystem>(_contexts);
        _frame.Add<ServerSpawnBotCharacterSystem>(spawning);
        _frame.Add<ServerAssignPlayerHunterBehaviourSystem>(_contexts, _config);
        // Takes all the slots because the spawn slots are not embedded: their systems have
        // interfaces of their own, with a root entity or a description as argument, which the
        // frame's phases cannot call.
        _frame.Add<SpawnSystem>(_contexts, _slots);
        // Added after the feature modules have registered, so it comes behind anything they put
        // into the events slot. That slot is embedded at the very end of the frame, far from the
        // spawning here.
        _slots.events.Add<ServerWeaponCreateSystem>(_contexts, _config, _entityIds);
        // Stands directly behind the spawning systems, so that entities spawned in this frame can
        // get their abilities before combat begins.
        _frame.Embed(_slots.initPartOf);
    }

    // Modes that match neither branch, such as FreeForAll, add nothing here.
    void AddModeSystems() {
        if (GameModeExtensions::HasBeacons(_mode)) {
            _frame.Add<BeaconsSystem>(_contexts, _time, _entityIds, BeaconTickDuration);
            _frame.Add<CleanUpDeadInvadersSystem>(_contexts);
        } else if (_mode == GameMode::TeamDeathMatch) {
            _frame.Add<TdmUpdateKillStatisticsSystem>(_contexts);
        }
    }

    // Runs from cause to effect: the features' own work, then the damage it leads to, the
    // reactions to damage, zones, regeneration and shields, and finally dropped items. Death is
    // handled only in the next step, after both the damage and the healing of the frame.
    void AddCombat() {
        _frame.Add<ServerZoneVotingSystem>(_contexts);
        _frame.Add<ServerCreateDotEffectSourcesSystem>(_contexts, _config, _entityIds);
        _frame.Embed(_slots.execute);

        _frame.Add<ServerQuorumLessHitDamageSystem>(_contexts);
        _frame.Add<ServerDotEffectDoDamageSystem>(_contexts);
        _frame.Add<ServerDeferredDamageSystem>(_contexts, _time);
        _frame.Embed(_slots.dealDamage);

        _frame.Embed(_slots.serviceAbility);

        _frame.Add<ServerDotEffectOnDamageTriggerSystem>(_contexts);
        _frame.Embed(_slots.onDamage);

        // Zones deal their damage after the onDamage slot has run, so systems in that slot have
        // already had their turn when this damage is applied.
        _frame.Add<ServerDamageZoneDealDamageSystem>(_contexts, _time);
        _frame.Embed(_slots.serviceZone);
        _frame.Add<ServerDotEffectStateSystem>(_contexts);
        _frame.Add<ServerHermitDotEffectStateSystem>(_contexts);

        _frame.Add<ServerHealthRegenerationUpdateSegmentsSystem>(_contexts);
        _frame.Add<HealthRegenerationActivateBorderSystem>(_contexts);
        _frame.Add<ServerHealthRegenerationSystem>(_contexts);
        _frame.Add<ServerHealthRegenerationTargetSystem>(_contexts);
        _frame.Add<ServerShieldAbilitySystem>(_contexts);
        _frame.Add<ServerShieldAbilitySpeedChangeSystem>(_contexts);

        _frame.Add<ServerSpawnDropItemSystem>(_contexts, _entityIds, _time);
        _frame.Add<ServerSpawnDropItemTurretSystem>(_contexts, _entityIds, _time);
        _frame.Add<ServerSpawnDropItemHealingStationSystem>(_contexts, _entityIds, _time);
        _frame.Add<ServerHealingStationTargetTrackerSystem>(_contexts, _time);
        _frame.Add<ServerSpawnDropItemWallShieldSystem>(_contexts, _entityIds, _time);
    }

    void AddDeathAndRules() {
        _frame.Add<ServerTrackTimeInDeadStateSystem>(_contexts, _time);
        _frame.Add<ServerOnCharacterBecomeDeadSystem>(_contexts);
        _frame.Add<ServerRemoveDeadCharactersSystem>(_contexts, MaxTimeInDeadState);
        _frame.Embed(_slots.onDead);
        // Runs here so that the finish rules below work with a fresh count, and again in
        // AddEndOfFrame once entities have been destroyed.
        _frame.Add<DropTeamCacheMembersCountSystem>(_contexts);
        AddFinishRules();

        _frame.Add<GameStatisticsSystem>(_contexts);
        _frame.Add<HpRegenStatisticsSystem>(_contexts);
        _frame.Add<AbilityActivationStatisticsSystem>(_contexts);
        _frame.Add<AbilityTimeStatisticsSystem>(_contexts, _time);
        // The statistics systems come first, so they have processed this frame before a completed
        // match is reported. This one joins the slot after the feature modules and therefore runs
        // behind theirs.
        _slots.matchCompleted.Add<QuestSendStatisticSystem>(_contexts, _services.gameServerClient, _room, _time);
        // This slot is handed over and not embedded: its systems have no Execute, only callbacks
        // for a player's finish and for the end of the match.
        _frame.Add<ServerMatchCompleteSystem>(_contexts, _slots.matchCompleted);
    }

    /// The tutorial has none: its script ends it.
    void AddFinishRules() {
        // Compares the mode itself and does not ask HasBeacons, so another mode with beacons would
        // run them without getting a finish rule here. A new mode needs its own branch if it is to
        // end by kills or timeout.
        if (_mode == GameMode::BeaconRush) {
            _frame.Add<BeaconRushFinishGameByKillsSystem>(_contexts, _time, KillDelay, FinishGameDelay);
            _frame.Add<BeaconRushFinishGameByWinPointsSystem>(_contexts);
            _frame.Add<BeaconRushFinishGameByTimeoutSystem>(_contexts);
        } else if (_mode == GameMode::TeamDeathMatch) {
            _frame.Add<TdmFinishGameByKillsSystem>(_contexts, _time, KillDelay, FinishGameDelay);
            _frame.Add<TdmFinishGameByTimeoutSystem>(_contexts);
        } else if (_mode == GameMode::FreeForAll) {
            _frame.Add<FfaFinishGameByKillsSystem>(_contexts, _time, KillDelay);
            _frame.Add<FfaFinishGameByTimeoutSystem>(_contexts);
        }
    }

    void AddEndOfFrame() {
        // The order around the snapshot is what counts. Removals and counts come before it, so
        // that it describes the finished frame; the clean-up of messages, events and ticks comes
        // after it, so that this data still exists while the snapshot is made.
        _frame.Embed(_slots.cleanupOnDead);
        _frame.Add<ServerDestroySystem>(_contexts, _time);
        _frame.Add<ServerCountCharactersSystem>(_contexts);
        _frame.Add<DropTeamCacheMembersCountSystem>(_contexts);

        _frame.Add<ServerSendDeltaNetSyncSystem>(_contexts, _time, _services.network);

        // Despite its name, this slot holds execute systems, so they belong to the execute phase
        // and a break skips them too.
        _frame.Embed(_slots.cleanup);
        _frame.Add<RecycleNetworkMessagesSystem>(_contexts);
        _frame.Add<CleanupEventsSystem>(_contexts);
        _frame.Add<ServerCleanupTicksSystem>(_contexts);
        _frame.Add<ServerCleanupJustActivatedFlagSystem>(_contexts);
        _frame.Add<ServerZoneCleanVotingEventsSystem>(_contexts);

        // Accepts any ISystem, so an entry may take part in initialization, execution, clean-up or
        // tear-down. In each of these it comes behind the systems added above.
        _frame.Embed(_slots.events);
    }

    // Declaration order is essential, because fields are initialized from top to bottom. The
    // references come first, since the initializers below read them, and _time must precede
    // _actors, which is built from it.
    Room& _room;
    Contexts& _contexts;
    const RoomServices& _services;
    ServerExecutionPipeline& _frame;

    const GameMode _mode = _room.GameMode();
    const Model::LumoGameConfig& _config = _room.GameConfig();
    const ITimeService& _time = _services.time;

    // Everything made with Own belongs to the frame, and the fields here are mere references. The
    // systems can thus go on using these objects after the builder has been destroyed.
    ServerGamePipeline& _slots = _frame.Own<ServerGamePipeline>();
    IEntityIdentityFactory& _entityIds = _frame.Own<DefaultEntityIdentityFactory>();
    IActorsManager& _actors = _frame.Own<ActorsManager>(_contexts, _time);
    AiServerBrainResolver& _aiBrains = _frame.Own<AiServerBrainResolver>(_contexts);
    const IAbilitiesRegistry& _abilities = _frame.Own<AbilitiesRegistry>();
    DamageGroupIdManager& _damageGroups = _frame.Own<DamageGroupIdManager>();
};

} // namespace

// Must be called once the world has its game entity. The frame comes back assembled but not
// initialized; the room calls Initialize on it before the first Execute.
std::unique_ptr<ServerExecutionPipeline> GameModesFactory::CreateGameMode(Room& room, Contexts& contexts,
                                                                          const RoomServices& services) {
    auto frame = std::make_unique<ServerExecutionPipeline>(contexts);
    // The builder is a temporary that dies at the end of this statement, so nothing in the frame
    // may point to it.
    GameModeBuilder(room, contexts, services, *frame).Build();
    return frame;
}

} // namespace Qel::Lumo::Shared
