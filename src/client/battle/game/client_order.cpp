/*
 * Assembles the client's battle frame: one pipeline that holds both the services and the systems
 * in their running order. CreateGameSystems makes the pipeline, and a temporary ClientOrder fills
 * it. Build first publishes services and lets game modules put systems into slots, then adds the
 * systems step by step and embeds the slots at their places. Services made through Own belong to
 * the pipeline, so systems can go on using them when ClientOrder is gone. Moving a line in a step
 * changes when that system runs.
 */
#include "client/battle/game/client_order.h"

#include "client/analytics/battle_analytics.h"
#include "client/analytics/battle_performance.h"
#include "client/battle/camera_render/ability_camera_influences.h"
#include "client/battle/camera_render/camera_systems.h"
#include "client/battle/combat_views/abilities/ability_guidelines.h"
#include "client/battle/combat_views/abilities/healing_station_views.h"
#include "client/battle/combat_views/bosses/turret_boss_client.h"
#include "client/battle/combat_views/damage_zones/client_damage_zones.h"
#include "client/battle/combat_views/effects/hit_actions.h"
#include "client/battle/combat_views/effects/vfx_client_system.h"
#include "client/battle/combat_views/sounds/hit_sound_system.h"
#include "client/battle/combat_views/sounds/sound_map.h"
#include "client/battle/combat_views/weapons/bullet_view_controller.h"
#include "client/battle/game/battle_hud_service.h"
#include "client/battle/game/camera_dolly_system.h"
#include "client/battle/game/client_bots.h"
#include "client/battle/game/common_meta_data.h"
#include "client/battle/game/connection_quality_watch.h"
#include "client/battle/game/frame_services.h"
#include "client/battle/game/input_manager.h"
#include "client/battle/game/load_map_system.h"
#include "client/battle/game/spectator_mode.h"
#include "client/battle/game/utility_systems.h"
#include "client/battle/hud/bars/boss_health_hud.h"
#include "client/battle/hud/bars/hp_bars_hud_system.h"
#include "client/battle/hud/common/common_hud_system.h"
#include "client/battle/hud/controls/control_systems.h"
#include "client/battle/hud/controls/movement_input.h"
#include "client/battle/hud/hud_warm_up.h"
#include "client/battle/hud/messages/game_messages_hud_system.h"
#include "client/battle/hud/minimap/minimap_hud_system.h"
#include "client/battle/hud/minimap/minimap_manager.h"
#include "client/battle/hud/results/match_complete_system.h"
#include "client/battle/hud/score/contest_zone_hud.h"
#include "client/battle/hud/score/top_hud_systems.h"
#include "client/battle/hud/spawn/spawn_systems.h"
#include "client/battle/hud/tutorial/tutorial_hud_controller.h"
#include "client/battle/hud/tutorial/tutorial_systems.h"
#include "client/battle/hud/weapons/weapon_group_hud_system.h"
#include "client/battle/hud/window/visibility_marker_system.h"
#include "client/core/settings/player_settings.h"
#include "client/core/utils/platform_helper.h"
#include "client/gui/core/gui_manager.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/player_facade.h"
#include "client/scene/camera_manager.h"
#include "client/scene/outline_target_system.h"
#include "client/scene/weapon_mounts.h"
#include "client/screens/meta_tutorial.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/service_locator_context.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/scene/debug_lines.h"
#include "platform/services/di_container.h"
#include "shared/abilities/abilities_registry.h"
#include "shared/abilities/client_activation.h"
#include "shared/abilities/daruvi.h"
#include "shared/abilities/drop_item_kinds.h"
#include "shared/abilities/hank.h"
#include "shared/abilities/healing_station.h"
#include "shared/abilities/invisibility.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/swarm.h"
#include "shared/abilities/transport_mode.h"
#include "shared/abilities/ultra_shield.h"
#include "shared/bots/ai_client_systems.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/bots/scenario_components.h"
#include "shared/bots/scenario_systems.h"
#include "shared/bots/tutorial_events_history.h"
#include "shared/bots/visibility_systems.h"
#include "shared/damage/agro.h"
#include "shared/damage/damage_zones.h"
#include "shared/damage/daruvi_zone_sightings.h"
#include "shared/damage/effect_states.h"
#include "shared/damage/hit_report_systems.h"
#include "shared/damage/hit_visuals.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/processes.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/netcode/client_snapshots.h"
#include "shared/netcode/client_uploads.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/interpolation_systems.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/system_events.h"
#include "shared/physics/animatable_objects.h"
#include "shared/physics/carrying_systems.h"
#include "shared/physics/environment_modules.h"
#include "shared/physics/physics_module.h"
#include "shared/physics/remote_move_systems.h"
#include "shared/physics/travolator_zone.h"
#include "shared/players/client_lifecycle_systems.h"
#include "shared/players/client_player_systems.h"
#include "shared/players/role_systems.h"
#include "shared/rules/beacons_client_module.h"
#include "shared/rules/client_match_systems.h"
#include "shared/rules/destructible_objects.h"
#include "shared/rules/global_events.h"
#include "shared/services/performance_service.h"
#include "shared/services/random_service.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/processes.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/views/debug_drawing.h"
#include "shared/views/view_components.h"
#include "shared/views/view_systems.h"
#include "shared/views/view_variants.h"
#include "shared/weapons/aiming/aim_point_systems.h"
#include "shared/weapons/aiming/aim_resolve_target_system.h"
#include "shared/weapons/aiming/weapon_aim_systems.h"
#include "shared/weapons/client_input_system.h"
#include "shared/weapons/client_weapon_spawn_system.h"
#include "shared/weapons/effects/effect_controllers_factory.h"
#include "shared/weapons/effects/effects_as_particles.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/projectiles/projectile_flight.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"
#include "shared/weapons/projectiles/projectile_shooting_system.h"
#include "shared/weapons/shooting_cycle.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_meta_data.h"
#include "shared/weapons/weapon_stray.h"

