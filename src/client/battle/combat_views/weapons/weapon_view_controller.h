#pragma once

#include "client/battle/combat_views/weapons/spawner_points.h"
#include "ecs_world/fwd.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/weapon_balance.h"

namespace Qel::Lumo::Client {

/// The root of a weapon's template: what its balance defaults to, where its shots leave, how it looks and how it turns.
/// Its projectiles come from a settings file, or else from the projectile description beside it.
class WeaponViewController final : public ViewControllerBase,
                                   public IWeaponViewController,
                                   public IWeaponDescription,
                                   public IWeaponBalanceDescription,
                                   public IHierarchyMountCallback {
public:
    void Describe(Fields& fields) override;

    const AssetRef<ProjectileSettings>& Projectile() const { return _projectile; }
    /// Seconds that a flash drawn as particles follows the muzzle.
    float MuzzleLifeTime() const { return _muzzleLifeTime; }

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void DestroyView() override;
    void OnMounted(IHierarchyNode& mountNode) override;

    void UpdateTargetFocus(Vector3 point, float deltaTime) override;
    void RemoveTargetFocus() override;
    const Shared::ProjectileSpawnPoints& ProjectileSpawnPoints() const override { return _points.SpawnPoints(); }
    SceneObject* MuzzleSpawnPoint() override { return _points.NextMuzzle("weapon", Object()); }

    std::string MuzzleVfx() const override;
    std::string BattleHudIcon() const override { return _battleHudIcon; }
    Maybe<std::string> TryGetEapSystemFor(WeaponEffect effect) const override;

    WeaponBalanceDefaults Defaults() const override { return _defaults; }
    WeaponClientTraits ClientTraits() override;
    WeaponShootingSpeedSettings CreateShootingSpeed(const WeaponAttributes& attributes) override;
    Maybe<WeaponBurstModeDescription> CreateBurstSettings(const WeaponAttributes& attributes) override;

private:
    AssetRef<ProjectileSettings> _projectile;
    SpawnerPoints _points;
    ViewVariantSettings _muzzleVariantView;
    WeaponBalanceDefaults _defaults{.damage = 1000};
    bool _dontShootWithoutTarget = false;
    WeaponDeviationLimits _limits;
    float _aimSpeedMillis = 500;
    HitDescription _hitDescription;
    std::string _battleHudIcon;
    bool _lockRotation = false;
    bool _isEapEnabled = false;
    std::array<AssetPath, 3> _eapSystems; ///< by `WeaponEffect`
    float _muzzleLifeTime = 1;

    bool _isTurnedByMount = false;
    Ref<IMountDeviceViewController> _mountDevice;
};

} // namespace Qel::Lumo::Client
