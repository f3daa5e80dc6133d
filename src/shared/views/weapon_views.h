#pragma once

#include <string>

#include "base/enum_names.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/views/projectile_spawn_points.h"

// What the shooting asks of the views of weapons and projectiles.

namespace Qel::Lumo::Shared {

class IAimSettings;

/// The three things of a weapon that can be drawn as particles.
enum class WeaponEffect { Projectile, Muzzle, Hit };
QEL_ENUM_NAMES(WeaponEffect, Projectile, Muzzle, Hit);

/// What the root of a weapon's template says about its look.
class IWeaponDescription {
public:
    virtual ~IWeaponDescription() = default;

    /// Empty for a weapon without a flash.
    virtual std::string MuzzleVfx() const = 0;
    virtual std::string BattleHudIcon() const = 0;
};

/// A weapon's view.
class IWeaponViewController : public IProjectileSpawner {
public:
    /// Turns the weapon towards a world point, as far as its mount allows.
    virtual void UpdateTargetFocus(Vector3 point, float deltaTime) = 0;
    virtual void RemoveTargetFocus() = 0;
    /// The particle template of an effect, if the weapon draws that as particles.
    virtual Maybe<std::string> TryGetEapSystemFor(WeaponEffect effect) const = 0;
};

/// How many degrees a weapon may turn on its mount.
struct WeaponDeviationLimits {
    /// Lists them among the fields of the component that has them.
    void Describe(Fields& fields);

    float left = 20;
    float right = 20;
    float top = 15;
    float bottom = 15;
};

/// A mount node that sets those limits for its weapon.
class IWeaponMoveRestrictions {
public:
    virtual ~IWeaponMoveRestrictions() = default;

    virtual const WeaponDeviationLimits& DeviationLimits() const = 0;
};

/// A part of a robot that swings a weapon towards the aim.
class IMountDeviceViewController {
public:
    virtual ~IMountDeviceViewController() = default;

    virtual void SetAimSettings(const IAimSettings& aimSettings) = 0;
    virtual void LockRotation(bool isLocked) = 0;
    /// Null detaches the weapon.
    virtual void SetWeaponEntity(ClientEntity* weapon) = 0;
};

/// Hears of a weapon's shoot events.
class IWeaponEventsHandler {
public:
    virtual ~IWeaponEventsHandler() = default;

    virtual void HandleEvent(Contexts& contexts, const EventsEntity& eventEntity) = 0;
};

/// A projectile's view.
class IProjectileViewController {
public:
    virtual ~IProjectileViewController() = default;

    virtual void SetPosition(Vector3 newPosition, bool changeOrientation) = 0;
};

/// A view that needs time to end, such as a trail that fades.
class IViewDestroyWithDelay {
public:
    virtual ~IViewDestroyWithDelay() = default;

    /// Seconds.
    virtual float DestroyDelay() const = 0;
    virtual void BeginDestroyDelay() = 0;
};

} // namespace Qel::Lumo::Shared