namespace Qel::Lumo::Client {
namespace {

// Passed for both size arguments of HitScansService, so a change here moves the two together.
constexpr int MaxCastsPerBatch = 1000;
// At 60 frames a second this is 15 frames.
constexpr float ObsoleteHitSeconds = 0.25F;

/// Makes the services of a client's battle, which its pipeline owns, and puts its systems in order: one a line.
class ClientOrder {
public:
    // Construction already has effects: the member initialisers at the end of the class create
    // services inside the pipeline, before Build is called.
    ClientOrder(const BattleServices& services, const JoinedGame& game, ClientExecutionPipeline& frame)
        : _services(services), _game(game), _frame(frame) {}

    // Meant to run once per pipeline. The first two calls must stay in front, because the later
    // steps embed slots that RegisterGameModules fills.
    void Build() {
        PublishServices();
        RegisterGameModules();

        AddStartOfFrame();
        AddMapLoading();
        AddServerState();
        AddControlsHud();
        AddInput();
        AddBots();
        AddDeathAndMatchEnd();
        AddSpawnSelection();
        AddSpawning();
        AddMovement();
        AddWeapons();
        AddAiming();
        AddEffects();
        AddUpload();
        AddCameraAndHud();
        AddEndOfFrame();
    }

private:
    // Fetches a service from the application's container. Such a service is not owned by the
    // pipeline, unlike one made with Own.
    template <class Service>
    Service& App() const {
        return _services.container.Resolve<Service>();
    }

    /// For views and behaviour trees, which reach services through their contexts.
    void PublishServices() {
        ServiceLocatorContext& locator = _contexts.serviceLocator();
        // Interpolation and scene nodes are handed over as shared pointers, while bots, behaviours
        // and analytics go in as plain addresses. The behaviour factory belongs to the pipeline,
        // so its address is good only while this pipeline lives.
        locator.SetInterpolationManager({_interpolation});
        locator.SetHierarchyLocator({_sceneNodes});
        locator.SetBotManager({&_services.bots});
        locator.SetAiBehaviourFactory({&_aiBehaviours});
        locator.SetAnalyticsClient({&App<Analytics::Client::IAnalyticsClient>()});
        // Outside the tutorial these two are not set here, so code that reads them has to allow
        // for their absence.
        if (_isTutorial) {
            locator.SetTutorialEventsHistory({std::make_shared<TutorialEventsHistory>()});
            locator.SetHudElementsController({std::make_shared<TutorialHudController>(_contexts)});
        }
        // The developer console's explosion casts with the frame's own service. A rejoin builds the frame again.
        _services.container.Unbind<HitScansService>();
        // The pipeline still owns the service, so this binding is valid only as long as the
        // pipeline. Unbinding first lets a second build replace the entry with its own service.
        _services.container.BindReference(_hitScans);
    }

