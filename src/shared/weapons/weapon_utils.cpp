/*
 * Answers questions about weapon entities: whether one is shooting, where it aims, which ability
 * fires it and how far a character's weapons reach. The lookups walk the children of a parent
 * entity and filter them by the components they have. Reload is the one function here that changes
 * the weapon it is given, and it shares the burst component with IsShooting.
 */
#include "shared/weapons/weapon_utils.h"

#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/ability_components.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/players/player_components.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/targeting/aim_utils.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared::WeaponUtils {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.WeaponAimSystem");

constexpr float LockedWeaponFocusDistance = 100;

// One body serves the client and the server overloads. Weapons with slots 2 and -2 both match the
// number 2, so the number itself has to be passed without a sign. The result keeps the order of
// the children.
template <class E>
std::vector<E*> AbilityWeaponsAmong(EntityView<E> children, int abilitySlotNumber) {
    std::vector<E*> weapons;
    for (E& child : children) {
        // The sign of the slot tells only how the ability triggers the weapon.
        if (child.hasWeapon() && child.hasActivateByAbility() &&
            std::abs(child.activateByAbility().abilitySlot) == abilitySlotNumber) {
            weapons.push_back(&child);
        }
    }
    return weapons;
}

} // namespace

// The mere presence of the burst component counts, even when it has no shots left to fire; Reload
// looks at the remaining shots instead.
bool IsShooting(const ClientEntity& weapon) {
    return weapon.isShoot() || weapon.hasWeaponBurstSize();
}

void Reload(ClientEntity& weapon) {
    const bool isInBurst = weapon.hasWeaponBurstSize() && weapon.weaponBurstSize().needShoot > 0;
    // A weapon has no clip while its view loads.
    if (!weapon.hasWeaponClip() || weapon.isWeaponClipReloading() || isInBurst ||
        weapon.weaponClip().rounds >= weapon.weaponBalance().clipSize) {
        return;
    }
    // Set at once, so that a further call returns early instead of starting the timeout again.
    weapon.isWeaponClipReloading(true);
    weapon.ReplaceWeaponTimeout({weapon.weaponBalance().reloadIterationTime});
    // A finished burst may have left its component behind, and IsShooting would go on returning
    // true for it.
    EntityUtils::SafeRemoveComponent<WeaponBurstSizeComponent>(weapon);
}

Maybe<WeaponAim> TryGetWeaponAimPoint(ClientContext& client, const ClientEntity& weapon,
                                      const ClientEntity& weaponOwner, bool lockRotation,
                                      const IAimSettings* aimSettings) {
    // This branch comes before the null check because it needs no aim settings. A sight at (0, 2,
    // 0) facing (0, 0, 1) gives the point (0, 2, 100), without a target.
    if (lockRotation) {
        if (!weaponOwner.hasSight()) {
            return {};
        }
        const SceneObject& sight = *weaponOwner.sight().transform;
        return WeaponAim{sight.Position() + sight.Forward() * LockedWeaponFocusDistance};
    }
    if (aimSettings == nullptr) {
        return {};
    }
    return GetWeaponAimPoint(client, *aimSettings, weapon, weaponOwner.ownerId().Value == client.localPlayer().Id);
}

// The result is absent only when the weapon has no aim point. With no living target the point is
// returned alone.
Maybe<WeaponAim> GetWeaponAimPoint(const ClientContext& client, const IAimSettings& aimSettings,
                                   const ClientEntity& weapon, bool isLocalWeapon) {
    if (!weapon.hasAimPoint()) {
        return {};
    }
    const Vector3 aimPoint = weapon.aimPoint().value;
    ClientEntity* target = AimUtils::FindAimTarget(client, weapon);
    if (target == nullptr || target->hasDead()) {
        return WeaponAim{aimPoint};
    }
    // The local player's own point is kept exactly as it is, and only the target is added.
    if (isLocalWeapon) {
        return WeaponAim{aimPoint, target};
    }
    if (target->hasAimPointProvider()) {
        try {
            const Vector3 exact = AimUtils::GetTargetAimPoint(client, *target, weapon.aimTarget());
            // Both sides are squared distances: with a setting of 4, a point 1.5 away (2.25) snaps
            // to the exact one and a point 3 away (9) stays. The target is reported in either
            // case.
            return WeaponAim{DistanceSquared(aimPoint, exact) <= aimSettings.AimRemoteSqrMagnetDistance() ? exact
                                                                                                          : aimPoint,
                             target};
        } catch (const std::exception&) {
            Log.Error(std::current_exception(),
                      "Failed to get aim point (weapon_target={0},weapon_owner={1},aim_point_index={2})",
                      LogUtils::DumpSignificantEntity(*target, client), LogUtils::DumpSignificantEntity(weapon, client),
                      weapon.aimTarget().aimPointIndex);
        }
    }
    // Reached when the target provides no aim points or when finding the exact one threw. The aim
    // then falls back to the weapon's own point, and the target is left out.
    return WeaponAim{aimPoint};
}

// An entity with the projectile-shooting component stands for its parent weapon, so that component
// is checked before the entity's own identity.
RukEntityId GetOriginalWeaponId(const ClientEntity& shootingEntity) {
    return shootingEntity.hasProjectileShooting() ? shootingEntity.projectileShooting().parentWeaponId
                                                  : shootingEntity.entityIdentity().value;
}

std::vector<ClientEntity*> CollectAbilityWeapons(const ClientContext& client, RukEntityId rootId,
                                                 int abilitySlotNumber) {
    return AbilityWeaponsAmong(client.GetEntitiesWithParent(rootId), abilitySlotNumber);
}

std::vector<ServerEntity*> CollectAbilityWeapons(const ServerContext& server, RukEntityId rootId,
                                                 int abilitySlotNumber) {
    return AbilityWeaponsAmong(server.GetEntitiesWithParent(rootId), abilitySlotNumber);
}

// When several weapons belong to the slot, the first in the order of the children wins.
ClientEntity* GetWeaponActivatedByAbility(const ClientContext& client, RukEntityId characterId, int slot) {
    const std::vector<ClientEntity*> weapons = CollectAbilityWeapons(client, characterId, slot);
    return weapons.empty() ? nullptr : weapons.front();
}

ClientEntity* GetWeaponActivationAbility(const ClientContext& client, RukEntityId characterId, int slot) {
    for (ClientEntity& child : client.GetEntitiesWithParent(characterId)) {
        // The comparison is by mathematical value whatever the signedness of the two types, so a
        // negative slot cannot match a large unsigned number.
        if (child.hasAbility() && child.hasEntityIdentity() && child.hasCharacterSlotNumber() &&
            std::cmp_equal(child.characterSlotNumber().value, slot)) {
            return &child;
        }
    }
    return nullptr;
}

// Weapons fired by abilities are passed over. The search starts at 0, so a negative customRange
// cannot come out as the result.
float GetMaxWeaponRange(const ClientContext& client, RukEntityId characterId) {
    float range = 0;
    for (const ClientEntity& child : client.GetEntitiesWithParent(characterId)) {
        if (child.hasWeaponBalance() && !child.hasActivateByAbility()) {
            range = std::max(range, child.weaponBalance().customRange);
        }
    }
    return range;
}

} // namespace Qel::Lumo::Shared::WeaponUtils
