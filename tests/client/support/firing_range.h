/*
 * Declares a battle fixture that keeps the client's services, a scene and a combat world in one
 * object. It plays two of the roles its systems depend on itself: it is their camera and the
 * source of their aim settings, mostly with inert answers. The rest are real services held as
 * members and wired to each other by reference in their initialisers, so declaration order is part
 * of the design. The execution pipeline comes after the services and factories and works on the
 * contexts inherited from the combat world.
 */
#pragma once

#include "client/battle/combat_views/sounds/sound_map.h"
#include "client/battle/game/engine_view_service.h"
#include "client/core/errors/error_handler.h"
#include "client/core/resources/resource_system.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/routines/routine_manager.h"
#include "client/core/routines/time_provider_manual.h"
#include "platform/scene/scene_world.h"
#include "platform/support/content_sandbox.h"
#include "shared/bots/ai_controller.h"
#include "shared/camera/camera.h"
#include "shared/foundation/resources.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/services/random_service.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/support/combat_world.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/weapons/effects/effect_controllers_factory.h"
#include "shared/weapons/effects/projectile_effects_manager.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"

namespace Qel::Lumo::Client {

/// Shipped robots and weapons that stand still, under the combat systems of a client's frame and of a room's. Both
/// sides share one world, so nothing goes over a wire.
class FiringRange : public Shared::Testing::CombatWorld, private ICamera, private IAimSettings {
public:
    static constexpr float FrameSeconds = 1.0F / 60;

    FiringRange();
    ~FiringRange() override;

    /// It looks along +z.
    ClientEntity& Spawn(RukActorId owner, Vector3 position, const std::string& id = "scout");
    /// Waits until the weapon is mounted and its effects are loaded.
    ClientEntity& Arm(const ClientEntity& robot, std::string_view weaponId, int slot = 0);
    void AddWall(Vector3 center, Vector3 size);

    void AimAt(ClientEntity& robot, const ClientEntity& target);
    static void HoldTrigger(ClientEntity& robot, bool isHeld = true);
    /// What the room has.
    std::uint32_t HealthOf(const ClientEntity& robot) const;
    /// A target is locked after a second of fire, and one picked by hand may be out of sight for two.
    const IAimSettings& AimSettings() const { return *this; }
    int Count(const Matcher<ClientEntity>& matcher);

    void Pass(float seconds);
    /// False when that has not come about in a minute.
    bool RunUntil(const std::function<bool()>& isDone);

    // Members are built from here downwards and destroyed in reverse. The sandbox and the world
    // come first, so what is made from them below, such as the eye, goes before they do.
    Qel::Testing::ContentSandbox content;
    SceneWorld world;
    Assets& assets;
    SceneObject& eye = world.Create("Eye");
    // Counts the influences added and also serves as the source of their ids: the first call
    // returns 1, the second 2. Removing an influence does not lower it, so an id is not handed out
    // twice.
    int cameraInfluences = 0;

private:
    Platform::Camera& Camera() const override;
    // Requests to change the camera's state are accepted and dropped, so they do not move the view
    // a test has set up.
    void ToWatchTargetState(SceneObject&, ClientEntity*, const WatchCharacterCameraSettings&) override {}
    void ToFreeCameraState() override {}
    void ActivateDolly() override {}
    void StopCurrentBehaviour() override {}
    int AddInfluence(const ICameraInfluenceDescription&) override { return ++cameraInfluences; }
    int AddInfluence(const ICameraInfluenceDescription&, const InfluenceParams&) override { return ++cameraInfluences; }
    void RemoveInfluence(int) override {}
    void SetSensitivity(float, float) override {}

    // The crosshair and aim frame values are all zero here; the settings for holding a target are
    // the only ones with content.
    float AimCrosshairSpeed() const override { return 0; }
    float AimFrameMoveSpeed() const override { return 0; }
    float AimFrameSizeLerp() const override { return 0; }
    float MimAimFrameSize() const override { return 0; }
    float MaxAimFrameSize() const override { return 0; }
    float AimRemoteSqrMagnetDistance() const override { return 0; }
    Shared::AimDistanceAlgo AimDistanceAlgo() const override { return {}; }
    Maybe<Shared::HoldTargetSettings> HoldTargetSettings() const override {
        return Shared::HoldTargetSettings{1, 1, 2};
    }

    void AddSystems();
    void Step();

    // The initialisers below dereference this pointer and `_resources`, so the constructor has to
    // fill both before `views` is reached. An empty one would be dereferenced during construction.
    std::shared_ptr<const Model::LumoGameConfig> _config;
    ErrorHandler _errors;
    TimeProviderManual _clock;
    // Keeps the address of the clock above, which therefore has to be declared first and outlive
    // it.
    RoutineManager _routines{&_clock};
    ProcessAggregatorsFactory _processes{_errors, _routines};
    ResourceSystem _resourceSystem{assets, _processes};
    std::unique_ptr<IResourceContextManager> _resources;

public:
    // Public, yet placed between private members because it is built from `_resources`,
    // `_processes` and `_config`. Moving it up to the other public members would hand it
    // references to members not yet constructed.
    EngineViewService views{*_resources, _processes, *_config};

private:
    std::unique_ptr<ISoundService> _sounds;
    ClientInterpolationManager _received;
    DefaultRandomService _random;
    HitScansService _hitScans;
    EffectControllersFactory _effectControllers{*_resources, _processes};
    ProjectileEffectsManager _effects;
    // Takes references to the factories, effects and random service above, so it stays below them.
    ClientProjectileShootingFactory _projectiles{{contexts, *_config, _effectControllers, _effects, _random}};
    AiEngineBehaviourFactory _behaviours{contexts, *_config, *_resources};
    ClientExecutionPipeline _frame{"range", contexts};
    std::uint32_t _lastReplicationId = 0;
};

} // namespace Qel::Lumo::Client