    /// Features put their systems into the slots, which the steps below embed.
    void RegisterGameModules() {
        MetaClientModule::Init(_slots, _world);
        // The module gets the same behaviour factory that ClientKillSystem and ClientDestroySystem
        // receive further down, so all of them work with one instance.
        AiClientGameModule::Init(_contexts, _slots, _aiBehaviours);
        _slots.AddLoadMetaSystem<WeaponLoadMetaDataSystem>(_assets, _resources, ResourcesContextsMap::Battle, false);
        BeaconsClientModule::Init(_contexts, _slots, _world);
        EnvironmentClientModule::Init(_contexts, _world, _views, _slots, _sceneNodes);
        DestructibleObjectClientModule::Init(_contexts, _world, _views, _slots);
        AgroClientGameModule::Init(_slots);
        UltraShieldClientGameModule::Init(_contexts, _slots);
        ClientInvisibilityAbilityGameModule::Init(_contexts, _slots);
        ClientHankAbilityGameModule::Init(_contexts, _slots);
        // The leaper and the turret boss each get an area damage service of their own, but both
        // services cast through the one shared _hitScans.
        ClientLeaperAbilityGameModule::Init(_contexts, _frame.Own<AreaDamageService>(_hitScans), _slots);
        ClientTransportModeAbilityGameModule::Init(_contexts, _slots);
        ClientDaruviAbilityGameModule::Init(_contexts, _slots);
        // Added straight to the slot, behind the module's own Init. It therefore runs where
        // AddMovement embeds execAbilities, after the physics systems.
        _slots.execAbilities.Add<ClientDaruviTrackZonePopulationSystem>(_contexts);
        SwarmClientGameModule::Init(_contexts, _slots);
        TravolatorZoneClientModule::Init(_slots, _contexts, _world);
        ClientDamageZoneGameModule::Init(_contexts, _slots);
        ResetBeaconsGlobalEventClientModule::Init(_slots);
        GrantBeaconPointsToTeamGlobalEventClientModule::Init(_slots);
        BigTurretBossClientGameModule::Init(_contexts, _config, _aiBehaviours, _slots, _time,
                                            _frame.Own<AreaDamageService>(_hitScans), _world, _resources);
    }

    void AddStartOfFrame() {
        _frame.Add<ClientKillCharacterEventSystem>(_contexts);
        // The connection watch is passed here but takes its own turn only in AddServerState. Input
        // therefore sees the state the watch had before this frame's update.
        _frame.Add<InputUpdateSystem>(_services.input, *_connectionQuality);
        _frame.Add<ClientMatchStateTracker>(_contexts);
        _frame.Embed(RoleSystems::Create(_contexts, _player));
        _frame.Add<ClientFinishWarmUpSystem>(_contexts, _services.warmUp);
        // Embedded right behind ClientFinishWarmUpSystem, so the modules' own warm-up work can
        // follow in the same frame.
        _frame.Embed(_slots.finishWarmUp);
        _frame.Add<DebugSystem>(_contexts, _world.Get<DebugLines>());
    }

    void AddMapLoading() {
        // The starting id is read once, while the pipeline is being built. The pipeline owns the
        // provider because the meta load system needs it in later frames.
        auto& metaIds = _frame.Own<MetaIdProvider>(App<ICommonMetaData>().NextMetaId());
        _frame.Add<LoadMapSystem>(_contexts, _world);
        _frame.Embed(_slots.metaLoadViaInit);
        // This system receives the whole builder instead of an embedded slot. That is one reason
        // the builder must live as long as the pipeline and not just until Build ends.
        _frame.Add<MetaLoadSystem>(_contexts, metaIds, _resources, _slots);
    }

    void AddServerState() {
        // Time comes first in this step, so the lifetime and event systems below it work with the
        // current frame's time.
        _frame.Add<TimeSystem<ClientEntity>>(_contexts.client(), _time, _player);
        _frame.Add<LifeTimeSystem<ClientEntity>>(_contexts, _time);
        _frame.Add<ProcessSystemEventsSystem>(_contexts, _game.systemEvents, _time);
        // An existing object is added here instead of a new one being made, because other systems
        // already hold references to this same watch.
        _frame.Add(_connectionQuality);
        // The reset stands ahead of the delta handling. In the opposite order, a flag raised for
        // state that arrived this frame would be wiped at once.
        _frame.Add<ClientResetServerStateReceivedFlagSystem>(_contexts);
        _frame.Add<ClientHandleDeltaNetSyncSystem>(_contexts);
        _frame.Add<ClientReflectDeadToClientContextSystem>(_contexts);
        _frame.Add<ClientRegisterActorSystem>(_contexts, _player);
        _frame.Add<ClientCleanupDeadCharactersSystem>(_contexts);
        _frame.Add<ClientCleanLostZonesSystem>(_contexts);
        _frame.Add<ClientHitScanReleaseLeakedHandlersSystem>(_contexts);
        // The modules' preparation runs once the server's changes have been handled, and before
        // scenarios, input and bots.
        _frame.Embed(_slots.prepareFrame);
        _frame.Add<ScenarioInitSystem>(_contexts, _world, _config);
        _frame.Add<ScenarioExecuteSystem>(_contexts, _time);
    }

