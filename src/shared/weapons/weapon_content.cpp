/*
 * Registers the weapon types with a ContentTypes object, each under a string that equals its C++
 * name, in one call that keeps no state of its own.
 */
#include "shared/weapons/weapon_content.h"

#include "shared/views/weapon_slot.h"
#include "shared/weapons/effects/particle_effect.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/weapon_meta_data.h"

namespace Qel::Lumo::Shared {

void AddWeaponContent(ContentTypes& types) {
    // The string is a literal of its own, so renaming the class does not change the name under
    // which it is registered.
    types.Add<ProjectileSettings>("ProjectileSettings");
    types.Add<ShootingSettingsDescription>("ShootingSettingsDescription");
    types.Add<VfxSettings>("VfxSettings");

    types.Add<DeprecateHitPrediction>("DeprecateHitPrediction");
    types.Add<ParticleEffectController>("ParticleEffectController");
    types.Add<ParticleEffectSystem>("ParticleEffectSystem");
    types.Add<ProjectileSpawnPointViewRestrictions>("ProjectileSpawnPointViewRestrictions");
    types.Add<ProjectileVolume>("ProjectileVolume");
    types.Add<TeamObstacleAllowShoot>("TeamObstacleAllowShoot");
    types.Add<WeaponMultipleTargets>("WeaponMultipleTargets");
    types.Add<WeaponSlotComponent>("WeaponSlotComponent");
}

} // namespace Qel::Lumo::Shared
