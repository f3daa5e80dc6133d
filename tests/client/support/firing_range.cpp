/*
 * Runs the client's combat systems against paired client and server contexts, without a hosted
 * match, one fixed frame at a time. The constructor loads the battle's resources, sets up the
 * services and then builds the list of systems. A test spawns robots as twins, arms them, and sets
 * aim and trigger; those settings take effect as frames run. Step is the single place where a
 * frame happens, and Pass and RunUntil both go through it. Damage is read from the server's twin,
 * not from the client's copy.
 */
#include "client/support/firing_range.h"

#include "client/app/game_content.h"
#include "client/battle/camera_render/camera_systems.h"
#include "client/battle/combat_views/effects/hit_actions.h"
#include "client/battle/combat_views/effects/vfx_client_system.h"
#include "client/battle/combat_views/sounds/hit_sound_system.h"
#include "client/battle/combat_views/weapons/bullet_view_controller.h"
#include "client/battle/game/event_audio_sound_service.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/core/settings/game_settings.h"
#include "meta_model/support/shipped_config.h"
#include "platform/graphics/camera.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/hit_report_systems.h"
#include "shared/damage/hit_visuals.h"
#include "shared/entities/event_processing.h"
#include "shared/entities/twins.h"
#include "shared/input/input_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/carrying_systems.h"
#include "shared/physics/transform_components.h"
#include "shared/players/client_lifecycle_systems.h"
#include "shared/services/performance_service.h"
#include "shared/services/service_components.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/processes.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/shooting_manager.h"
#include "shared/views/view_components.h"
#include "shared/views/view_systems.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/aiming/weapon_aim_systems.h"
#include "shared/weapons/client_input_system.h"
#include "shared/weapons/client_weapon_spawn_system.h"
#include "shared/weapons/effects/effects_as_particles.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/projectiles/projectile_flight.h"
#include "shared/weapons/projectiles/projectile_life.h"
#include "shared/weapons/projectiles/projectile_shooting_system.h"
#include "shared/weapons/server_weapon_creation.h"
#include "shared/weapons/shooting_cycle.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_meta_data.h"
#include "shared/weapons/weapon_stray.h"