    void AddControlsHud() {
        // The last argument is true in every mode but the tutorial.
        _frame.Add<HudWarmUpSystem>(_contexts, _resources, _gui, _config, !_isTutorial);
        _frame.Add<BossHudVisibilitySystem>(_contexts);
        // Beacon modes are tested first, and team deathmatch only if that fails, so a battle gets
        // at most one of the two. A mode that matches neither gets no top HUD from this branch.
        if (GameModeExtensions::HasBeacons(_mode)) {
            _frame.Add<BeaconsTopHudSystem>(_contexts, _gui);
        } else if (_mode == Model::GameMode::TeamDeathMatch) {
            _frame.Add<TdmTopHudSystem>(_contexts, _gui);
        }
        _frame.Add<GameDisconnectHudSystem>(*_connectionQuality, _gui, _services.finishGame, _assets);
        _frame.Add<GameMenuHudSystem>(_contexts, _gui, *_connectionQuality);
        _frame.Add<HpBarsHudSystem>(_contexts, _player, _gui, _resources);
        // The tutorial leaves out only the minimap's HUD system. The MinimapManager itself is
        // created in every mode by its member initialiser.
        if (!_isTutorial) {
            _frame.Add<MinimapHudSystem>(_contexts, _player, _gui, _minimap, *_sceneNodes, _world.Get<Input>());
        }
        // The on-screen controls share one input object with InputUpdateSystem. They stand before
        // AddInput, so what they record can be used by the input systems of the same frame.
        _frame.Add<MoveAndRotationInputHudSystem>(_contexts, _world, _gui, _services.input);
        _frame.Add<WeaponGroupHudSystem>(_contexts, _world, _gui, _services.input, App<ManagerPlayerSettings>());
        _frame.Add<BossHealthHudSystem>(_contexts, _gui, _player);
        _frame.Add<ContestZoneHudSystem>(_contexts, _gui);
    }

    void AddInput() {
        // The limit equals two seconds of network frames: a rate of 30 gives 60.
        const int maxShootFrameDiff = 2 * static_cast<int>(_settings.NetworkFPS());
        _frame.Add<ClientPollInputEventsSystem>(_contexts, _services.inputEvents);
        // Add returns the new system, and the guideline system takes it as an argument. The parent
        // therefore has to be added first.
        const auto& guidelineParent = _frame.Add<AbilityGuidelineParent>(_world);
        _frame.Add<AbilityGuidelineSystem>(_contexts, _config, _time, guidelineParent);
        // Decided once, when the pipeline is built. An account level gained during the battle does
        // not bring the system in until the next build.
        if (CanSwitchWeapons()) {
            _frame.Add<WeaponSwitchingSystem>(_contexts);
        }
        _frame.Add<ClientApplyPlayerInputSystem>(_contexts, _player);
        _frame.Add<ClientInputSystem>(_contexts, _player, _time, *_interpolation, maxShootFrameDiff);
    }

    // With no level in the config, switching is open to everyone and the player's state is not
    // even looked up. Otherwise the account must have reached that level: with 5 configured, level
    // 4 is refused and level 5 is allowed.
    bool CanSwitchWeapons() const {
        const Maybe<int> fromLevel = _config.TypedSettings.WeaponDisableFeatureStartAccountLevel;
        return !fromLevel || App<IPlayerManagerHighLevel>().PlayerState().AccountProgression.Level() >= *fromLevel;
    }

    void AddBots() {
        // Stands ahead of ClientSpawnBotSystem, so requests it creates in its turn can be sent in
        // the same frame.
        _frame.Add<ClientSpawnPredefinedBotsSystem>(_contexts, _world, _services.bots);
        _frame.Add<ClientSpawnBotSystem>(_contexts);
        _frame.Add<ClientHandleBossDefeatedEventSystem>(_contexts);
        _frame.Add<ClientHandleBossDamageRewardEventSystem>(_contexts);
        _frame.Add<ClientCheatInputSystem>(_contexts, _services.connection, _services.battle.SpawnCharacter);
        _frame.Add<AiClientAddSightSystem>(_contexts);
        _frame.Add<AiClientUpdateSystem>(_contexts, _time, *_connectionQuality);
        _frame.Add<AiClientUpdateSightSystem>(_contexts, _time);
        _frame.Add<AimToSceneNodeClientSystem>(_contexts, *_sceneNodes);
    }

