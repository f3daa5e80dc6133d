#pragma once

#include "shared/simulation/spawn_system.h"

namespace Qel::Lumo::Shared {

/// Builds an ability from a blueprint of the robot's template, unless the configuration has filled that slot already.
class InitCharacterAbilityBase : public InitPartOfCharacterBase {
protected:
    InitCharacterAbilityBase(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                             IEntityIdentityFactory& idFactory, PartPredicate partPredicate)
        : InitPartOfCharacterBase(contexts, gameConfig, std::move(partPredicate)), _idFactory(idFactory) {}

    /// Adds the kind's settings to an ability that has its id, slot and cooldown rule.
    virtual void InitAbility(Contexts& /*contexts*/, ServerEntity& /*character*/, ServerEntity& /*ability*/,
                             const ClientEntity& /*blueprint*/) {}

    IEntityIdentityFactory& IdFactory() const { return _idFactory; }

private:
    void CreatePart(Contexts& contexts, ServerEntity& character, const ClientEntity& blueprint) final;

    IEntityIdentityFactory& _idFactory;
};

/// Builds the abilities of which the server knows nothing but the cooldown.
class InitClientOnlyBehaveAbilitiesSystem final : public InitCharacterAbilityBase {
public:
    InitClientOnlyBehaveAbilitiesSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                        IEntityIdentityFactory& idFactory);
};

} // namespace Qel::Lumo::Shared
