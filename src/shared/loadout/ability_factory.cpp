/*
 * Helps factories reach the robot's progress and the template's description. Both contexts take
 * level and perks from the server entity, so the two sides compute an ability's balance from the
 * same component.
 */
#include "shared/loadout/ability_factory.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/server_entity.h"
#include "shared/abilities/ability_components.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.AbilityFactoryBase");

}

const CharacterComponent& AbilityFactoryServerContext::Progress() const {
    return Character.character();
}

const CharacterComponent& AbilityFactoryClientContext::Progress() const {
    return CharacterOnServer.character();
}

// Null also when the description is not a wrapped one or its original is gone.
const IAbilityDescription* AbilityFactoryUtils::FindOriginalDescription(const ClientEntity& abilityOnClient) {
    return abilityOnClient.hasAbilityDescription()
               ? TryGetOriginalAs<IAbilityDescription>(abilityOnClient.abilityDescription().Value.Get())
               : nullptr;
}

// `typeid` on the reference names the object's actual class, not the interface.
void AbilityFactoryUtils::LogWrongDescription(const IAbilityDescription& description, const std::type_info& required) {
    Log.Error("Ability description '{0}' is not a '{1}'.", ShortTypeName(typeid(description)), ShortTypeName(required));
}

} // namespace Qel::Lumo::Shared