    void AddDeathAndMatchEnd() {
        _frame.Add<DeathExplosionSystem>(_contexts);
        _frame.Add<ClientKillSystem>(_contexts, _views, _aiBehaviours);
        // Only the tutorial gets these two. They sit behind ClientKillSystem, so they run once
        // this frame's kills have been handled.
        if (_isTutorial) {
            _frame.Add<TutorialFinishSystem>(_contexts, App<ICoreTutorialController>(),
                                             App<Analytics::Client::IAnalyticsClient>());
            _frame.Add<TutorialTasksSystem>(_gui, _contexts);
        }
        // This system and the one for teams are added whatever the mode is. Telling which of them
        // applies is left to the systems, so neither can assume a matching mode.
        _frame.Add<FfaFinishGameOnClientSystem>(_contexts, _services.gameConfig.Value, _services.finishGame);
        _frame.Add<TeamsFinishGameOnClientSystem>(_contexts, _services.gameConfig.Value, _services.finishGame,
                                                  _analytics);
    }

    void AddSpawnSelection() {
        // One value serves both the camera and the spawn selection, so that after a death they
        // wait equally long. Two separate values could bring up the screen while the camera is
        // still resting.
        const TimeSpan afterDeathDelay = _settings.SpawnPanelAfterDeathDelay();
        _frame.Add<ClientCameraDollyActivationSystem>(_player, _contexts, _time, afterDeathDelay);
        // In the tutorial the camera dolly still runs, but there is no spawn screen and no choice
        // of character through it.
        if (!_isTutorial) {
            // Owned by the pipeline because two systems share the screen: one sets its drop team
            // and the other handles the selection.
            auto& screen = _frame.Own<SpawnScreenService>(_gui, _minimap, _contexts, _analytics);
            _frame.Add<ClientSetDropTeamViewSystem>(_contexts, screen);
            _frame.Add<ClientSelectCharacterForSpawnSystem>(_player, _contexts, _time, screen, _services.connection,
                                                            _minimap, _services.finishGame, afterDeathDelay,
                                                            *_sceneNodes);
        }
    }

    void AddSpawning() {
        _frame.Add<ClientCharacterSpawnSystem>(_contexts, _config, _views, _frame.Own<AbilitiesRegistry>(), _player);
        // Module spawning comes after the character's and before CreateViewSystem, so entities
        // made here can get their views in the same frame.
        _frame.Embed(_slots.spawn);
        _frame.Add<CreateViewSystem>(_contexts, _views);
        _frame.Add<ClientHierarchyMountSystem>(_contexts);
        _frame.Add<ClientAbilityInputSystem>(_contexts);
        _frame.Add<ClientActivateWithConfirmationSystem>(_contexts, _time);
        _frame.Add<ClientDeactivateViaStateSwitchSystem>(_contexts);
        _frame.Add<ClientCallbacksAbilityActivationSystem>(_contexts);
        _frame.Add<ActiveAbilityViewSystem>(_contexts);
        _frame.Add<ClientWeaponSpawnSystem>(_contexts, _config, _player, _views);
        _frame.Add<ClientAnimatorViewSystem>(_contexts, _time);
        // Ability set-up closes the step, when the character, view and weapon spawn systems have
        // had their turn.
        _frame.Embed(_slots.initAbilities);
    }

    void AddMovement() {
        // The same limit goes to the system that removes old extrapolation and to the physics
        // module. Keep it one value, or the two would disagree about when extrapolation ends.
        const float maxExtrapolationTime = _settings.GetCurrentEnvironment().extrapolationTime;
        _frame.Embed(VisibilitySystems::Create(_contexts, _player, _hitScans, _time));
        _frame.Add<AttachCameraSystem>(_contexts);
        _frame.Add<ClientRemoveObsoleteExtrapolationSystem>(_contexts, _time, maxExtrapolationTime);
        _frame.Add<ClientInterpolationSystem>(_contexts, _time, _settings.MaxInterpolationDeltaTolerance(),
                                              *_interpolation);
        // Has to follow the interpolation system, whose result it corrects.
        _frame.Add<FixInterpolationVelocity>(_contexts, _time);
        // Unlike the modules set up earlier, this one receives the pipeline itself as well as the
        // slots. Its place among these lines therefore counts, just as it does for an Add.
        PhysicsSystemsModule::Init(_frame, _slots, _contexts, _time, *_connectionQuality, *_interpolation,
                                   maxExtrapolationTime);
        // Abilities execute after interpolation and physics, so they work with positions already
        // moved this frame.
        _frame.Embed(_slots.execAbilities);
    }

