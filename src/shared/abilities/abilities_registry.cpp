#include "shared/abilities/abilities_registry.h"

namespace Qel::Lumo::Shared {

AbilitiesRegistry::AbilitiesRegistry() = default;

const IAbilityFactory* AbilitiesRegistry::FindFactory(Model::AbilityKind abilityKind) const {
    const auto found = _factories.find(abilityKind.Code());
    return found != _factories.end() ? found->second.get() : nullptr;
}

}
