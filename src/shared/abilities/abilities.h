#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_model/items/abilities/ability_kind.h"
#include "shared/loadout/ability_id.h"

namespace Qel::Lumo::Shared {

struct AbilityComponent;

/// The ids of the abilities that templates describe. A configured ability goes by the name of its kind instead.
namespace Abilities {

inline const AbilityId Jump{"jump"};
inline const AbilityId ActiveShield{"ActiveShield"};
inline const AbilityId Daruvi{"daruvi"};
inline const AbilityId Dummy{"Dummy"};
inline const AbilityId Leaper{"Leaper"};
inline const AbilityId DropItemTurret{"DropItemTurret"};
inline const AbilityId DropItemWallShield{"DropItemWallShield"};
inline const AbilityId DropItemHealingStation{"DropItemHealingStation"};
inline const AbilityId Invisibility{"Invisibility"};
inline const AbilityId Swarm{"swarm"};
inline const AbilityId UltraShield{"ultra_shield"};
inline const AbilityId TransportMode{"transport_mode"};
inline const AbilityId Hank{"hank"};

namespace Passive {

inline const AbilityId HermitDot{"hermit_dot"};

}

} // namespace Abilities

/// None for an ability that was built from a template.
Maybe<Model::AbilityKind> AbilityKindOpt(const AbilityComponent& ability);

namespace CharacterAbilityIndexCompanion {

/// Slots count from 1. Null when the robot has no ability there.
ClientEntity* GetAbility(const ClientEntity& character, const ClientContext& context, std::uint32_t abilitySlot);

} // namespace CharacterAbilityIndexCompanion

/// From a template's blueprint, in any context, to the ability that is made of it.
namespace AbilityUtils {

/// Its id, slot and cooldown rule; the ability also becomes replicated.
void CopyAbilityEssentialsTo(const Entity& blueprint, Entity& ability);
void CopyCooldownDescription(const Entity& blueprint, Entity& ability);

} // namespace AbilityUtils

} // namespace Qel::Lumo::Shared
