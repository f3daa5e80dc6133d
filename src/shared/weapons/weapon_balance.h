#pragma once

#include <memory>
#include <vector>

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/shooting_defaults.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class ShootingSettingsDescription;
struct ProjectileAoeDamageSettings;
struct ProjectileSettings;

/// What ends a projectile's life.
enum class ProjectileControlKind : std::int32_t { Distance, TimeToLive };
QEL_ENUM_NAMES(ProjectileControlKind, Distance, TimeToLive);

/// What stands in for the attributes that a weapon's configuration leaves out.
struct WeaponBalanceDefaults {
    int damage = 0;
    float aimDistance = 0;
    float customRange = 0;
    ShootingDefaults shooting;
};

/// The part of a balance that only a weapon's template knows.
struct WeaponClientTraits {
    bool LockRotation = false;
    bool DontShootWithoutTarget = false;
    std::shared_ptr<const HitDescription> HitDescriptions;
    std::vector<AnyRef<IProjectileFactory>> ProjectileFactories;
};

/// What a weapon's balance is built from besides its attributes. On a client this is the weapon's view.
class IWeaponBalanceDescription {
public:
    virtual ~IWeaponBalanceDescription() = default;

    virtual WeaponBalanceDefaults Defaults() const = 0;
    virtual WeaponClientTraits ClientTraits() = 0;
    virtual WeaponShootingSpeedSettings CreateShootingSpeed(const WeaponAttributes& attributes) = 0;
    virtual Maybe<WeaponBurstModeDescription> CreateBurstSettings(const WeaponAttributes& attributes) = 0;
};

/// The server's description: it has no templates, so every default is zero. It has no state either.
class WeaponBalanceDescription final : public IWeaponBalanceDescription {
public:
    static WeaponBalanceDescription& Instance();

    WeaponBalanceDefaults Defaults() const override;
    /// Throws.
    WeaponClientTraits ClientTraits() override;
    WeaponShootingSpeedSettings CreateShootingSpeed(const WeaponAttributes& attributes) override;
    Maybe<WeaponBurstModeDescription> CreateBurstSettings(const WeaponAttributes& attributes) override;
};

/// Reads what the components of a weapon's view say about its projectiles.
class IWeaponBalanceClientFactory {
public:
    virtual ~IWeaponBalanceClientFactory() = default;

    virtual void ApplyClientSettings(const SceneObject& weaponObject, const WeaponAttributes& attributes,
                                     WeaponBalanceComponent& balance) const = 0;
    /// Null for a weapon whose own components describe its projectiles.
    virtual const ProjectileSettings* FindProjectileSettings(const SceneObject& weaponObject) const = 0;
};

/// A weapon's view, with its reader.
struct WeaponClientFeatures {
    const SceneObject& weaponObject;
    const IWeaponBalanceClientFactory& factory;
};

/// Works out a weapon's numbers, once, when it is made. Each side builds its own from the same configuration.
namespace WeaponBalance {

WeaponBalanceComponent& AddWeaponBalance(ServerEntity& weapon, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig,
                                         IWeaponBalanceDescription& description);
WeaponBalanceComponent& AddWeaponBalance(ClientEntity& weapon, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig,
                                         IWeaponBalanceDescription& description,
                                         const Maybe<WeaponClientFeatures>& clientFeatures);

/// For the shooting process of a projectile that `weaponId` fired. The weapon keeps it for its next projectiles.
WeaponBalanceComponent& AddWeaponBalance(ClientEntity& process, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig, RukEntityId weaponId,
                                         const ProjectileSettings& projectileSettings,
                                         const ShootingSettingsDescription& shootingSettings);

// Each lets the weapon's attributes override what content says.
HomingLaunchSettings CreateHomingSettings(const WeaponAttributes& attributes, const HomingLaunchSettings& defaults);
AnyRef<IProjectileLifeCycle> CreateLifeCycle(const WeaponAttributes& attributes, ProjectileControlKind defaultKind,
                                             float defaultValue);
AnyRef<IProjectileHitResolverFactory> CreateAoeResolverFactory(const WeaponAttributes& attributes,
                                                               const ProjectileAoeDamageSettings& defaults);

} // namespace WeaponBalance

} // namespace Qel::Lumo::Shared