    void AddWeapons() {
        // One factory for effect controllers serves the projectile services and the particle
        // systems below, so they all draw on the same instance.
        auto& controllers = _frame.Own<EffectControllersFactory>(_resources, App<IProcessAggregatorsFactory>());
        // The projectile factory is likewise shared, by clip-based shooting and by
        // ProjectileShootingSystem at the end of the step. Both of its helpers, the controllers
        // and the random service, belong to the pipeline too.
        auto& projectiles = _frame.Own<ClientProjectileShootingFactory>(
            ProjectileServices{_contexts, _config, controllers, _effects, _frame.Own<DefaultRandomService>()});
        _frame.Add<WeaponTriggerDelayedWeaponSystem>(_contexts, _time, _player);
        _frame.Add<WeaponMountDeviceInitSystem>(_contexts, _aimSettings);
        _frame.Add<WeaponAimSystem>(_contexts, _time, _aimSettings);
        _frame.Add<WeaponShootingSpeedSystem>(_contexts, _time);
        _frame.Add<WeaponClientUpdateShootFrameHistorySystem>(_contexts);
        _frame.Add<WeaponClipBasedShootingSystem>(_contexts, projectiles);
        _frame.Add<WeaponDynamicStraySystem>(_contexts, _time);
        _frame.Add<ClientRemoveObsoleteHitsSystem>(_contexts, _time, ObsoleteHitSeconds);
        // The checking and scheduling systems must get the same flights object, since one works on
        // what the other has recorded.
        auto& flights = _frame.Own<ProjectileFlights>(_contexts.client());
        // Checking comes before scheduling, and the casts run later still, in
        // HitScansExecuteSystem. A cast scheduled in frame 10 is thus checked in frame 11.
        // Swapping the first two would make the check look at casts that have not run.
        _frame.Add<ProjectileClientCheckHitScansSystem>(_contexts, _hitScans, flights, controllers);
        _frame.Add<ProjectileClientScheduleHitScansSystem>(_contexts, _hitScans, flights);
        _frame.Add<ObjectFollowingSystem>(_contexts);
        _frame.Add<ClientEffectsAsParticlesPreloaderSystem>(_contexts, controllers);
        _frame.Add<ClientUpdateEffectsAsParticleSystem>(_contexts, _effects, controllers);
        _frame.Add<ClientSpawnEffectsAsParticleSystem>(_contexts, controllers, _effects);
        // Stands behind the visibility and projectile systems, which use the same service, so
        // casts they queue this frame run together. The area scan check follows directly.
        _frame.Add<HitScansExecuteSystem>(_hitScans);
        _frame.Add<ClientCheckAoeScansSystem>(_contexts);
        _frame.Add<ProjectileShootingSystem>(_contexts, projectiles);
        // The module's second half: its Init filled slots earlier, while these systems go straight
        // into the pipeline at this point.
        ClientDamageZoneGameModule::AddSystems(_frame, _contexts, _config, _player);
    }

    void AddAiming() {
        // The wrapper is owned by the pipeline because the aim point system needs it beyond this
        // method.
        const auto& screen = _frame.Own<EngineScreenService>(_world.Get<Screen>());
        const IAimZoneResolver& zones = _services.hud.GetAimZoneResolver();
        // The target is resolved first, then the aim point moves, then the crosshair is drawn, so
        // the picture shows this frame's aim. AddWeapons has already run by now, which means
        // weapon systems work with the aim left by the frame before.
        _frame.Add<AimResolveTargetSystem>(_contexts, _time, _aimSettings, zones, _player, _crosshair);
        _frame.Add<AimPointMoveSystem>(_contexts, screen, _time, _aimSettings, zones);
        _frame.Add<AimRenderCrosshairSystem>(_contexts, _crosshair);
        _frame.Add<AimScreenRectSystem>(_contexts);
    }

    void AddEffects() {
        _frame.Add<HitActionSystem>(_contexts);
        _frame.Add<HitSoundSystem>(_contexts, _time, _world);
        _frame.Add<UnregisterSoundTimerSystem>(_contexts, App<ISoundService>(), _time);
        _frame.Add<HitClientVisualizeSystem>(_contexts, _effects);
        // The effect settings are loaded while the pipeline is being built, so that asset has to
        // be available by then.
        _frame.Add<HitServerVisualizeSystem>(_contexts, _assets.Load<VfxSettings>(VfxSettings::Path));
        _frame.Add<ClientSpawnDropItemSystem>(_contexts);
        _frame.Add<ClientSpawnDropItemTurretSystem>(_contexts);
        _frame.Add<ClientSpawnDropItemHealingStationSystem>(_contexts);
        _frame.Add<ClientHealingStationClearVfxSystem>(_world);
        _frame.Add<ClientMaterialFloatSystem>(_contexts, _time);
        _frame.Add<CameraInfluenceSystem>(_contexts);
        // Three systems instead of one, so that each pass finishes for all processes before the
        // next pass starts. A process in Main can rely on the work of every process in Before.
        _frame.Add<ProcessExecuteSystem<ClientEntity>>(_contexts, _time, ProcessPass::Before, _deepProfile);
        _frame.Add<ProcessExecuteSystem<ClientEntity>>(_contexts, _time, ProcessPass::Main, _deepProfile);
        _frame.Add<ProcessExecuteSystem<ClientEntity>>(_contexts, _time, ProcessPass::After, _deepProfile);
        // Runs after all three passes, so it sees any movement the processes have made this frame.
        _frame.Add<ProjectileClientUpdateRotationSystem>(_contexts, _time);
        _frame.Add<VfxClientSystem>(_contexts, _views);
        _frame.Add<ClientEffectStateSystem>(_contexts);
    }

