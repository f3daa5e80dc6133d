#pragma once

#include <memory>
#include <unordered_map>

#include "meta_model/items/abilities/ability_kind.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class IAbilityFactory;

/// Finds the factory of a kind of configured ability.
class IAbilitiesRegistry {
public:
    virtual ~IAbilitiesRegistry() = default;
    /// Null for a kind that has none.
    virtual const IAbilityFactory* FindFactory(Model::AbilityKind abilityKind) const = 0;
};

/// Starts with the game's factories.
class AbilitiesRegistry final : public IAbilitiesRegistry {
public:
    AbilitiesRegistry();

    /// Takes the place of the kind's earlier factory.
    void Register(Model::AbilityKind abilityKind, std::shared_ptr<const IAbilityFactory> factory) {
        _factories.insert_or_assign(abilityKind.Code(), std::move(factory));
    }
    const IAbilityFactory* FindFactory(Model::AbilityKind abilityKind) const override;

private:
    std::unordered_map<std::uint8_t, std::shared_ptr<const IAbilityFactory>> _factories;
};

} // namespace Qel::Lumo::Shared
