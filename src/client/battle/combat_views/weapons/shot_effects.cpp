#include "client/battle/combat_views/weapons/shot_effects.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectiles/projectile_shooting_factory.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {

void WeaponPlayFXOnStartShooting::Describe(Fields& fields) {
    fields.Required("chargingVariantView", _chargingVariantView);
    fields.Required("fxParent", _fxParent);
    fields("timer", _timer);
}

void WeaponPlayFXOnStartShooting::Watch(float deltaTime) {
    if (!_isReady) {
        _cooldown -= deltaTime;
        _isReady = _cooldown <= 0 && !HasStarted();
    } else if (HasStarted() && !Weapon().isWeaponClipReloading()) {
        _isReady = false;
        _cooldown = _timer;
        ProjectileCreation::RequestMuzzleVfx(EcsContexts().client(), _chargingVariantView.GetAssetVariant(World()),
                                             *_fxParent);
    }
}

bool WeaponPlayFXOnStartShooting::HasStarted() const {
    const WeaponBalanceComponent& balance = Weapon().weaponBalance();
    if (balance.delayBeforeShot > 0) {
        return Weapon().hasShotDelay();
    }
    return balance.burst ? Weapon().hasWeaponBurstSize() : Weapon().isShoot();
}

void WeaponLaserBeamFXControllerPart::Describe(Fields& fields) {
    fields.Required("laserVariantView", _laserVariantView);
    fields.Required("fxParent", _fxParent);
}

bool WeaponLaserBeamFXControllerPart::IsBeaming(const ClientEntity& weapon) {
    return WeaponUtils::IsShooting(weapon) && !weapon.isWeaponClipReloading() && !weapon.hasShotDelay();
}

void WeaponLaserBeamFXControllerPart::Watch(float) {
    if (const bool isBeaming = IsBeaming(Weapon()); !std::exchange(_lastShootingState, isBeaming) && isBeaming) {
        ProjectileCreation::RequestMuzzleVfx(EcsContexts().client(), _laserVariantView.GetAssetVariant(World()),
                                             *_fxParent);
    }
}

} // namespace Qel::Lumo::Client