namespace Qel::Lumo::Client {

// The order counts: resources must be there before the weapon data and view pools are loaded from
// them, and AddSystems comes last because its systems take the sounds, views and settings prepared
// here.
FiringRange::FiringRange()
    : assets(Assets::Install(world, content.Folder(), GameContent())), _config(Qel::Testing::ShippedConfig()),
      _resources(MakeGameResourceContexts(_resourceSystem, assets, _processes)),
      _hitScans(world.Get<PhysicsWorld>(), 1024, 256) {
    GameSettings::Instance(world);
    _resources->DownloadContext(ResourcesContextsMap::Battle);
    // The download moves on only when the clock is updated, so this loop has to drive it; no
    // frames run yet.
    while (!_resources->ContextIsDownload(ResourcesContextsMap::Battle)) {
        _clock.Update(FrameSeconds);
    }
    MetaIdProvider metaIds;
    WeaponLoadMetaDataSystem(assets, *_resources, ResourcesContextsMap::Battle, true).LoadRoots(contexts, metaIds);
    PreWarmViewPoolSystem::Preload(views, *_resources);

    eye.Add<Platform::Camera>();
    eye.SetPosition({0, 8, -14});
    _sounds = std::make_unique<EventAudioSoundService>(world);
    client.SetSoundService({_sounds.get()});
    // The range itself serves as the camera source and answers through Camera(), which reads the
    // component added to `eye` above.
    client.SetCamera({this});
    server.FindActor(Player)->AddReplicationId({});
    client.FindActor(Player)->AddReplicationId({});
    AddSystems();
}

FiringRange::~FiringRange() = default;

// The order of this list is the order within a frame, so moving a line can delay an effect by a
// frame or hide an entity from a later system.
void FiringRange::AddSystems() {
    _frame.Add<LifeTimeSystem<ClientEntity>>(contexts, time);
    _frame.Add<ClientInputSystem>(contexts, Player, time, _received, 40);
    _frame.Add<DeathExplosionSystem>(contexts);
    _frame.Add<CreateViewSystem>(contexts, views);
    _frame.Add<ClientHierarchyMountSystem>(contexts);
    _frame.Add<ClientWeaponSpawnSystem>(contexts, *_config, Player, views);
    _frame.Add<ProjectileDynamicSpeedSystem>(contexts);
    _frame.Add<WeaponTriggerDelayedWeaponSystem>(contexts, time, Player);
    _frame.Add<WeaponAimSystem>(contexts, time, AimSettings());
    _frame.Add<WeaponShootingSpeedSystem>(contexts, time);
    _frame.Add<WeaponClipBasedShootingSystem>(contexts, _projectiles);
    _frame.Add<WeaponDynamicStraySystem>(contexts, time);
    _frame.Add<ClientRemoveObsoleteHitsSystem>(contexts, time, 0.25F);
    // Owned by the frame and shared by the two systems below, which must work on the same flights.
    auto& flights = _frame.Own<ProjectileFlights>(contexts.client());
    // Results are checked before new scans are scheduled, and HitScansExecuteSystem runs further
    // down. A scan scheduled in frame 10 is thus executed in frame 10 and checked in frame 11.
    _frame.Add<ProjectileClientCheckHitScansSystem>(contexts, _hitScans, flights, _effectControllers);
    _frame.Add<ProjectileClientScheduleHitScansSystem>(contexts, _hitScans, flights);
    _frame.Add<ObjectFollowingSystem>(contexts);
    _frame.Add<ClientEffectsAsParticlesPreloaderSystem>(contexts, _effectControllers);
    // Updating comes before spawning, so an effect spawned in this frame gets its first update in
    // the next.
    _frame.Add<ClientUpdateEffectsAsParticleSystem>(contexts, _effects, _effectControllers);
    _frame.Add<ClientSpawnEffectsAsParticleSystem>(contexts, _effectControllers, _effects);
    _frame.Add<HitScansExecuteSystem>(_hitScans);
    _frame.Add<ClientCheckAoeScansSystem>(contexts);
    // Runs after the scans, so a projectile made here is first picked up by them in the next
    // frame. It shares `_projectiles` with the clip system above.
    _frame.Add<ProjectileShootingSystem>(contexts, _projectiles);
    _frame.Add<HitActionSystem>(contexts);
    _frame.Add<HitSoundSystem>(contexts, time, world);
    _frame.Add<UnregisterSoundTimerSystem>(contexts, *_sounds, time);
    _frame.Add<HitClientVisualizeSystem>(contexts, _effects);
    // One system for each pass, so that all processes finish an earlier pass before any starts the
    // next.
    for (const ProcessPass pass : {ProcessPass::Before, ProcessPass::Main, ProcessPass::After}) {
        _frame.Add<ProcessExecuteSystem<ClientEntity>>(contexts, time, pass, NullPerformanceService::Instance());
    }
    _frame.Add<ProjectileClientUpdateRotationSystem>(contexts, time);
    _frame.Add<VfxClientSystem>(contexts, views);
    // Stands after the systems that show and sound hits, so that they can still see what is
    // destroyed in this frame.
    _frame.Add<ClientDestroySystem>(contexts, views, _behaviours);
    _frame.Add<ShootHandleWeaponSystem>(contexts);
    _frame.Add<ClientHitScanReleaseLeakedHandlersSystem>(contexts);
    _frame.Add<HitProcessAndDestroyClientSystem>(contexts);
    _frame.Add<ServerQuorumLessHitDamageSystem>(contexts);
}

Platform::Camera& FiringRange::Camera() const {
    return eye.Get<Platform::Camera>();
}

ClientEntity& FiringRange::Spawn(RukActorId owner, Vector3 position, const std::string& id) {
    // The server's robot comes first, with 20000 health, and the client's copy is made from it.
    ServerEntity& twin = AddRobot(owner, 20'000);
    twin.character().id = Engine::BlueprintId::ValueOf(id);
    // Robots and weapons draw on one counter, so no two of them share an id.
    twin.AddReplicationId({++_lastReplicationId});
    ClientEntity& robot = CreateTwin(twin, contexts);
    // Replaced rather than added, so an owner can spawn again and then points at the newest robot.
    server.FindActor(owner)->ReplaceSpawnedCharacter({IdOf(twin)});
    // The client's copy gets its components by hand here. Its health is what the twin has at this
    // moment, which is why HealthOf asks the twin later.
    robot.AddCharacter(twin.character());
    robot.AddPosition({position});
    robot.AddTeam(server.FindActor(owner)->team());
    robot.AddOrderedDistanceToCamera({});
    robot.isPhysicalDamageAcceptor(true);
    robot.AddHealth(twin.health());
    // The view comes last, when the entity already has its character and position.
    views.CreateView(contexts, robot, id);
    return robot;
}

ClientEntity& FiringRange::Arm(const ClientEntity& robot, std::string_view weaponId, int slot) {
    // The weapon is made on the server at once, by a creation system that lives only for this call
    // and handles the one request event, outside the usual frame.
    ServerWeaponCreateSystem armoury(contexts, *_config, ids);
    EventsProcessingSystems events(contexts);
    events.Add(armoury);
    CreateEvent(contexts,
                WeaponSpawnRequestComponent{IdOf(robot), Engine::BlueprintId::ValueOf(weaponId), slot, 1, {}});
    events.Execute();
    for (ServerEntity& weapon : server.GetEntitiesWithParent(IdOf(robot))) {
        // Only the new weapon lacks an id; weapons from earlier calls keep theirs.
        if (!weapon.hasReplicationId()) {
            weapon.AddReplicationId({++_lastReplicationId});
        }
    }

    const auto count = [&] { return robot.hasWeaponsCollection() ? robot.weaponsCollection().weapons.size() : 0; };
    // Taken before any frame runs, so it is also the index of the weapon to come: with one weapon
    // in hand it is 1, and the new one lands at 1. A robot without a collection counts as 0.
    const std::size_t before = count();
    RunUntil([&] { return count() > before; });
    Pass(0.1F);
    // If no weapon arrived before RunUntil gave up, `at` throws instead of returning a wrong one.
    return *robot.weaponsCollection().weapons.at(before);
}

void FiringRange::AddWall(Vector3 center, Vector3 size) {
    SceneObject& wall = world.Create("Wall");
    wall.SetPosition(center);
    // The size comes from scaling the object, not from the collider, and the centre is a world
    // position, not an offset.
    wall.SetLocalScale(size);
    wall.Add<BoxCollider>();
}

void FiringRange::AimAt(ClientEntity& robot, const ClientEntity& target) {
    // The point lies 3 above the target's position at the time of the call: a target at (0, 0, 20)
    // gives (0, 3, 20).
    AimUtils::SetAimTargetAndPoint(robot, client, IdOf(target), 0, target.position().value + Vector3::Up * 3,
                                   AimZoneKind::Predictive);
}

void FiringRange::HoldTrigger(ClientEntity& robot, bool isHeld) {
    // Replaces the whole input, so every field but the trigger goes back to its default.
    robot.ReplaceInput({.TriggerPressed = isHeld});
}

std::uint32_t FiringRange::HealthOf(const ClientEntity& robot) const {
    return FindTwin(robot, contexts)->health().value;
}

int FiringRange::Count(const Matcher<ClientEntity>& matcher) {
    return client.GetGroup(matcher).Count();
}

void FiringRange::Pass(float seconds) {
    // Rounded to whole frames, so that a quotient such as 4.9999 still gives 5. Less than half a
    // frame runs none.
    for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) {
        Step();
    }
}

bool FiringRange::RunUntil(const std::function<bool()>& isDone) {
    // The limit is 60 seconds of game time, not of real time. A condition that already holds runs
    // no frame, and it is asked once more at the end, so it should not change anything itself.
    const float deadline = time.TimeSinceStart() + 60;
    while (!isDone() && time.TimeSinceStart() < deadline) {
        Step();
    }
    return isDone();
}

void FiringRange::Step() {
    // Time moves first, so that everything below works with the new frame.
    Advance(FrameSeconds);
    _clock.Update(FrameSeconds);
    views.CleanupPools();
    // The player's actor must carry the new frame before the systems run, or they would read the
    // previous one.
    client.FindActor(Player)->ReplaceTime({time.CurrentFrame()});
    _frame.Execute();
    // Cleared only after the systems have run, so that they can still use this frame's shot.
    ShootingManager::ResetShotFrame(contexts, Player);
    // The scene ticks last and so sees what the systems changed in this frame.
    world.Tick(FrameSeconds);
}

} // namespace Qel::Lumo::Client
