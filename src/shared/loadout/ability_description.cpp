/*
 * Supplies what descriptions on templates share, and wraps such a description for a configured
 * ability. The wrapper copies what must outlast the robot's view and asks the original for the
 * rest.
 */
#include "shared/loadout/ability_description.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "shared/abilities/ability_components.h"

namespace Qel::Lumo::Shared {

void EngineAbilityBase::Describe(Fields& fields) {
    fields("battleHudIcon", _battleHudIcon);
    fields("abilityUiDescription", _abilityUiDescription);
}

// The marker is looked for on the derived class. Without it the result is null, so no blueprint is
// made.
const ComponentType* EngineAbilityBase::EnrichMetaData(ClientEntity& metaDataHolder) const {
    if (dynamic_cast<const IAbilitySerializationV2*>(this) == nullptr) {
        return nullptr;
    }
    metaDataHolder.isClientOnlyAbility(true);
    return &ComponentType::Of<ClientOnlyAbilityComponent>();
}

// The icon and mountability are read from the member, as the parameter has been moved from by
// then. This relies on `_original` being declared first.
GenericAbilityDescription::GenericAbilityDescription(AnyRef<IAbilityDescription> original, AbilityId abilityId,
                                                     IAbilityBehaviour& behaviour)
    : _original(std::move(original)), _abilityId(std::move(abilityId)), _behaviour(behaviour),
      _icon(_original->BattleHutIcon()), _isMountable(_original->IsMountable()) {}

} // namespace Qel::Lumo::Shared
