#pragma once

#include <vector>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class IAimSettings;

/// What a weapon points at.
struct WeaponAim {
    Vector3 position;
    ClientEntity* target = nullptr;
};

namespace WeaponUtils {

/// The trigger is held, or a burst is under way.
bool IsShooting(const ClientEntity& weapon);

/// Starts a reload, unless the clip is full or the weapon is busy reloading or with a burst.
void Reload(ClientEntity& weapon);

/// A weapon with locked rotation points along its owner's sight. `aimSettings` may be null.
Maybe<WeaponAim> TryGetWeaponAimPoint(ClientContext& client, const ClientEntity& weapon,
                                      const ClientEntity& weaponOwner, bool lockRotation,
                                      const IAimSettings* aimSettings);

/// Another player's aim arrives imprecise, and is snapped to its target when it lies near.
Maybe<WeaponAim> GetWeaponAimPoint(const ClientContext& client, const IAimSettings& aimSettings,
                                   const ClientEntity& weapon, bool isLocalWeapon);

/// The weapon itself, or the one that fired the projectile of a shooting process.
RukEntityId GetOriginalWeaponId(const ClientEntity& shootingEntity);

/// The weapons under a client or server entity that the ability in that slot fires.
std::vector<ClientEntity*> CollectAbilityWeapons(const ClientContext& client, RukEntityId rootId,
                                                 int abilitySlotNumber);
std::vector<ServerEntity*> CollectAbilityWeapons(const ServerContext& server, RukEntityId rootId,
                                                 int abilitySlotNumber);

// Null when the robot has no such weapon, or no such ability.
ClientEntity* GetWeaponActivatedByAbility(const ClientContext& client, RukEntityId characterId, int slot);
ClientEntity* GetWeaponActivationAbility(const ClientContext& client, RukEntityId characterId, int slot);

/// Of the weapons that the trigger fires; 0 without any.
float GetMaxWeaponRange(const ClientContext& client, RukEntityId characterId);

} // namespace WeaponUtils

} // namespace Qel::Lumo::Shared