    void AddUpload() {
        // Seconds between uploads: a rate of 20 gives 0.05. The cast matters, because with whole
        // numbers any rate above 1 would give 0.
        const float timeBetweenSends = 1 / static_cast<float>(_settings.NetworkFPS());
        _frame.Add<ClientStartGameAnalyticSystem>(_analytics);
        _frame.Add<ClientPlayTimeAnalyticsSystem>(_contexts, _analytics);
        // Destruction waits until weapons, aiming and effects have had their turn, so they can
        // still reach entities that are marked to go.
        _frame.Add<ClientDestroySystem>(_contexts, _views, _aiBehaviours);
        _frame.Add<DebugDestroySystem>(_contexts, _time);
        _frame.Add<ClientCleanupDestroyedServerEntitiesSystem>(_contexts);
        // The upload closes the step, so it works with a frame whose input, shooting and
        // destruction are already settled.
        _frame.Add<ClientToServerReplicationScope>(_contexts, _services.connection, _time, timeBetweenSends);
    }

    void AddCameraAndHud() {
        _frame.Add<ClientSetupSpectatorModeSystem>(_contexts);
        _frame.Add<ClientSpectatorBehaviourModeSystem>(_contexts, _gui);
        // The camera follows movement, effects and camera influences, so it is placed by this
        // frame's positions and not by the last ones.
        _frame.Add<CameraSystem>(_services.camera, _time, App<ManagerPlayerSettings>(), _services.input.Config());
        _frame.Add<ShootHandleWeaponSystem>(_contexts);
        _frame.Add<WatchImpulseCameraSystem>(_contexts);
        _frame.Add<CommonHudSystem>(_contexts, _player, _gui, _resources, _time, _aimSettings);
        // Find is used because a world may have no renderer, and then the markers are left out.
        // Services that must be present are fetched with Get elsewhere.
        if (_world.Find<Renderer>() != nullptr) {
            _frame.Add<VisibilityViewMarkerSystem>(_contexts, _player, _services.hud);
        }
        if (!_isTutorial) {
            _frame.Add<BattleControlPanelHudSystem>(_contexts, _player, _gui, _services.finishGame, _time, _analytics,
                                                    _world.Get<Input>());
        }
        _frame.Add<OutlineTargetSystem>(_contexts, _resources);
        _frame.Add<GameMessagesHudSystem>(_contexts, _gui, App<ILocalizationManager>(), _settings, _services.battle);
        _frame.Add<KillVisualizerSystem>(_contexts, _crosshair);
        // The cursor system is left out on mobile platforms.
        if (!PlatformHelper::IsMobilePlatform()) {
            _frame.Add<CursorSystem>(_contexts, _world.Get<Input>(), _services.input, _gui);
        }
    }

    void AddEndOfFrame() {
        // Hits and events are cleared only now, so every system above had the chance to read them.
        // A system added below these lines would find them gone.
        _frame.Add<HitProcessAndDestroyClientSystem>(_contexts);
        _frame.Add<CleanupEventsSystem>(_contexts);
        _frame.Add<ClientCleanupJustActivatedFlagSystem>(_contexts);
        _frame.Add<RecycleNetworkMessagesSystem>(_contexts);
        // Counterpart of ClientPollInputEventsSystem in AddInput: input events live for one frame
        // and must not be applied again in the next.
        _frame.Add<ClientDestroyInputEventsSystem>(_contexts);
        _frame.Add<AiAbilityTargetCleanupSystem>(_contexts);
        // Module cleanup follows the common cleanup, so module systems in this slot cannot count
        // on this frame's events.
        _frame.Embed(_slots.cleanup);
        _frame.Add<SceneSubViewInitSystem>(_contexts, _world);
        // Last in the frame, so it looks at a match state that all other systems have finished
        // with.
        _frame.Add<MatchCompleteSystem>(_contexts, _world, _services.gameConfig.Value, _services.finishGame,
                                        App<IProcessAggregatorsFactory>(), _gui, App<IPlayerManagerHighLevel>(),
                                        _analytics, App<ISoundService>(),
                                        _services.container.Resolve<MetaTutorialLifeCycleController>());
    }

