#pragma once

#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

/// An ability that fires one shot of a built-in weapon, at what was aimed at when its button was pressed.
class WeaponLikeBehavior final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static WeaponLikeBehavior& Instance();

    /// Remembers the aim on this client; nothing travels.
    const ComponentType* EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                    ClientEntity& ability) const override;
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

/// Serves clients only: the server makes this kind along with its weapon.
class WeaponLikeAbilityFactory final : public IAbilityFactory {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return WeaponLikeBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext&) const override {}
};

/// Gives an icon and a button to a configured ability that needs nothing else from the template.
class DummyAbilityEngineDescription final : public EngineAbilityBase {
public:
    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override;
};

} // namespace Qel::Lumo::Shared
