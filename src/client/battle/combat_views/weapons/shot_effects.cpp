/*
 * Requests muzzle effects by watching the weapon entity from frame to frame and reacting when a
 * state begins. The first part picks one kind of start from the weapon's balance, and arms itself
 * again after a cooldown and the end of that start. The second part compares the beam state with
 * that of the frame before.
 */
#include "client/battle/combat_views/weapons/shot_effects.h"

#include "base/exceptions.h"
#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {

void WeaponPlayFXOnStartShooting::Describe(Fields& fields) {
    fields.Required("chargingVariantView", _chargingVariantView);
    fields.Required("fxParent", _fxParent);
    fields("timer", _timer);
}

void WeaponPlayFXOnStartShooting::Watch(float deltaTime) {
    // The choice waits until the weapon has a balance and is then kept. A delay before the shot
    // wins over a burst, so a burst weapon with a wind-up is watched for the wind-up.
    if (!_trackingParam) {
        if (!Weapon().hasWeaponBalance()) {
            return;
        }
        const WeaponBalanceComponent& balance = Weapon().weaponBalance();
        _trackingParam = balance.delayBeforeShot > 0 ? TrackingParam::BeforeShootDelay
                         : balance.burst             ? TrackingParam::Burst
                                                     : TrackingParam::SingleShot;
    }
    if (_isReady) {
        if (!Weapon().isWeaponClipReloading() && HasStarted(*_trackingParam)) {
            _isReady = false;
            _cooldown = _timer;
            ProjectileCreation::RequestMuzzleVfx(EcsContexts().client(), _chargingVariantView.GetAssetVariant(World()),
                                                 *_fxParent);
        }
        return;
    }
    // Both the cooldown and the end of the start are needed to arm again. With a timer of 1
    // second, a burst over after 0.3 still blocks until 1, and a start still going at 1 blocks
    // until it ends.
    if (_cooldown > 0) {
        _cooldown -= deltaTime;
        if (_cooldown > 0) {
            return;
        }
    }
    _isReady = HasEnded(*_trackingParam);
}

bool WeaponPlayFXOnStartShooting::HasStarted(TrackingParam tracked) const {
    switch (tracked) {
    case TrackingParam::BeforeShootDelay:
        return Weapon().hasShotDelay();
    case TrackingParam::Burst:
        return Weapon().hasWeaponBurstSize();
    case TrackingParam::SingleShot:
        return Weapon().isShoot();
    }
    throw ArgumentOutOfRangeException("tracked");
}

bool WeaponPlayFXOnStartShooting::HasEnded(TrackingParam tracked) const {
    // A burst whose last shot is out ends, though its component stays a while.
    if (tracked == TrackingParam::Burst) {
        return !Weapon().hasWeaponBurstSize() || Weapon().weaponBurstSize().needShoot == 0;
    }
    return !HasStarted(tracked);
}

void WeaponLaserBeamFXControllerPart::Describe(Fields& fields) {
    fields.Required("laserVariantView", _laserVariantView);
    fields.Required("fxParent", _fxParent);
}

bool WeaponLaserBeamFXControllerPart::IsBeaming(const ClientEntity& weapon) {
    return WeaponUtils::IsShooting(weapon) && !weapon.isWeaponClipReloading() && !weapon.hasShotDelay();
}

void WeaponLaserBeamFXControllerPart::Watch(float) {
    // The exchange comes first in the condition so that it runs on every call. Behind isBeaming it
    // would be skipped when the beam stops, the flag would stay true, and the next beam would show
    // no effect.
    if (const bool isBeaming = IsBeaming(Weapon()); !std::exchange(_lastShootingState, isBeaming) && isBeaming) {
        ProjectileCreation::RequestMuzzleVfx(EcsContexts().client(), _laserVariantView.GetAssetVariant(World()),
                                             *_fxParent);
    }
}

} // namespace Qel::Lumo::Client
