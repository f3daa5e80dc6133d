#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/assets/asset_fields.h"
#include "platform/physics/colliders.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/boss_settings.h"
#include "shared/damage/warning_zone.h"
#include "shared/simulation/processes.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"
#include "shared/views/view_systems.h"
#include "shared/weapons/weapon_meta_data.h"

namespace Qel::Lumo::Client {

// The map's side of the turret boss: its description in the scene, the parts of its view, and what the arena shows.

/// The boss of a map, where it stands, and how it dies. Its object also carries a `BossActivationDescription`.
class BigTurretBossDescription final : public SceneComponent,
                                       public IBigTurretBossSettings,
                                       public IWeaponMetaDataProvider {
public:
    void Describe(Fields& fields) override;

    const AssetPath& Model() const { return model; }
    const AssetPath& AiBehaviour() const { return aiBehaviour; }
    const std::vector<AssetPath>& WeaponPaths() const { return weapons; }
    /// The weapons' templates, once the loader has them, by slot.
    void SetWeaponTemplates(std::vector<Ref<SceneObject>> templates) { _weaponTemplates = std::move(templates); }
    const std::vector<Ref<SceneObject>>& Weapons() const override { return _weaponTemplates; }

    std::uint32_t HitPoints() const { return hitPoints; }
    float HitPointsRegenerateTickTime() const { return hitPointsRegenerateTickTime; }
    std::uint32_t HitPointsRegeneratePerTick() const { return hitPointsRegeneratePerTick; }
    std::uint32_t HealthSegmentCount() const { return healthSegmentCount; }
    float HealthHudShowDistance() const { return healthHudShowDistance; }

    float ExplosionTime() const override { return explosionTime; }
    std::uint32_t ExplosionDamage() const override { return explosionDamage; }
    float ExplosionRadius() const override { return explosionRadius; }
    const std::string& ExplosionAssetName() const override;
    float ExplosionTimer() const override { return explosionDestroyTimer; }
    const std::string& DeathExplosionArea() const override;
    int DeathAnimationShowState() const override;
    int DeathAnimationHideState() const override;
    int DeathAnimation() const override;
    std::uint32_t ScoreForBossDamage() const override { return scoreForBossDamage; }
    std::uint32_t ScoreForBossKill() const override { return scoreForBossKill; }
    const std::string& BossName() const override { return bossName; }

private:
    AssetPath model;
    AssetPath aiBehaviour;
    std::vector<AssetPath> weapons;
    std::uint32_t hitPoints = 100000;
    float hitPointsRegenerateTickTime = 1;
    std::uint32_t hitPointsRegeneratePerTick = 500;
    std::uint32_t healthSegmentCount = 4;
    std::string bossDeathAnimationName;
    float explosionTime = 0;
    float explosionDestroyTimer = 0;
    AssetPath explosionTemplate;
    std::uint32_t explosionDamage = 0;
    float explosionRadius = 0;
    Ref<SceneObject> deathExplosionArea;
    std::string deathAnimationShowState;
    std::string deathAnimationHideState;
    float healthHudShowDistance = 0;
    std::uint32_t scoreForBossDamage = 0;
    std::uint32_t scoreForBossKill = 0;
    std::string bossName;

    mutable std::string _explosionAssetName;
    mutable std::string _deathExplosionArea;
    std::vector<Ref<SceneObject>> _weaponTemplates;
};

/// When the boss of the same object wakes.
class BossActivationDescription final : public SceneComponent {
public:
    void Describe(Fields& fields) override { fields("timeFromStart", timeFromStart); }

    float timeFromStart = 0;
};

/// The boss's view: it stands where the room put it, and its `tower`, if it has one, turns to where it aims.
class BigTurretBossViewController final : public ViewControllerBase, public IPhysicsViewController {
public:
    void Describe(Fields& fields) override { fields("tower", tower); }
    void UpdateEntityWithDataFromView() override;
    void UpdateViewWithDataFromEntity(bool extrapolation) override;
    Vector3 MoveTo(Vector3 newPosition) override;

private:
    void OnLateUpdate() override;

    Ref<SceneObject> tower;
};

/// Plays the boss's alertness on its animator ("Agro"), and its death ("Dead").
class BigTurretBossAnimationController final : public SceneComponent,
                                               public IViewControllerPart,
                                               public IProcessHandler {
public:
    static constexpr std::string_view AgroParameter = "Agro";
    static constexpr std::string_view DeadParameter = "Dead";

    void Describe(Fields& fields) override { fields.Required("animator", animator); }
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void EndProcess();

    Ref<Animator> animator;
    Ref<ClientEntity> _clientEntity;
    Ref<ServerEntity> _serverEntity;
    Ref<ClientEntity> _processEntity;
    BigTurretBossState _lastState = BigTurretBossState::Sleep;
};

/// Shows its `vfx` on a robot while the boss aims at it.
class TargetedByBossViewController final : public SceneComponent,
                                           public IViewControllerPart,
                                           public ITargetedByBossView {
public:
    void Describe(Fields& fields) override { fields.Required("vfx", vfx); }
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void SetEnabled(bool enabled) override;

private:
    Ref<SceneObject> vfx;
};

/// A part of the boss's arena in which the HUD warns the player. Its collider's box is the zone.
class WarningZoneSceneComponent final : public SceneComponent, public ISceneSubView, public IWarningZone {
public:
    void Embed(Contexts& contexts) override;
    void Detach() override;
    bool IsInside(Vector3 position) const override;

private:
    mutable Ref<Collider> _collider;
    Ref<ClientEntity> _entity;
};

/// A decoration that its animator hides when the boss dies.
class AutoHideOnBossDeath final : public SceneComponent, public ISceneSubView, public IBossDeathCleanUp {
public:
    void Describe(Fields& fields) override { fields.Required("hideEventName", hideEventName); }
    void OnCreated() override;
    void Embed(Contexts& contexts) override;
    void Detach() override;
    void CleanUp() override;

private:
    std::string hideEventName;
    Ref<Animator> _animator;
    Ref<ClientEntity> _entity;
};

} // namespace Qel::Lumo::Client