    // The order of the members is a rule, not a matter of taste. C++ initialises them in the order
    // they are declared, and many initialisers read earlier members: _assets needs _world,
    // _isTutorial needs _mode, and _aiBehaviours needs _contexts, _config and _resources. Moving
    // one above what it reads would use a member that is not yet set.
    const BattleServices& _services;
    const JoinedGame& _game;
    ClientExecutionPipeline& _frame;

    SceneWorld& _world = _services.world;
    Assets& _assets = _world.Get<Assets>();
    Contexts& _contexts = _services.contexts;
    const Model::LumoGameConfig& _config = *_services.gameConfig.Value;
    const IGameSettings& _settings = _services.gameSettings;
    const IAimSettings& _aimSettings = _services.aimSettings;
    const Model::GameMode _mode = _services.battle.GameMode;
    const bool _isTutorial = _mode == Model::GameMode::Tutorial;
    const RukActorId _player = _game.playerActorId;
    const ITimeService& _time = _game.time;
    // Real measurement needs both a performance service and the deepProfile option; otherwise a
    // null service stands in, and the process systems need no check. The && also guards the access
    // to TrackPerformance, which must be set whenever a performance service is given.
    IPerformanceService& _deepProfile = _game.performance != nullptr && _services.battle.TrackPerformance->deepProfile
                                            ? *_game.performance
                                            : NullPerformanceService::Instance();
    IViewService& _views = _services.views;
    ICrosshairUI& _crosshair = _services.hud.GetCrosshair();
    IGuiManager& _gui = App<IGuiManager>();
    IResourceContextManager& _resources = App<IResourceContextManager>();

    // Created in the pipeline rather than as a plain member, because ClientOrder is destroyed long
    // before the first system asks for it.
    ClientGameBuilder& _slots = _frame.Own<ClientGameBuilder>();
    HitScansService& _hitScans =
        _frame.Own<HitScansService>(_world.Get<PhysicsWorld>(), MaxCastsPerBatch, MaxCastsPerBatch);
    IAiBehaviourFactory& _aiBehaviours = _frame.Own<AiEngineBehaviourFactory>(_contexts, _config, _resources);
    MinimapManager& _minimap = _frame.Own<MinimapManager>(_world);
    AnalyticsHelper& _analytics =
        _frame.Own<AnalyticsHelper>(_contexts, App<Analytics::Client::IAnalyticsClient>(), _services.battle);
    ProjectileEffectsManager& _effects = _frame.Own<ProjectileEffectsManager>();
    // Shared with the service locator, which gets its own pointer, while the systems receive plain
    // references.
    const std::shared_ptr<ClientInterpolationManager> _interpolation = std::make_shared<ClientInterpolationManager>();
    // Built from the scene as it stands at construction, so the scene has to be loaded before the
    // order is made.
    const std::shared_ptr<HierarchyLocator> _sceneNodes = HierarchyLocator::CreateFromCurrentScene(_world);
    // Held as a shared pointer so that the pipeline can take it over in AddServerState. Without
    // that Add, the references given to input, HUD and physics would dangle once ClientOrder is
    // gone.
    const std::shared_ptr<GameConnectionQualityWatchSystem> _connectionQuality =
        std::make_shared<GameConnectionQualityWatchSystem>(
            _contexts, _services.connection,
            *_assets.Load<GameConnectionQualityConfig>(GameConnectionQualityConfig::Path), _game.performance);
};

} // namespace

// Builds a complete pipeline and gives it to the caller. The systems work on the contexts and
// services passed in, so these must live at least as long as the result.
std::unique_ptr<ClientExecutionPipeline> CreateGameSystems(const BattleServices& services, const JoinedGame& game) {
    std::vector<std::shared_ptr<IExecutionPipelineModule>> modules;
    // Without a performance service the list stays empty and the pipeline runs unmeasured. The
    // list has to be complete at this point, because it is moved into the pipeline's constructor.
    if (game.performance != nullptr) {
        modules.push_back(std::make_shared<PerformanceModule>(
            *game.performance, game.time, services.world.Get<FrameTimings>(), *services.battle.TrackPerformance));
    }
    auto frame = std::make_unique<ClientExecutionPipeline>(game.gameId.Value, services.contexts, std::move(modules));
    // The builder is a temporary that dies at the end of this statement. Whatever a system needs
    // later must be owned by the pipeline, be shared with it, or come from outside.
    ClientOrder(services, game, *frame).Build();
    return frame;
}

} // namespace Qel::Lumo::Client
