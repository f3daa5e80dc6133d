#pragma once

#include "meta_model/items/abilities/combat_abilities.h"
#include "shared/abilities/template_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

// The activated energy shield is a toggle. The ability's own entity has the hit points, and its view takes the shots.

/// A shield's numbers, from its table or its template.
struct ShieldAbilitySettings final : IAbilitySettings {
    float speedFactor = 1;
    std::uint32_t hitPoints = 0;
    std::uint32_t hitPointRegeneration = 0;       ///< a second, while the shield is off
    float regenerationStartPercent = 0;           ///< the share of its hit points at or below which it regenerates
    float activationAfterRegenerationPercent = 0; ///< the share that it must regain after being emptied
    bool destroyEmpty = false;
};

class ShieldAbilityBehavior final : public IAbilityBehaviour {
public:
    static ShieldAbilityBehavior& Instance();

    /// Not while an emptied shield is still recovering.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
};

class ActivatedEnergyShieldAbilityFactory final : public AbilityFactoryBase<Model::ActivatedEnergyShield> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return ShieldAbilityBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A shield on a robot's template. Its numbers count only for a robot whose table names no ability.
class ShieldAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return ShieldAbilityBehavior::Instance(); }
    bool IsMountable() const override { return true; }
    const IAbilityAssetFactory* AssetFactory() const override;
    const ShieldAbilitySettings* AbilitySettings() const override { return &_settings; }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    ShieldAbilitySettings _settings;
};

/// Builds the shield that a template describes.
class ServerShieldInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerShieldInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                  IEntityIdentityFactory& idFactory);

private:
    void InitAbility(Contexts& contexts, ServerEntity& character, ServerEntity& ability,
                     const ClientEntity& blueprint) override;
};

/// Switches emptied shields off and keeps raised ones from regenerating. Runs after the regeneration.
class ServerShieldAbilitySystem final : public IExecuteSystem {
public:
    explicit ServerShieldAbilitySystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ServerEntity>& _raised;
};

/// Slows a robot while its shield is up.
class ServerShieldAbilitySpeedChangeSystem final : public IExecuteSystem {
public:
    explicit ServerShieldAbilitySpeedChangeSystem(Contexts& contexts);
    void Execute() override;

private:
    ServerContext& _server;
    Group<ServerEntity>& _shields;
};

} // namespace Qel::Lumo::Shared
