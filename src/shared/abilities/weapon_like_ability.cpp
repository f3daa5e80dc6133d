/*
 * Turns the press of an ability button into a shot request on a weapon. EnrichActivationParameters
 * copies the weapon's current aim onto the ability entity, and Use later reads it back and puts
 * the request on the weapon, so the ability entity carries the aim between the two calls. Both
 * look the weapon up afresh by character and slot. The factory's server methods only throw, and
 * the dummy description at the end supplies an id and a behaviour that overrides nothing.
 */
#include "shared/abilities/weapon_like_ability.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/input/input_components.h"
#include "shared/players/player_components.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.WeaponLike.WeaponLikeBehavior");

constexpr const char* NotForTheServer = "Weapon like ability should be created in ServerSpawnUtils";

/// Can always be used, and does nothing.
class DummyAbilityBehavior final : public IAbilityBehaviour {};

// Returns the first child weapon whose activateByAbility slot equals the ability's slot number, or
// null. The ability must have a slot number, which is read unchecked. std::cmp_equal compares by
// value even when signedness differs, so a slot of -1 never matches a large unsigned one.
ClientEntity* FindAbilityWeapon(Contexts& contexts, const ClientEntity& character, const ClientEntity& ability) {
    for (ClientEntity& child : contexts.client().GetEntitiesWithParent(character.entityIdentity().value)) {
        if (child.hasWeapon() && child.hasActivateByAbility() &&
            std::cmp_equal(child.activateByAbility().abilitySlot, ability.characterSlotNumber().value)) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

WeaponLikeBehavior& WeaponLikeBehavior::Instance() {
    static WeaponLikeBehavior instance;
    return instance;
}

const ComponentType* WeaponLikeBehavior::EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                                    ClientEntity& ability) const {
    if (const ClientEntity* weapon = FindAbilityWeapon(contexts, character, ability)) {
        // An id of -1 means that no entity is targeted; Use then shoots at the point.
        WeaponLikeActivationParametersComponent aim{.aimTargetId = -1};
        if (const auto* target = weapon->Find<AimTargetComponent>()) {
            aim = {static_cast<int>(target->id.Value()), target->aimPointIndex, static_cast<int>(target->aimZone)};
        }
        // Has to follow the assignment above, which replaces the whole component and would wipe
        // the point.
        aim.aimPoint = weapon->hasAimPoint() ? weapon->aimPoint().value : Vector3::Zero;
        ability.Replace(aim);
    }
    return nullptr;
}

void WeaponLikeBehavior::Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) {
    // Every client hears of every activation, but only the one that fills the robot's input aimed it, and only its
    // input takes the request: elsewhere the request would wait for ever, and the next activation would find it. The
    // others see the shot in the replay of the robot's weapon.
    if (!character.hasInput()) {
        return;
    }
    ClientEntity* weapon = FindAbilityWeapon(contexts, character, ability);
    if (weapon == nullptr) {
        return;
    }
    // A weapon holds one request at a time. A second one is dropped, not queued.
    if (weapon->hasShootRequested()) {
        Log.Warn("Weapon already has ShootRequestedComponent (weapon={0})",
                 LogUtils::DumpSignificantEntity(*weapon, contexts.client()));
        return;
    }

    const auto& aim = EntityUtils::GetOrAdd<WeaponLikeActivationParametersComponent>(ability);
    // An id of 0 or -1 shoots at the stored point; an id of 7 shoots at entity 7, with the point
    // index and zone cast back from int.
    if (aim.aimTargetId < 1) {
        weapon->AddShootRequested({ShootRequestedToPoint{aim.aimPoint}});
    } else {
        weapon->AddShootRequested({ShootRequestedToEntity{RukEntityId(static_cast<std::uint32_t>(aim.aimTargetId)),
                                                          static_cast<std::uint8_t>(aim.aimTargetPointIndex),
                                                          static_cast<AimZoneKind>(aim.aimTargetZoneKind)}});
    }
}

CooldownDescription WeaponLikeAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext&) const {
    throw LumoException(NotForTheServer);
}

void WeaponLikeAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext&) const {
    throw LumoException(NotForTheServer);
}

const AbilityId& DummyAbilityEngineDescription::Id() const {
    return Abilities::Dummy;
}

IAbilityBehaviour& DummyAbilityEngineDescription::Behaviour() const {
    static DummyAbilityBehavior instance;
    return instance;
}

} // namespace Qel::Lumo::Shared
